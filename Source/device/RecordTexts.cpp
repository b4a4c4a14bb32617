/*
 * Converts between the records' fixed-width byte fields and QString, bounding every read by the
 * field width and every write by width minus one, and formats record texts and ids for display.
 */
#include "device/RecordTexts.h"

#include "DeviceInfo.h"

#include <cstring>
#include <iterator>

namespace RecordTexts {

QString fieldText(const char *field, int width)
{
    if (!field || width <= 0) return QString();
    // qstrnlen stops at the width, so a field with no NUL is read whole and never past its end.
    return QString::fromUtf8(field, static_cast<int>(qstrnlen(field, static_cast<uint>(width))));
}

void setFieldText(char *field, int width, const QString &text)
{
    if (!field || width <= 0) return;
    QString cut = text;
    QByteArray bytes = cut.toUtf8();
    // Chops from the end and re-encodes until it fits: width 4 with "abé" (4 bytes) drops the é,
    // leaving "ab".
    while (bytes.size() > width - 1) {
        // Drop a whole character, both halves of a surrogate pair included.
        const bool pair = cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() &&
                          cut.at(cut.size() - 2).isHighSurrogate();
        cut.chop(pair ? 2 : 1);
        bytes = cut.toUtf8();
    }
    std::memset(field, 0, static_cast<size_t>(width));
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

namespace {

bool isLineBreak(char16_t c)
{
    if (c < 0x20) return (c >= 0x0A && c <= 0x0D) || (c >= 0x1C && c <= 0x1E);
    return c == 0x0085 || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

} // namespace

QString oneLineText(QString text)
{
    // Most texts hold no break: they are scanned, not copied.
    const QChar *chars = text.constData();
    int i = 0;
    while (i < text.size() && !isLineBreak(chars[i].unicode()))
        ++i;
    // Without a break the text is returned untouched; data() detaches a copy only once a break is
    // found.
    if (i == text.size()) return text;
    QChar *out = text.data();
    for (; i < text.size(); ++i)
        if (isLineBreak(out[i].unicode())) out[i] = QChar(0x21B5);
    return text;
}

QStringList volumeNames(const DiskInfo &disk)
{
    const int count = qBound(0, int(disk.volumeCount), int(std::size(disk.volumes)));
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << fieldText(disk.volumes[i].name);
    return names;
}

QString idText(int32_t value, int digits, int base)
{
    const QString text =
        base == 10 ? QString::number(value) : QString::number(uint32_t(value), base);
    // right keeps the last digits: 0x12345 with 4 hex digits shows as "2345".
    return text.rightJustified(digits, QLatin1Char('0')).right(digits).toUpper();
}

} // namespace RecordTexts
