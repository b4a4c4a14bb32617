#ifndef DRIVEPAGETEXTS_H
#define DRIVEPAGETEXTS_H

#include <QString>

#include <cstdint>

struct Device;

// The Drive page's texts and decisions, apart from its widgets.
namespace DrivePageTexts {

// A value label's text. Texts from drives and devices are plain text, shown
// exactly as they are; only the program's own markup (the grey Unavailable)
// is rich text.
struct Value {
    QString text;
    bool rich = false;

    static Value plain(const QString &text) { return {text, false}; }
    static Value unavailable();
    bool operator==(const Value &o) const { return text == o.text && rich == o.rich; }
};

// The framed message when there is no drive to show: no product at all (a
// null record or one without a dock part), or a product without a drive.
QString noDriveMessage(const Device *dev);

struct Details {
    QString manufacturer, model, serial, fwRev; // the drive's texts, unchanged
    QString modelTitle;                         // "Product:" on a USB write-blocker
    Value volumes;                              // one name a line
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
    Value temperature, health, powerCycles, startsStops, badSectors;
};
Status status(const Device &dev);

} // namespace DrivePageTexts

#endif
