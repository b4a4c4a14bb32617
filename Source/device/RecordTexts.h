#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

struct DiskInfo;

// The device records keep texts in fixed-width byte fields. These read and
// write them without ever stepping past the field, whatever a device put in.

namespace RecordTexts {

// The field's text up to its first NUL (or its whole width), as UTF-8.
QString fieldText(const char *field, int width);

// Writes text into the field as UTF-8, NUL-terminated and zero-filled, cut to
// the whole characters that fit in width - 1 bytes.
void setFieldText(char *field, int width, const QString &text);

// The same for a record's field, whose width is its size.
template <size_t N>
QString fieldText(const char (&field)[N])
{
    return fieldText(field, int(N));
}

template <size_t N>
void setFieldText(char (&field)[N], const QString &text)
{
    setFieldText(field, int(N), text);
}

// An id from a device record as the pages and the report show it: its digits
// in base 10 or 16 (hexadecimal of the unsigned 32 bits the device gave, so a
// high bit is no minus sign), padded on the left with zeros to `digits`, only
// the last `digits` kept, upper case. The caller shows -1 (not reported) its
// own way.
QString idText(int32_t value, int digits, int base);

// The text on one line, for lists that show one item a line: every character
// that a text view, an editor or a line-reading tool may take for a line or
// paragraph break (LF, CR, VT, FF, the separators FS, GS and RS, NEL, the
// Unicode line and paragraph separators, and the two characters Qt's text
// views read as frame boundaries) becomes one U+21B5, the return arrow: read
// at once as a line break that was there, in the fonts at hand, and no line
// break to anything that reads the text. (U+FFFD already stands for bytes
// that are not UTF-8.) Every other character stays as it is.
QString oneLineText(QString text);

// The names of the disk's mounted volumes, in order: as many as its count
// says, never more than its table holds, none for a count below one.
QStringList volumeNames(const DiskInfo &disk);

} // namespace RecordTexts
