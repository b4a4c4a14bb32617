/*
 * Builds a device report as one string from a header, a drive section, a product section and a
 * footer, and writes it in one piece. Each block chooses its HTML or plain-text template and
 * gathers the record's values into a name-to-text map. block() then substitutes optional rows and
 * fields into the template. Null devices are read through orEmpty as a default record, so every
 * section reports absence instead of dereferencing null. Unknown counts, ids and texts become
 * fixed words ("---", "Unavailable", "Unknown") before substitution.
 */
#include "records/DeviceReport.h"

#include <QHash>
#include <QLocale>

#include "common/Maker.h"
#include "common/PageTexts.h"
#include "common/Version.h"
#include "device/CapacityTexts.h"
#include "device/FirmwareHash.h"
#include "device/RecordTexts.h"
#include "records/DeviceReportTemplates.h"
#include "records/WholeFileSave.h"

namespace {

using Fields = QHash<QString, QString>;
using CapacityTexts::kUnknownCount;
// Fills table cells whose count or share is unknown, while Unavailable replaces a whole value or
// line the drive did not give.
const QString NotReported = QStringLiteral("---");
const QString Unavailable = QStringLiteral("Unavailable");

// Returns one function-local static default record when device is null, so callers read fields
// without null checks. The reference stays valid for the life of the program.
const DeviceInfo &orEmpty(const DeviceInfo *device)
{
    static const DeviceInfo empty;
    return device ? *device : empty;
}

// The templates are UTF-8 bytes, and the format flag decides which of the pair is used.
QString pick(bool text, const char *html, const char *plain)
{
    return QString::fromUtf8(text ? plain : html);
}

// Fills every $(name) of the template in one pass over it, so that a value
// holding "$(...)" is written as it stands and never expanded itself.
// Unknown names stay as they are.
QString fill(const QString &tmpl, const Fields &fields, bool escape)
{
    QString out;
    int pos = 0;
    for (;;) {
        // Each pass finds the next "$(" at or after pos and the first ")" after it. Without
        // either, the loop ends and the rest is copied unchanged.
        const int start = tmpl.indexOf(QLatin1String("$("), pos);
        const int end = start < 0 ? -1 : tmpl.indexOf(QLatin1Char(')'), start + 2);
        if (end < 0) break;
        const auto it = fields.constFind(tmpl.mid(start + 2, end - start - 2));
        // For an unknown name, only "$(" is copied and scanning resumes just after it, so a "$("
        // nested inside still gets its turn. With only "a" known, "$(x$(a))" becomes "$(x" + value
        // + ")".
        if (it == fields.constEnd()) {
            out += tmpl.midRef(pos, start + 2 - pos);
            pos = start + 2;
            continue;
        }
        // For a known name, the text before "$(" is copied, then the value, and scanning resumes
        // past its ")".
        out += tmpl.midRef(pos, start - pos);
        out += escape ? it->toHtmlEscaped() : *it;
        pos = end + 1;
    }
    // Copies whatever follows the last substitution, or the whole template when nothing matched.
    out += tmpl.midRef(pos);
    return out;
}

// Optional rows first (our own templates), then the fields; values are
// HTML-escaped in the HTML format.
QString block(bool text, const QString &tmpl, const Fields &options, const Fields &fields)
{
    // Option rows contain $(field) names, so they must be spliced in before the field pass fills
    // them. An option set to "" removes its row. An empty options map passes the template through
    // unchanged.
    return fill(fill(tmpl, options, false), fields, !text);
}

// An empty text reads as "Unavailable".
QString orUnavailable(const QString &s)
{
    return s.isEmpty() ? Unavailable : s;
}

// Only -1 marks an unknown value, and any other number, negatives included, is printed.
QString numberOr(int32_t value, const QString &unknown)
{
    return value == -1 ? unknown : QString::number(value);
}

// -1 means the id was not read. Otherwise RecordTexts::idText formats it with the given digit
// count and base.
QString paddedId(int32_t value, int digits, int base)
{
    return value == -1 ? Unavailable : RecordTexts::idText(value, digits, base);
}

// One capacity count with its bytes and its share of the maximum.
struct Capacity {
    // All three values start as unknown, so an unknown count leaves sectors, bytes and share all
    // unreported.
    uint64_t sectors = kUnknownCount;
    uint64_t bytes = kUnknownCount;
    QString percent = NotReported;

