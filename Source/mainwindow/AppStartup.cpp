/*
 * Gives the application its version, name, organisation and style sheet before the main window
 * exists, and sets the window icon when asked. The style sheet is two bundled resource files read
 * as UTF-8 and joined in order.
 */
#include "mainwindow/AppStartup.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "common/Maker.h"
#include "common/Version.h"

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    // A file that does not open reads as empty bytes, so a sheet that cannot be read adds nothing
    // to the joined text.
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    return QString::fromUtf8(bytes.constData()); // up to the first NUL
}

} // namespace

namespace AppStartup {

void configure(QApplication &app)
{
    app.setApplicationVersion(QString::fromLatin1(kAppVersion));
    app.setApplicationName(QStringLiteral("Lumaris"));
    app.setOrganizationDomain(QString::fromLatin1(Maker::kDomain));
    app.setOrganizationName(QString::fromLatin1(Maker::kCompanyName));
    app.setStyleSheet(styleSheet());
}

void setWindowIcon()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/LMX3/Resources/lmx.icns")));
}

QString styleSheet()
{
    QString sheet = resourceText(QStringLiteral(":/LMX3/style.css"));
    sheet.append(resourceText(QStringLiteral(":/LMX3/style_mac.css")));
    return sheet;
}

} // namespace AppStartup
