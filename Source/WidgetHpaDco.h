#ifndef WIDGETHPADCO_H
#define WIDGETHPADCO_H

#include <QWidget>

class ActivityLog;
struct Device;

// Placeholder page: shows its title until the page itself is written.
class WidgetHpaDco : public QWidget {
    Q_OBJECT
public:
    WidgetHpaDco(ActivityLog *log, QWidget *parent = nullptr);
    void refresh(const Device *device);

private:
    ActivityLog *log; // borrowed from the main window
};

#endif
