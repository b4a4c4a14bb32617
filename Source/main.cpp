#include <QApplication>

#include "mainwindow/AppStartup.h"
#include "mainwindow/lmx3.h"

int main(int argc, char *argv[])
{
    // The bundle lives in a static library, whose own registration the
    // linker may drop.
    Q_INIT_RESOURCE(lumaris);

    QApplication app(argc, argv);
    AppStartup::configure(app);

    // The constructor shows the window, starts the first scan and runs the
    // due update check.
    LMX3 window;
    window.show();
    return app.exec();
}
