#pragma once

#include <QString>

struct DeviceInfo;

namespace FirmwareHash {

// Reads the firmware hash of the USB write-blocker on the given disk through
// the device library (which it uses without starting it; the caller keeps
// other uses of the library apart). Empty when no hash could be read. Blocks
// for up to about a minute.
void readFirmwareHash(int diskNumber, QString *hash);

// True when the text is one of the firmware hashes known to be good.
bool isKnownFirmwareHash(const QString &hash);

// False for an empty text and for one of zeros only: a read that timed out
// gives all zeros, which is no hash.
bool hasFirmwareHash(const QString &hash);

// Stores a hash read by a scan in the record's hash field (at most 32 bytes).
// A read that timed out gives all zeros; that is no hash, so it is stored as
// an empty text, as is an empty one.
void storeFirmwareHash(DeviceInfo *info, const QString &hash);

} // namespace FirmwareHash
