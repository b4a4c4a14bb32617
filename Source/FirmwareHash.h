#ifndef FIRMWAREHASH_H
#define FIRMWAREHASH_H

#include <QString>

// True when the text is one of the firmware hashes known to be good.
bool isKnownFirmwareHash(const QString &hash);

#endif
