#pragma once

#include <QDateTime>
#include <QString>

#include "DeviceInfo.h"

// Builds the device report, as HTML or as plain text (text true), from one
// device record, block by block. Device and drive texts are HTML-escaped in
// the HTML format. A null device reads as a record with nothing present.
class DeviceReport {
public:
    DeviceReport() = delete;

    // Writes the whole report, replacing the file; false unless every byte
    // was written and the file closed cleanly.
    static bool save(bool text, const QString &fileName, const DeviceInfo *device,
                     const QDateTime *collected);

    static QString header(bool text, const QDateTime *collected);
    static QString driveSection(bool text, const DeviceInfo *device);
    static QString productSection(bool text, const DeviceInfo *device);
    static QString footer(bool text);
    static QString sectionTitle(bool text, const QString &title);
    static QString driveDetails(bool text, const DeviceInfo *device);
    static QString capacityInfo(bool text, const DeviceInfo *device);
    static QString driveStatus(bool text, const DeviceInfo *device);
    static QString deviceDetails(bool text, const DeviceInfo *device);
    static QString usbIds(bool text, const DeviceInfo *device);
    static QString firewireIds(bool text, const DeviceInfo *device);
};
