#pragma once

#include <QString>

class QApplication;

// What main gives the application before the main window exists.
namespace AppStartup {

// Identity (version, name, organisation), window icon and style sheet.
void configure(QApplication &app);

// The application style sheet: style.css followed by style_mac.css, so that
// the second half's rules win. A sheet that cannot be read adds nothing.
QString styleSheet();

} // namespace AppStartup
