#pragma once

#include <QString>

// The firmware service's preview of the current firmware for a product, as the Firmware page
// shows it. The texts are the service's, untrusted: for plain-text display only.
struct FirmwarePreview {
    QString description;
    QString version; // taken from the file name or the description; empty when none is found
    int size = 0;    // bytes
    int date = 0;    // the service's value, not interpreted
    QString changeLog;
};
