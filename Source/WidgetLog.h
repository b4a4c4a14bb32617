#ifndef WIDGETLOG_H
#define WIDGETLOG_H

#include <QWidget>

class ActivityLog;

// Placeholder page: shows its title until the page itself is written.
class WidgetLog : public QWidget {
    Q_OBJECT
public:
    WidgetLog(ActivityLog *log, QWidget *parent = nullptr);

public slots:
    void refresh();

private:
    ActivityLog *log; // borrowed from the main window
};

#endif
