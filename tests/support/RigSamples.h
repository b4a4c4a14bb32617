// Sample devices for rig files (RigXml.h), each a starting point that a case
// changes where it needs to. Volume names must differ across one rig.
#pragma once

#include "RigXml.h"

// A dock of the catalog on USB, record level 4, made by Tovra (USB vendor id
// 0x2B4D, serial SN-1), whose drive answers IDENTIFY (WDC WD10EZEX, D-1,
// FW01); no SMART data and no volume. A case sets the dock record's code,
// name and productId for the model it needs.
RigXml rigDock(const QString &bsd);

// A level-4 dock of product 54 ("Evidence Dock", HV054) on USB with every
// dock record field set, a drive with IDENTIFY and SMART data (attributes 4,
// 12, 198), and two volumes: EVIDENCE (slice 1) and DATA (slice 3).
RigXml evidenceDock(const QString &bsd = QStringLiteral("disk2"));

// A USB write-blocker (product 0x0100, "  USB Clampwell  ", UCW-000123) with
// its device and drive records, the firmware hash
// 00112233445566778899aabbccddeeff and one volume, SUSPECT (slice 2).
RigXml clampwell(const QString &bsd = QStringLiteral("disk3"));

// A volume of a megabyte with 4096 bytes free.
RigXml rigVolume(const QString &name, int slice = 1);

// Makes the device's call fail the first `times` times (every time for 0).
RigXml rigFail(const QString &call, int times = 0);
