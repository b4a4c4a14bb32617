#ifndef PAGETEXTS_H
#define PAGETEXTS_H

#include <QString>

// Texts that more than one page shows. Each page keeps its own rules for
// when to show them.

namespace PageTexts {

// The colour names of coloured values.
constexpr const char *kSeaGreen = "seagreen"; // a good state: write-blocked, verified
constexpr const char *kCrimson = "crimson";   // a bad state: read/write
constexpr const char *kGray = "gray";         // no value, or a note in place of one

// "<font color='colour'>html</font>". The html is the program's own rich
// text: a text from a device or a drive must be escaped before it goes in.
QString colouredText(const char *colour, const QString &html);
// A value the device or drive does not report, in grey.
QString unavailableText();
// A placeholder serial, in grey: the device has no serial of its own stored.
QString valueNotStoredText();

// Serials that devices report when none is stored: any device may report the
// first, the maker's USB write-blockers the other two.
constexpr const char *kPlaceholderSerial = "ABCDEF0123456789";
constexpr const char *kUwbPlaceholderSerialA = "00000000001A";
constexpr const char *kUwbPlaceholderSerialB = "00000000001B";

} // namespace PageTexts

#endif
