#pragma once

#include <QString>

#include <cstdint>

#include "common/PageTexts.h"

struct Device;

// The Drive page's texts and decisions, apart from its widgets.
namespace DrivePageTexts {

// The framed message when there is no drive to show: no product at all (a
// null record or one without a dock part), or a product without a drive.
QString noDriveMessage(const Device *dev);

struct Details {
    QString manufacturer, model, serial, fwRev; // the drive's texts, unchanged
    QString modelTitle;                         // "Product:" on a USB write-blocker
    PageTexts::LabelText volumes;               // one name a line, or Unavailable
    QString volumesTitle;                       // "Mounted Volume(s):" by count
};
Details details(const Device &dev);

// The share of max that part takes, in whole percent rounded half up; -1
// when either count is unknown, max is 0, or the share does not fit in an int.
int percentOf(uint64_t part, uint64_t max);

// One row of the capacity table.
struct CapacityRow {
    QString sectors, bytes, percent;
    bool shown = true;
};

struct Capacity {
    CapacityRow max, visible, hpa, dco, unused;
    bool hpaLedShown = false; // "HPA" / "Refer to LED on device"
    bool dcoLedShown = false;
    QString sectorSize;
};
Capacity capacity(const Device &dev);

struct Status {
    bool shown = false;        // the group; never on a USB write-blocker
    bool messageShown = false; // all five values unknown: a message instead
    QString message;
    // Plain texts, or the grey Unavailable (rich text).
    PageTexts::LabelText temperature, health, powerCycles, startsStops, badSectors;
};
Status status(const Device &dev);

} // namespace DrivePageTexts
