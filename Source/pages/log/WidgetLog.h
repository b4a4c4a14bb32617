#pragma once

#include "common/LazyPage.h"
#include "ui_WidgetLog.h"

class ActivityLog;

// The Log page: the activity log of all devices or of one, newest entry
// first, shown as plain text; clears it and saves it as a UTF-8 text file.
class WidgetLog : public LazyPage {
    Q_OBJECT
public:
    WidgetLog(ActivityLog *log, QWidget *parent = nullptr);

public slots:
    void reset();
    void refresh();
    // selectedDevice is a combo index; one that names no item shows all devices.
    void updateLog(int selectedDevice = -1);
    void deleteLog();
    void saveLog();

private:
    void buildForm() override;
    void loadDevices();
    int deviceIdAt(int index) const;
    // Shows the text; failure: it says the log cannot be read.
    void showText(const QString &text, bool failure = false);
    void saveFailed();

    Ui_WidgetLog m_ui;
    ActivityLog *m_log; // borrowed from the main window
    // The text the view shows, as it was put there: the view's own plain
    // text would turn some characters of stored lines into others.
    QString m_shownText;
    bool m_showsFailure = false;
};
