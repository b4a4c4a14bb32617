#ifndef WIDGETFIRMWARE_H
#define WIDGETFIRMWARE_H

#include <QWidget>

class ActivityLog;
struct Device;

// Placeholder page: shows its title until the page itself is written.
class WidgetFirmware : public QWidget {
    Q_OBJECT
public:
    WidgetFirmware(ActivityLog *log, QWidget *parent = nullptr);
    void refresh(const Device *device);

private:
    ActivityLog *log; // borrowed from the main window
};

#endif