    // The maximum itself is built with max set to kUnknownCount, so it never gets a share.
    Capacity(uint64_t count, int sectorSize, uint64_t max) : sectors(count)
    {
        if (count == kUnknownCount) return;
        bytes = CapacityTexts::capacityBytes(count, sectorSize);
        // A maximum of 0 (a drive still spinning up) gives no share at all.
        if (max == kUnknownCount || max == 0) return;
        // A count of 1000 against a maximum of 4000 gives 25.0 and "25%". A count of 5000 would
        // give "125%".
        const double share = double(count) / double(max) * 100.0;
        // A share of 1e15 or more leaves the percent as NotReported, which keeps qRound64 well
        // inside its range.
        if (share < 1e15) percent = QString::number(qRound64(share)) + "%";
    }
    QString sectorText() const
    {
        return sectors == kUnknownCount ? NotReported : QString::number(sectors);
    }
    QString byteText() const
    {
        return bytes == kUnknownCount ? NotReported : QString::number(bytes);
    }
    QString line() const
    {
        // An unknown sector count turns the whole line into "Unavailable". The plural "s" is
        // dropped only for a count of exactly 1.
        if (sectors == kUnknownCount) return Unavailable;
        return QString("%1 sector%2 (%3 byte%4)")
            .arg(sectorText(), sectors == 1 ? "" : "s", byteText(), bytes == 1 ? "" : "s");
    }
};

QString uniqueIdText(const QString &serial)
{
    // An empty serial reads "Unknown". A serial equal to one of the three placeholders reads
    // "Value not stored.", and any other serial is shown as it is.
    if (serial.isEmpty()) return QStringLiteral("Unknown");
    // The report hides all three on every device.
    for (const char *placeholder :
         {PageTexts::kPlaceholderSerial, PageTexts::kUwbPlaceholderSerialA,
          PageTexts::kUwbPlaceholderSerialB})
        if (serial == QLatin1String(placeholder)) return QStringLiteral("Value not stored.");
    return serial;
}

QString hashText(const QString &hash)
{
    // An empty hash reads "Not calculated.", and a hash FirmwareHash recognises gets " (Verified)"
    // appended.
    if (hash.isEmpty()) return QStringLiteral("Not calculated.");
    return FirmwareHash::isKnownFirmwareHash(hash) ? hash + " (Verified)" : hash;
}

QString hpaDcoBehaviorText(int32_t mode)
{
    // Mode 0 reads "Leave in place", and every other mode takes CapacityTexts' wording.
    return mode == 0 ? QStringLiteral("Leave in place") : CapacityTexts::hpaDcoModeText(mode);
}

QString orUnknown(const QString &s)
{
    return s.isEmpty() ? QStringLiteral("Unknown") : s;
}

QString longDate(const QDateTime &when)
{
    // Uses the system locale's long format, so timestamps follow the machine's language settings.
    return QLocale::system().toString(when, QLocale::LongFormat);
}

} // namespace

bool DeviceReport::save(bool text, const QString &fileName, const DeviceInfo *device,
                        const QDateTime *collected)
{
    // The sections are joined in a fixed order and encoded as UTF-8 once, just before the write.
    const QByteArray data = (header(text, collected) + driveSection(text, device) +
                             productSection(text, device) + footer(text))
                                .toUtf8();
    // A report that cannot be written whole (a full disk) must neither count
    // as saved nor cut short the report that was there before.
    return WholeFileSave::saveWholeFile(fileName, data);
}

QString DeviceReport::header(bool text, const QDateTime *collected)
{
    // A null collected leaves time_collected empty, so its row shows the label alone. time_created
    // is the moment the header is built.
    const Fields fields = {
        {"time_collected", collected ? longDate(*collected) : QString()},
        {"time_created", longDate(QDateTime::currentDateTime())},
    };
    using namespace DeviceReportTemplates;
    return block(text, pick(text, HtmlHeader, TextHeader), {}, fields) + "\n";
}

QString DeviceReport::driveSection(bool text, const DeviceInfo *device)
{
    QString s = sectionTitle(text, "Hard Drive Information");
    // Details, capacity and status appear only when a drive is present, each separated by a
    // newline.
    if (orEmpty(device).drive.present)
        s += driveDetails(text, device) + "\n" + capacityInfo(text, device) + "\n" +
             driveStatus(text, device);
    else
        s += "No hard drive could be detected.";
    return s + "\n";
}

