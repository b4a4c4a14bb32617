#pragma once

#include <QString>

class QApplication;

// What the application is given before its main window exists, and its
// window icon.
namespace AppStartup {

// Identity (version, name, organisation) and style sheet.
void configure(QApplication &app);

// The application's window icon, ":/LMX3/Resources/lmx.icns", on every
// window. The main window sets it once it is drawn: reading the icon
// decodes each of its sizes.
void setWindowIcon();

// The application style sheet: style.css followed by style_mac.css, so that
// the second half's rules win. A sheet that cannot be read adds nothing.
QString styleSheet();

} // namespace AppStartup
