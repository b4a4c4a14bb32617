// The rig devices that carry one hostile text, and what the scan must store
// of it. The text goes into every text field: the product's name, vendor,
// serial number and firmware, the drive's model, serial number and firmware,
// and the dock's volume name. Names and serials also carry the row's tag, so
// that every product stays one of its own in the activity log.
//
// What is stored is the text as far as the device and the record hold it:
// - each field's width in the device's record and in DeviceInfo, cut at a
//   byte and ended at the first NUL;
// - a drive's IDENTIFY texts trimmed, and its model split into vendor and
//   model at the first space;
// - a write-blocker's texts are UTF-16 and the library keeps each unit's low
//   byte: the rig sends each byte of the text as one unit, so that the same
//   bytes reach the record as on a dock;
// - the scan keeps only the characters it allows in product names, serials
//   and vendors;
// - a volume is a folder: its name holds no "/" (shown as ":", as macOS
//   does), no control character, at most 255 bytes, and is valid UTF-8.
// Texts that the rig file's XML cannot carry (a NUL, invalid UTF-8) go in as
// the records' raw bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include "RigXml.h"

// A device's texts as the scan stores them (UTF-8 bytes, no NUL).
struct StoredTexts {
    QByteArray name, vendor, serial, firmware;
    QByteArray driveVendor, driveModel, driveSerial, driveFirmware;
    QByteArray volume; // the first volume's name; empty when there is none
};

class HostileDevices {
public:
    // Row numbers 0 to 99 name the disks: disk1NN, disk2NN and disk3NN.
    HostileDevices(int row, const QByteArray &text);

    // A dock of product 54 with one volume; writes to it pass.
    RigXml dock() const;
    // A USB write-blocker (product 0x0100), write-blocked, without a volume.
    RigXml writeBlocker() const;
    // A dock of a product the catalog does not hold (0x99): turned away.
    RigXml rejected() const;

    StoredTexts dockTexts() const;
    StoredTexts writeBlockerTexts() const;
    StoredTexts rejectedTexts() const; // name and serial only

    // The dock's volume as the rig names it, whole.
    QString volumeName() const { return mVolume; }

private:
    QByteArray tagged(const char *prefix, const char *separator) const;

    int mRow;
    QByteArray mText;
    QString mVolume;
};