QString DeviceReport::productSection(bool text, const DeviceInfo *device)
{
    const DeviceInfo &d = orEmpty(device);
    QString s = sectionTitle(text, "Tovra Product Information");
    if (d.dock.present) {
        s += deviceDetails(text, device) + "\n" + usbIds(text, device);
        // UWB devices leave out the FireWire block. firewireIds itself also returns nothing for
        // them.
        if (!d.isUwbDevice) s += "\n" + firewireIds(text, device);
    } else {
        s += "No Tovra product could be detected.";
    }
    return s + "\n";
}

QString DeviceReport::footer(bool text)
{
    const Fields fields = {
        {"version", kAppVersion}, {"company", Maker::kCompanyName}, {"site", Maker::kWebSite}};
    using namespace DeviceReportTemplates;
    return block(text, pick(text, HtmlFooter, TextFooter), {}, fields);
}

QString DeviceReport::sectionTitle(bool text, const QString &title)
{
    // The title is inserted without escaping. Both callers here pass fixed titles.
    if (!text) return "<h3>" + title + "</h3>";
    return "*********************************************************************\n\n" + title +
           "\n.....................................................................\n";
}

QString DeviceReport::driveDetails(bool text, const DeviceInfo *device)
{
    const DiskInfo &disk = orEmpty(device).drive.disk;
    QString volumes;
    for (const QString &name : RecordTexts::volumeNames(disk)) {
        // A separator is added only between two non-empty names, so the names "", "A", "", "B"
        // join as "A, B".
        if (!volumes.isEmpty() && !name.isEmpty()) volumes += ", ";
        volumes += name;
    }
    const Fields fields = {
        {"dr_manuf", RecordTexts::fieldText(disk.vendor)},
        {"dr_model", RecordTexts::fieldText(disk.model)},
        {"dr_serial", RecordTexts::fieldText(disk.serialNumber)},
        {"dr_firmware", RecordTexts::fieldText(disk.firmware)},
        {"dr_volumes", volumes},
    };
    using namespace DeviceReportTemplates;
    return block(text, pick(text, HtmlDriveDetails, TextDriveDetails), {}, fields);
}

QString DeviceReport::capacityInfo(bool text, const DeviceInfo *device)
{
    const DeviceInfo &d = orEmpty(device);
    // Every count starts unknown and the sector size starts at 0, in case driveCapacityInfo leaves
    // any of them unset.
    uint64_t maxS = kUnknownCount, visS = kUnknownCount, hpaS = kUnknownCount, dcoS = kUnknownCount,
             unusedS = kUnknownCount;
    int sectorSize = 0;
    CapacityTexts::driveCapacityInfo(&d.drive, &maxS, &visS, &hpaS, &dcoS, &unusedS, &sectorSize);
    // Each share is measured against the maximum count. The maximum passes kUnknownCount so it
    // gets none.
    const Capacity max(maxS, sectorSize, kUnknownCount), vis(visS, sectorSize, maxS),
        hpa(hpaS, sectorSize, maxS), dco(dcoS, sectorSize, maxS), unused(unusedS, sectorSize, maxS);

    using namespace DeviceReportTemplates;
    // Both option rows default to "", so on UWB devices the HPA/DCO rows vanish completely.
    Fields options = {{"opt_dr_hpa_dco", ""}, {"opt_dr_unused", ""}};
    if (!d.isUwbDevice) {
        const bool sizesKnown =
            d.drive.hpaSize != kUnknownCount && d.drive.dcoSize != kUnknownCount;
        // Known HPA and DCO sizes give the size rows. If either is unknown, the "Refer to LED on
        // device" rows are used instead.
        options["opt_dr_hpa_dco"] = sizesKnown ? pick(text, HtmlHpaDcoKnown, TextHpaDcoKnown)
                                               : pick(text, HtmlHpaDcoUnknown, TextHpaDcoUnknown);
    }
    // The unused row appears only when that count is known and above zero.
    if (unusedS != 0 && unusedS != kUnknownCount)
        options["opt_dr_unused"] = pick(text, HtmlUnused, TextUnused);

    // The HTML template reads the separate sector, byte and percent fields. The text one reads the
    // whole-line dr_max, dr_vis, dr_hpa and dr_dco fields and the unused sectors and bytes, so
    // both sets are filled.
    const Fields fields = {
        {"dr_max_s", max.sectorText()},
        {"dr_vis_s", vis.sectorText()},
        {"dr_hpa_s", hpa.sectorText()},
        {"dr_dco_s", dco.sectorText()},
        {"dr_unused_s", unused.sectorText()},
        {"dr_max_b", max.byteText()},
        {"dr_vis_b", vis.byteText()},
        {"dr_hpa_b", hpa.byteText()},
        {"dr_dco_b", dco.byteText()},
        {"dr_unused_b", unused.byteText()},
        {"dr_max_p", NotReported},
        {"dr_vis_p", vis.percent},
        {"dr_hpa_p", hpa.percent},
        {"dr_dco_p", dco.percent},
        {"dr_unused_p", unused.percent},
        {"dr_sector_size",
         QString("(1 sector = %1 byte%2)")
             .arg(CapacityTexts::sectorSizeText(sectorSize), sectorSize == 1 ? "" : "s")},
        {"dr_max", max.line()},
        {"dr_vis", vis.line()},
        {"dr_hpa", hpa.line()},
        {"dr_dco", dco.line()},
    };
    return block(text, pick(text, HtmlCapacity, TextCapacity), options, fields);
}

