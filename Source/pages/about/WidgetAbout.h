#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "AppUpdateSoap.h"
#include "ui_WidgetAbout.h"

class ProgressUpload;
class WorkerThread;

// The About page: the program's name and version, the maker's links, the
// supported-products list and the application-update check, which asks the
// update service on a thread of its own and opens the update dialog when a
// newer release exists. Nothing on it depends on the selected device.
class WidgetAbout : public QWidget {
    Q_OBJECT
public:
    explicit WidgetAbout(QWidget *parent = nullptr);
    // Waits for a check still under way (it ends within the client's
    // time-outs).
    ~WidgetAbout() override;

public slots:
    void openLinkLmx();
    void openLinkTovra();
    void openEmailSupport();
    void openEmailSales();
    void openDeviceList();
    void checkForUpdates(bool showError);
    void checkForUpdates();
    void checkForUpdatesDone();
    void error(QString message);

private:
    QMessageBox::StandardButton confirmExternalLink(bool email);
    void openLink(const QString &address, bool email);
    void closeProgress();

    Ui_WidgetAbout m_ui;
    int m_requestCount = 0;          // checks since the rate limit's count was last reset
    QPointer<WorkerThread> m_thread; // deletes itself, and the client, once finished
    QPointer<AppUpdateSoap> m_soap;
    QPointer<ProgressUpload> m_progress;
    app::AppUpdateInfo m_updateInfo;
};
