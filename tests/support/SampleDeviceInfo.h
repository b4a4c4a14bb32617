// Sample device records as the device library hands them to the program, for
// tests of what the program makes of them. Take a sample, then change what
// the case is about: setText for texts, plain assignment for numbers.
//     DeviceInfo d = sample::dockWithDrive();
//     sample::setText(d.drive.disk.model, "A&B");
//     d.drive.hpaSize = 0;
#pragma once

#include "DeviceInfo.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

namespace sample {

// A write-blocking dock on USB (Forensic DuoBerth, HV055, product 55, serial
// A1B2C3D4, firmware 2.10, record version 4, write-blocked, HPA/DCO mode 1)
// with a drive (ACME HD500) of 1000 sectors of 512 bytes: 500 visible, HPA
// 100, DCO 50; 38 C, healthy; volumes Evidence and Data.
DeviceInfo dockWithDrive();

// The same dock with a record of an older version (1): no chip id, HPA/DCO
// mode or dock counters, and not known as a write-blocking model.
DeviceInfo olderDock();

// A USB write-blocker (Clampwell, product 1234, firmware 1.05, the known
// firmware hash 32f6ed224e9ef8cb156740e609a619c7) with a drive (ACME SSD) of
// 4000 sectors, seen only through its one volume, USB Disk (1024000 bytes).
DeviceInfo usbWriteBlocker();

// The dock of dockWithDrive with no drive behind it.
DeviceInfo dockWithoutDrive();

// Writes text (UTF-8) into a fixed text field, cut where the closing NUL
// must go, the rest of the field zeroed.
template <size_t N>
void setText(char (&field)[N], const char *text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}
template <size_t N>
void setText(char (&field)[N], const QString &text)
{
    setText(field, text.toUtf8().constData());
}

// Appends a mounted volume to the drive's table.
void addVolume(DeviceInfo &d, const char *name, uint64_t totalBytes = UINT64_MAX);

// Gives the drive SMART data (the SMART-valid flag set) with the raw value of
// one of the attributes the library keeps (kSmartAttributeIds).
void setSmart(DeviceInfo &d, int attributeId, int32_t raw);

} // namespace sample
