#pragma once

#include <QString>

#include "common/LazyPage.h"
#include "ui_WidgetProduct.h"

class ActivityLog;
class ProgressUpload;
class UsbWbWorker;
class WorkerThread;
class WriteBlockTest;
struct Device;

// The Product page: the selected device itself (names, ids, firmware and its
// hash, read/write state, last write-block test) and the two runs started
// from it, the firmware-hash check and the write-block test, each on a
// thread of its own behind a modal progress dialog.
class WidgetProduct : public LazyPage {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 100;

    WidgetProduct(ActivityLog *log, QWidget *parent = nullptr);
    // Waits for a run still in progress: its worker and thread go only once
    // the thread has finished.
    ~WidgetProduct() override;

    // Not const: the runs write their results into the record.
    void refresh(Device *dev);
    void showNoProductMessage();
    void showDetails(const Device *dev);
    void showFirmwareHash(const QString &hash);

    // How often the hash run's bar moves; each tick counts as 100 ms of the
    // run whatever the interval, so tests shorten it.
    void setPollInterval(int milliseconds) { m_pollIntervalMs = milliseconds; }

signals:
    void checkFirmware();

public slots:
    void usbWbVerifyFirmware();
    void usbWbFirmwareVerified(QString hash, bool verified);
    void testWriteBlock();
    void testWriteBlockDone();
    void updateProgress();

private:
    void buildForm() override;
    bool runInProgress() const;
    void armPoll();

    Ui_WidgetProduct m_ui;
    Device *m_currentDevice = nullptr;      // the scan manager's; the runs write two fields
    ActivityLog *m_log;                     // borrowed from the main window
    WorkerThread *m_workerThread = nullptr; // owns the run's worker
    UsbWbWorker *m_hashWorker = nullptr;
    int m_elapsed = 0; // ms of the hash run, counted in poll ticks
    ProgressUpload *m_progressDialog = nullptr;
    WriteBlockTest *m_writeBlockTest = nullptr;
    QString m_firstVolumeName;
    int m_pollIntervalMs = kPollIntervalMs;
};
