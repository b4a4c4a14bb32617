#include "common/PageTexts.h"

namespace PageTexts {

QString colouredText(const char *colour, const QString &html)
{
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

} // namespace PageTexts
