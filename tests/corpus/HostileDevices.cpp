#include "HostileDevices.h"

#include <cstring>
#include <functional>

namespace {

const int kDockProduct = 0x54;
const int kRejectedProduct = 0x99;

QByteArray upToNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// The library's trim: ASCII white space at both ends.
QByteArray trimmed(const QByteArray &bytes)
{
    const auto white = [](char c) { return c && std::strchr(" \t\n\v\f\r", c); };
    int first = 0, last = bytes.size();
    while (first < last && white(bytes.at(first)))
        ++first;
    while (last > first && white(bytes.at(last - 1)))
        --last;
    return bytes.mid(first, last - first);
}

// A field of the library's records: up to the NUL, at most width - 1 bytes.
QByteArray field(const QByteArray &bytes, int width)
{
    return upToNul(bytes).left(width - 1);
}

bool xmlCarries(const QByteArray &bytes)
{
    return !bytes.contains('\0') && QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The scan's cleaning of a text field: only the allowed characters stay.
QByteArray kept(const QByteArray &bytes, const std::function<bool(QChar)> &allowed)
{
    QString out;
    for (const QChar c : QString::fromUtf8(bytes))
        if (allowed(c)) out += c;
    return out.toUtf8();
}

bool asciiLetter(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool asciiDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

QByteArray cleanName(const QByteArray &name)
{
    return kept(name, [](QChar c) {
        return asciiLetter(c) || asciiDigit(c) || QStringLiteral("(),_/-").contains(c) ||
               c.isSpace();
    });
}

QByteArray cleanSerial(const QByteArray &serial)
{
    return kept(serial, [](QChar c) { return asciiLetter(c) || asciiDigit(c) || c == '-'; });
}

QByteArray cleanVendor(const QByteArray &vendor)
{
    return kept(QString::fromUtf8(vendor).trimmed().toUtf8(),
                [](QChar c) { return asciiLetter(c) || c.isSpace() || c == '-'; });
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// A write-blocker's text: each byte one UTF-16LE unit.
QString unitsOf(const QByteArray &bytes)
{
    QByteArray units;
    for (const char c : bytes)
        units += c, units += '\0';
    return hexOf(units);
}

void putLittleEndian(QByteArray *record, int offset, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        (*record)[offset + i] = char((value >> (8 * i)) & 0xFF);
}

struct DockFields {
    QByteArray name, vendor, serial, firmware; // each at most its width
    int productId;
};

// The dock record as named fields, or as its raw bytes when a text is one
// that XML cannot carry.
RigXml dockRecord(const DockFields &f)
{
    RigXml record(QStringLiteral("dockRecord"));
    if (xmlCarries(f.name) && xmlCarries(f.vendor) && xmlCarries(f.serial) &&
        xmlCarries(f.firmware)) {
        return record.set("code", "HV054")
            .set("version", 4)
            .set("name", QString::fromUtf8(f.name))
            .set("vendor", QString::fromUtf8(f.vendor))
            .set("usbVendorId", "0x2B4D")
            .set("serial", QString::fromUtf8(f.serial))
            .set("firmware", QString::fromUtf8(f.firmware))
            .set("productId", f.productId);
    }
    QByteArray bytes(256, '\0');
    bytes[0] = char(0xEC);
    bytes[1] = char(0x5A);
    bytes.replace(4, 5, "HV054");
    putLittleEndian(&bytes, 12, 4, 4);
    bytes.replace(16, f.name.size(), f.name);
    bytes.replace(48, f.vendor.size(), f.vendor);
    putLittleEndian(&bytes, 72, 0x2B4D, 4);
    bytes.replace(76, f.serial.size(), f.serial);
    bytes.replace(96, f.firmware.size(), f.firmware);
    putLittleEndian(&bytes, 144, quint32(f.productId), 2);
    return record.set("hex", hexOf(bytes));
}

// IDENTIFY data: the texts space-padded, two characters a word, the first in
// the word's high byte; named when XML carries them, raw bytes otherwise.
RigXml identify(const QByteArray &model, const QByteArray &serial, const QByteArray &firmware)
{
    RigXml record(QStringLiteral("identify"));
    if (xmlCarries(model) && xmlCarries(serial) && xmlCarries(firmware)) {
        return record.set("model", QString::fromUtf8(model))
            .set("serial", QString::fromUtf8(serial))
            .set("firmware", QString::fromUtf8(firmware));
    }
    QByteArray bytes(512, '\0');
    const auto put = [&](int firstWord, int words, QByteArray text) {
        text = text.leftJustified(2 * words, ' ');
        for (int k = 0; k < words; ++k) {
            bytes[2 * (firstWord + k)] = text.at(2 * k + 1);
            bytes[2 * (firstWord + k) + 1] = text.at(2 * k);
        }
    };
    put(10, 10, serial);
    put(23, 4, firmware);
    put(27, 20, model);
    return record.set("hex", hexOf(bytes));
}

RigXml item(int type, const QString &attribute, const QString &value)
{
    return RigXml(QStringLiteral("item")).set("type", type).set(attribute, value);
}

// A dock on USB, without its records yet.
RigXml dockDevice(int disk)
{
    RigXml device(QStringLiteral("device"));
    return device.set("bsd", QStringLiteral("disk%1").arg(disk))
        .set("kind", "dock")
        .set("interconnect", "USB")
        .set("blockSize", 512);
}

// What the library makes of the drive's IDENTIFY model text.
void splitModel(const QByteArray &text, StoredTexts *t)
{
    const QByteArray model = trimmed(upToNul(text));
    const int space = model.indexOf(' ');
    if (space >= 0) {
        t->driveVendor = model.startsWith("HV") ? QByteArray("Unknown") : model.left(space);
        t->driveModel = model.mid(space + 1);
    } else {
        t->driveVendor = model.startsWith('S') || model.startsWith('T') ? "Seagate" : "";
        t->driveModel = model;
    }
    t->driveVendor = t->driveVendor.left(31);
    t->driveModel = t->driveModel.left(40);
}

// A folder name as the volume's: "/" as ":", control characters as "?",
// at most 255 bytes of whole characters. Bytes that are not UTF-8 cannot
// name a volume: such a text's characters stand in, with the row's number,
// since texts that differ only there would name one folder.
QString volumeNameOf(const QByteArray &text, int row)
{
    QString name;
    if (QString::fromUtf8(text).toUtf8() != text) name = QStringLiteral("%1 ").arg(row);
    for (QChar c : QString::fromUtf8(text)) {
        if (c == '/') c = ':';
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = '?';
        name += c;
    }
    while (name.toUtf8().size() > 255)
        name.chop(1);
    if (name.isEmpty() || name == "." || name == "..") name = QStringLiteral("Volume %1").arg(row);
    return name;
}

} // namespace

HostileDevices::HostileDevices(int row, const QByteArray &text)
    : mRow(row), mText(text), mVolume(volumeNameOf(text, row))
{
}

QByteArray HostileDevices::tagged(const char *prefix, const char *separator) const
{
    return prefix + QByteArray::number(mRow).rightJustified(2, '0') + separator + mText;
}

RigXml HostileDevices::dock() const
{
    RigXml device = dockDevice(100 + mRow);
    device.add(dockRecord({tagged("Dock ", " ").left(32), ("Tovra " + mText).left(20),
                           tagged("", "-").left(20), mText.left(10), kDockProduct}));
    device.add(identify(mText.left(40), mText.left(20), mText.left(8)));
    device.add(
        RigXml("volume").set("name", mVolume).set("totalBytes", 1048576).set("freeBytes", 4096));
    return device;
}

RigXml HostileDevices::writeBlocker() const
{
    RigXml device(QStringLiteral("device"));
    device.set("bsd", QStringLiteral("disk%1").arg(200 + mRow))
        .set("kind", "uwb")
        .set("idVendor", "0x2B4D")
        .set("idProduct", "0x0100")
        .set("writes", "blocked");
    // The records hold 512 bytes: as much of each text as fits, more than
    // each field keeps.
    device.add(RigXml("deviceRecord")
                   .add(item(1, "value", "0x2B4D"))
                   .add(item(2, "value", "0x0100"))
                   .add(item(3, "payload", unitsOf(("Tovra " + mText).left(40))))
                   .add(item(4, "payload", unitsOf(tagged("Clamp ", " ").left(120))))
                   .add(item(5, "payload", unitsOf(tagged("", "-").left(30))))
                   .add(item(6, "value", "0x0207"))
                   .add(item(7, "value", "0")));
    device.add(RigXml("driveRecord")
                   .add(item(1, "value", "5"))
                   .add(item(2, "value", "6"))
                   .add(item(3, "payload", unitsOf(mText.left(40))))
                   .add(item(4, "payload", unitsOf(mText.left(60))))
                   .add(item(5, "payload", unitsOf(mText.left(30))))
                   .add(item(6, "value", "0x0abc")));
    return device;
}

RigXml HostileDevices::rejected() const
{
    return dockDevice(300 + mRow)
        .add(dockRecord({tagged("Odd ", " ").left(32), "Tovra", tagged("", "-").left(20), "f.1",
                         kRejectedProduct}));
}

StoredTexts HostileDevices::dockTexts() const
{
    StoredTexts t;
    // The dock record's fields are 32, 20, 20 and 10 bytes wide, narrower
    // than the record's own fields.
    t.name = cleanName(upToNul(tagged("Dock ", " ").left(32)));
    t.vendor = cleanVendor(upToNul(("Tovra " + mText).left(20)));
    t.serial = cleanSerial(upToNul(tagged("", "-").left(20)));
    t.firmware = upToNul(mText.left(10));
    splitModel(mText.left(40), &t);
    t.driveSerial = trimmed(upToNul(mText.left(20)));
    t.driveFirmware = trimmed(upToNul(mText.left(8)));
    t.volume = mVolume.toUtf8().left(31);
    return t;
}

StoredTexts HostileDevices::writeBlockerTexts() const
{
    StoredTexts t;
    t.name = cleanName(field(trimmed(tagged("Clamp ", " ").left(120)), 100));
    t.vendor = cleanVendor(field(("Tovra " + mText).left(40), 100));
    t.serial = cleanSerial(field(tagged("", "-").left(30), 21));
    t.firmware = "0207";
    t.driveVendor = field(mText.left(40), 32);
    t.driveModel = field(mText.left(60), 41);
    t.driveSerial = field(mText.left(30), 21);
    t.driveFirmware = "0abc";
    return t;
}

StoredTexts HostileDevices::rejectedTexts() const
{
    StoredTexts t;
    t.name = cleanName(upToNul(tagged("Odd ", " ").left(32)));
    t.serial = cleanSerial(upToNul(tagged("", "-").left(20)));
    return t;
}
