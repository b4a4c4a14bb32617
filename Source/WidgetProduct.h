#ifndef WIDGETPRODUCT_H
#define WIDGETPRODUCT_H

#include <QWidget>

class ActivityLog;
struct Device;

// Placeholder page: shows its title until the page itself is written.
class WidgetProduct : public QWidget {
    Q_OBJECT
public:
    WidgetProduct(ActivityLog *log, QWidget *parent = nullptr);
    // Not const: the checks started from this page write their results
    // into the record.
    void refresh(Device *dev);

signals:
    void checkFirmware();

private:
    ActivityLog *log; // borrowed from the main window
};

#endif
