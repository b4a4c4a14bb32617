#pragma once

#include <QDialog>
#include <QProcess>
#include <QString>

#include "AppUpdateSoap.h"
#include "common/QProgressIndicator.h"
#include "pages/about/UpdateDialogTexts.h"
#include "ui_WindowUpdate.h"

class QPushButton;

// The modal dialog that offers a newer release: its version, description,
// size and change log, and the downloads of the installer and the user
// manual. The download program TovraDownloadManager in the program's folder
// fetches the file and, when the service gives its MD5 digest, checks it
// before the file takes the save path; the dialog waits for it with a busy
// indicator, then reveals the file in the file manager.
class WindowUpdate : public QDialog {
    Q_OBJECT
public:
    using File = UpdateDialogTexts::File;

    explicit WindowUpdate(const app::AppUpdateInfo &info, QWidget *parent = nullptr);
    ~WindowUpdate() override;

public slots:
    void downloadApp();
    void downloadManual();
    void downloadFile(UpdateDialogTexts::File type);
    void downloadComplete();
    void downloadError();

private slots:
    void processError(QProcess::ProcessError error);

private:
    void fitDescription();
    QPushButton *button(File type) const;
    void endDownload();

    Ui_WindowUpdate m_ui;
    app::ReleaseDetails m_currentApp;
    app::ReleaseDetails m_currentUserManual;
    QProgressIndicator m_progressIndicator;
    QProcess m_process;
    QString m_savePath;
    File m_downloadType = UpdateDialogTexts::Installer;
    bool m_downloading = false; // between the start and the one outcome
};
