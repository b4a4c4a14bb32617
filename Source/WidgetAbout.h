#ifndef WIDGETABOUT_H
#define WIDGETABOUT_H

#include <QWidget>

// Placeholder page: shows its title until the page itself is written.
class WidgetAbout : public QWidget {
    Q_OBJECT
public:
    explicit WidgetAbout(QWidget *parent = nullptr);

public slots:
    void checkForUpdates(bool showError);
    void checkForUpdates();
};

#endif
