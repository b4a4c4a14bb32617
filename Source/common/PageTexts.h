#pragma once

#include <QString>

class QLabel;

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

// The question before a link leaves the program, for the e-mail client or
// the web browser, and its box's title.
QString externalLinkQuestion(bool email);
constexpr const char *kExternalLinkTitle = "External Link";

// A label's text, and whether it is the program's own rich text. Texts that
// come from a device, a drive or a service are plain, so that markup in them
// is shown as it is.
struct LabelText {
    QString text;
    bool rich = false;

    static LabelText plain(const QString &text) { return {text, false}; }
    static LabelText html(const QString &html) { return {html, true}; }
    // The grey Unavailable: a value the device or drive does not report.
    static LabelText unavailable() { return html(unavailableText()); }
    // The text as plain text, or the grey Unavailable when it is empty.
    static LabelText plainOrUnavailable(const QString &text)
    {
        return text.isEmpty() ? unavailable() : plain(text);
    }
    bool operator==(const LabelText &o) const { return text == o.text && rich == o.rich; }
};

// Shows the text on the label, read as rich text only when it is.
void showLabelText(QLabel *label, const LabelText &text);

// Serials that devices report when none is stored: any device may report the
// first, the maker's USB write-blockers the other two.
constexpr const char *kPlaceholderSerial = "ABCDEF0123456789";
constexpr const char *kUwbPlaceholderSerialA = "00000000001A";
constexpr const char *kUwbPlaceholderSerialB = "00000000001B";

} // namespace PageTexts
