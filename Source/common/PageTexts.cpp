/*
 * Builds the shared grey notes, coloured values and link question as text, and shows a LabelText
 * on a label in its own format.
 */
#include "common/PageTexts.h"

#include <QLabel>

namespace PageTexts {

QString colouredText(const char *colour, const QString &html)
{
    // Both arguments fill in one pass, so a percent sign inside html is not taken as a further
    // placeholder.
    return QStringLiteral("<font color='%1'>%2</font>").arg(QLatin1String(colour), html);
}

QString unavailableText()
{
    return colouredText(kGray, QStringLiteral("<i>Unavailable</i>"));
}

QString valueNotStoredText()
{
    return colouredText(kGray, QStringLiteral("<i>Value not stored.</i>"));
}

QString externalLinkQuestion(bool email)
{
    return QStringLiteral("This will open the link in your default %1. Would you like to continue?")
        .arg(email ? QStringLiteral("email client") : QStringLiteral("web browser"));
}

void showLabelText(QLabel *label, const LabelText &text)
{
    // The format is set before the text, so plain text from a device is never read as markup.
    label->setTextFormat(text.rich ? Qt::RichText : Qt::PlainText);
    label->setText(text.text);
}

} // namespace PageTexts
