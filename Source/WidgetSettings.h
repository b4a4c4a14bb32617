#ifndef WIDGETSETTINGS_H
#define WIDGETSETTINGS_H

#include <QWidget>

// Placeholder page: shows its title until the page itself is written.
class WidgetSettings : public QWidget {
    Q_OBJECT
public:
    explicit WidgetSettings(QWidget *parent = nullptr);

public slots:
    void refresh();
};

#endif
