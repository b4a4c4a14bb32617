#pragma once

#include <QString>

// The firmware service's full record of the current firmware for a product.
struct FirmwareDetails {
    QString description;
    QString filename;
    QString version;
    int date = 0;
    QString hash;
    QString data;
    int size = 0;
    QString manufacturer;
    QString usbVendorId; // at least four characters, upper case
};