QString DeviceReport::driveStatus(bool text, const DeviceInfo *device)
{
    const DeviceInfo &d = orEmpty(device);
    // UWB devices get no status block, though driveSection still appends its newline.
    if (d.isUwbDevice) return QString();
    const CapacityTexts::DriveStatus s = CapacityTexts::driveStatusValues(d.drive);
    const Fields fields = {
        {"dr_temp", s.temperature == -1 ? Unavailable : QString("%1 C").arg(s.temperature)},
        {"dr_health", orUnavailable(CapacityTexts::healthText(s.health))},
        {"dr_starts_stops", numberOr(s.startsStops, Unavailable)},
        {"dr_power_cycles", numberOr(s.powerCycles, Unavailable)},
        {"dr_bad_sectors", numberOr(s.badSectors, Unavailable)},
    };
    using namespace DeviceReportTemplates;
    return block(text, pick(text, HtmlDriveStatus, TextDriveStatus), {}, fields);
}

QString DeviceReport::deviceDetails(bool text, const DeviceInfo *device)
{
    const DeviceInfo &d = orEmpty(device);
    using namespace DeviceReportTemplates;
    // UWB devices show the firmware-hash row and drop the HPA/DCO behaviour row, and all other
    // devices show the reverse.
    const Fields options = {
        {"opt_d_hpa_dco_mode",
         d.isUwbDevice ? QString() : pick(text, HtmlHpaDcoModeRow, TextHpaDcoModeRow)},
        {"opt_d_usb_wb_hash", d.isUwbDevice ? pick(text, HtmlHashRow, TextHashRow) : QString()},
    };
    const Fields fields = {
        {"d_name", orUnknown(RecordTexts::fieldText(d.dock.name))},
        {"d_manuf", orUnknown(RecordTexts::fieldText(d.dock.vendor))},
        {"d_uid", uniqueIdText(RecordTexts::fieldText(d.dock.serialNumber))},
        {"d_firmware", orUnknown(RecordTexts::fieldText(d.dock.firmwareNumber))},
        {"d_hash", hashText(RecordTexts::fieldText(d.dock.hashText))},
        {"d_rw_status", orUnknown(CapacityTexts::readWriteModeText(d.dock.mode))},
        {"d_hpa_dco", hpaDcoBehaviorText(d.dock.hpaDcoMode)},
    };
    return block(text, pick(text, HtmlDeviceDetails, TextDeviceDetails), options, fields);
}

QString DeviceReport::usbIds(bool text, const DeviceInfo *device)
{
    const DockInfo &dock = orEmpty(device).dock;
    const Fields fields = {
        {"d_usb_pid", paddedId(dock.productId, 4, 10)},
        {"d_usb_vid", paddedId(dock.usbVendorId, 4, 16)},
    };
    using namespace DeviceReportTemplates;
    return block(text, pick(text, HtmlUsbIds, TextUsbIds), {}, fields);
}

QString DeviceReport::firewireIds(bool text, const DeviceInfo *device)
{
    const DeviceInfo &d = orEmpty(device);
    // Returns empty for UWB devices even when called directly.
    if (d.isUwbDevice) return QString();
    const Fields fields = {
        {"d_fw_vid", paddedId(d.dock.fireWireVendorId, 6, 16)},
        {"d_fw_cid", paddedId(d.dock.chipIdLo, 8, 16)},
    };
    using namespace DeviceReportTemplates;
    return block(text, pick(text, HtmlFireWireIds, TextFireWireIds), {}, fields);
}
