#ifndef WIDGETDRIVE_H
#define WIDGETDRIVE_H

#include <QWidget>

struct Device;

// Placeholder page: shows its title until the page itself is written.
class WidgetDrive : public QWidget {
    Q_OBJECT
public:
    explicit WidgetDrive(QWidget *parent = nullptr);

public slots:
    void refresh(const Device *dev);
};

#endif
