/*
 * Derives the web host and the program's page addresses from the one web-site constant, which ends
 * in a slash so page paths append directly.
 */
#include "common/Maker.h"

#include <QUrl>

namespace Maker {

QString webHost()
{
    return QUrl(QString::fromLatin1(kWebSite)).host();
}

QString productPage()
{
    return QString::fromLatin1(kWebSite) + QStringLiteral("products/lumaris");
}

QString tunewrightDownloadPage()
{
    return QString::fromLatin1(kWebSite) + QStringLiteral("tunewright/");
}

} // namespace Maker
