/*
 * Decides which scanned devices the program takes, and cleans their texts, with no state of its
 * own. sanitizeDevice filters the record's name, serial and vendor fields in place. identifyDevice
 * checks the USB vendor id, then looks the product up in the library's catalog by id or by
 * revision-free name. The other functions are pure lookups for the pages.
 */
#include "device/IdentificationRules.h"

#include <QRegExp>

#include <cstring>

#include "device/RecordTexts.h"
#include "tovralib.h"

namespace IdentificationRules {

namespace {

constexpr int kMakerUsbVendorId = 0x2B4D;
constexpr int kBridgeUsbVendorId = 0x0928;

template <size_t N>
void cleanField(char (&field)[N], const QString &pattern, bool trimFirst)
{
    QString text = RecordTexts::fieldText(field);
    if (trimFirst) text = text.trimmed();
    text.remove(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp));
    RecordTexts::setFieldText(field, text);
}

} // namespace

QString productNameWithoutRevision(const QString &name)
{
    // Greedy: from the first opening parenthesis to the last closing one
    // when a digit lies anywhere between them.
    QString cut = name;
    // For example "Dock (rev 2) Pro (black)" becomes "Dock": the text between the parentheses goes
    // with the revision.
    cut.remove(QRegExp(QStringLiteral("\\(.*\\d+.*\\)"), Qt::CaseSensitive, QRegExp::RegExp));
    return cut.trimmed();
}

void sanitizeDevice(Device *device)
{
    if (!device) return;
    DockInfo &dock = device->dock;
    // The name keeps letters, digits, parentheses, commas, underscores, slashes, hyphens and
    // whitespace; the serial keeps only letters, digits and hyphens.
    cleanField(dock.name, QStringLiteral("[^0-9A-Za-z(),_/\\-\\s]"), false);
    cleanField(dock.serialNumber, QStringLiteral("[^0-9A-Za-z\\-]"), false);
    // The vendor is trimmed before filtering, so a space left at an edge stays: "Ab 1" becomes "Ab
    // ".
    cleanField(dock.vendor, QStringLiteral("[^A-Za-z\\s\\-]"), true);
}

bool identifyDevice(CatalogRecord *record, int *reason, const QString &name, const QString &vendor,
                    int productId, int usbVendorId)
{
    if (name.isEmpty() || vendor.isEmpty()) return false;

    int ignoredReason = IncompatibleDevice::kAccepted;
    // Null out-pointers are pointed at locals so every later path can write unconditionally.
    if (!reason) reason = &ignoredReason;
    CatalogRecord scratch{};
    if (!record) record = &scratch;

    char lookupName[100] = {};
    const QByteArray local = productNameWithoutRevision(name).toLocal8Bit();
    std::memcpy(lookupName, local.constData(),
                static_cast<size_t>(qMin(local.size(), int(sizeof lookupName) - 1)));

    // This vendor id alone is not enough: the vendor text must equal one of two brand names,
    // ignoring case.
    if (usbVendorId == kBridgeUsbVendorId) {
        const bool brand = vendor.compare(QLatin1String("Tovra"), Qt::CaseInsensitive) == 0 ||
                           vendor.compare(QLatin1String("Halvane"), Qt::CaseInsensitive) == 0;
        if (!brand) {
            *reason = IncompatibleDevice::kNotMakersDevice;
            return false;
        }
    } else if (usbVendorId != kMakerUsbVendorId) {
        *reason = IncompatibleDevice::kNotMakersDevice;
        return false;
    }

    // A nonzero id is looked up directly; only an id of 0 falls back to the name. Any result other
    // than exactly 1 counts as not found.
    const int found = productId != 0 ? LibFindCatalogByProductId(productId, record)
                                     : LibFindCatalogByName(lookupName, record, -1);
    if (found != 1) {
        *reason = IncompatibleDevice::kNotInCatalog;
        return false;
    }
    if (!record->appLmx) {
        *reason = IncompatibleDevice::kNotHandledHere;
        return false;
    }
    *reason = IncompatibleDevice::kAccepted;
    return true;
}

bool supportsHpaDco(int productId, const QString &name, const QString &firmware)
{
    switch (productId) {
    case 24: {
        // Firmware before these releases cannot handle the areas.
        static const char *const oldFirmware[] = {
            "f.10.0000", "f.10.0001", "f.10.0002", "f.10.0003",
            "f_10_0000", "f_10_0001", "f_10_0002", "f_10_0003",
        };
        // An unknown firmware counts as unsupported; old releases match exactly, in dotted and
        // underscored spellings.
        if (firmware.isEmpty()) return false;
        for (const char *old : oldFirmware)
            if (firmware == QLatin1String(old)) return false;
        return true;
    }
    case 54: return name.contains(QLatin1String("Forensic"), Qt::CaseSensitive);
    case 23:
    case 26:
    case 51:
    case 52:
    case 53:
    case 55:
    case 57: return true;
    default: return false;
    }
}

// Called with no firmware, so product 24 never qualifies; since 51, 52 and 55 always pass the
// first test, this is true exactly for those three ids.
bool supportsLcdHpaDco(int productId, const QString &name)
{
    return supportsHpaDco(productId, name, QString()) &&
           (productId == 51 || productId == 52 || productId == 55);
}

int firmwareProductCode(const QString &modelCode)
{
    // The argument is searched inside each known code, so a part of a code
    // matches; a code with a suffix does not.
    static const struct {
        const char *code;
        int chipType;
    } codes[] = {
        {"518KT", 16},
        {"518MKE", 18},
        {"526KE", 20},
        {"516", 14},
    };
    // First match in table order wins: "518" gives 16 from "518KT", "mke" gives 18, and an empty
    // code matches the first entry.
    for (const auto &c : codes)
        if (QString::fromLatin1(c.code).contains(modelCode, Qt::CaseInsensitive)) return c.chipType;
    return -1;
}

int convertProductId(int reportedId)
{
    // Widened to 64 bits so negating the most negative int cannot overflow. Example: 256 (0x100)
    // gives "100" and so 100; 26 (0x1A) gives "1a", which fails the decimal parse, so 0.
    const qint64 value = reportedId;
    const QString hex =
        value < 0 ? QLatin1Char('-') + QString::number(-value, 16) : QString::number(value, 16);
    bool ok = false;
    const int converted = hex.toInt(&ok, 10);
    return ok ? converted : 0;
}

} // namespace IdentificationRules
