/*
 * Runs the Product page. refresh lays out a record's texts from ProductPageTexts and wires the
 * firmware button. The page can start two background runs: a firmware-hash read for isUwbDevice
 * devices, and a write-block test. Each run puts a worker on a WorkerThread and opens a
 * ProgressUpload dialog. Both runs share m_workerThread and m_progressDialog, so runInProgress
 * refuses a second run while either is set. The hash run is driven by self-rearming single-shot
 * polls. The test run blocks in the dialog's exec until testWriteBlockDone stores the result, logs
 * it and refreshes the page.
 */
#include "pages/product/WidgetProduct.h"

#include <QMessageBox>
#include <QTimer>

#include "Host.h"
#include "common/ProgressUpload.h"
#include "common/QuestionBox.h"
#include "common/WorkerThread.h"
#include "device/Device.h"
#include "device/FirmwareHash.h"
#include "device/RecordTexts.h"
#include "pages/product/ProductPageTexts.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"
#include "scan/UsbWbWorker.h"
#include "scan/WriteBlockTest.h"

using namespace ProductPageTexts;

WidgetProduct::WidgetProduct(ActivityLog *log, QWidget *parent) : LazyPage(parent), m_log(log) {}

void WidgetProduct::buildForm()
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("Product"));
    m_ui.groupUsb->setStyleSheet(QStringLiteral(
        "QGroupBox {\nborder-top-right-radius: 0px;\nborder-bottom-right-radius: 0px;\n}"));
    m_ui.groupFireWire->setStyleSheet(
        QStringLiteral("QGroupBox {\nborder-top-left-radius: 0px;\nborder-bottom-left-radius: "
                       "0px;\nborder-left: 0px;\n}"));
    m_ui.firmwareVerified->setStyleSheet(
        QStringLiteral("background-color: seagreen; color: white; padding: 3px; font-size: 10pt;"));
    m_ui.message->setObjectName(QStringLiteral("message"));
    // These only ever show what the device reported.
    for (QLabel *label : {m_ui.title, m_ui.manufacturer, m_ui.connection, m_ui.firmwareHash})
        label->setTextFormat(Qt::PlainText);

    // This first connection is dropped and remade by refresh for each record.
    connect(m_ui.buttonFirmware, SIGNAL(clicked()), this, SIGNAL(checkFirmware()));
    connect(m_ui.buttonTest, SIGNAL(clicked()), this, SLOT(testWriteBlock()));
    showNoProductMessage();
}

WidgetProduct::~WidgetProduct()
{
    // Quits and waits for a run still in progress: the run's step in progress
    // ends first (a write-block test removes its file).
    delete m_workerThread;
    // Both pointers are null when no run is on, and deleting null does nothing.
    delete m_progressDialog;
}

void WidgetProduct::refresh(Device *dev)
{
    ensureForm();
    // Each refresh starts from the no-product state, which also clears the volume name, the shown
    // hash and the elapsed count. The steps below only add to it.
    showNoProductMessage();
    // The pointer is kept, not copied, because testWriteBlockDone writes the test result back into
    // this same record.
    m_currentDevice = dev;
    if (!dev) return;
    // Only the first volume's name is kept, and it is the volume handed to the write-block test.
    m_firstVolumeName = RecordTexts::fieldText(dev->drive.disk.volumes[0].name);

    if (showsOlderDockBanner(*dev)) {
        m_ui.message->setText(olderDockBanner());
        m_ui.message->setStyleSheet(olderDockBannerStyle());
        m_ui.message->show();
    } else {
        m_ui.message->hide();
        m_ui.message->setStyleSheet(QString());
    }

    const QString hash = RecordTexts::fieldText(dev->dock.hashText);
    // A hash already in the record shows at once, and showFirmwareHash then hides the button,
    // since there is nothing left to calculate.
    if (dev->isUwbDevice && FirmwareHash::hasFirmwareHash(hash)) showFirmwareHash(hash);

    m_ui.buttonFirmware->setText(firmwareButtonText(*dev));
    // Exactly one live connection, however many refreshes came before.
    disconnect(m_ui.buttonFirmware, nullptr, this, nullptr);
    if (dev->isUwbDevice)
        connect(m_ui.buttonFirmware, SIGNAL(clicked()), this, SLOT(usbWbVerifyFirmware()));
    else
        connect(m_ui.buttonFirmware, SIGNAL(clicked()), this, SIGNAL(checkFirmware()));

    m_ui.productInfo->show();
    showDetails(dev);
}

void WidgetProduct::showNoProductMessage()
{
    ensureForm();
    m_ui.title->setText(QStringLiteral("Product"));
    m_ui.subtitle->hide();
    m_ui.productInfo->hide();
    m_ui.firmwareHash->hide();
    m_ui.firmwareHashTitle->hide();
    m_ui.firmwareVerified->hide();
    m_ui.buttonFirmware->show();
    m_firstVolumeName.clear();
    m_elapsed = 0;
    m_ui.message->setText(noProductMessage());
    m_ui.message->setStyleSheet(QString());
    m_ui.message->show();
    // An empty hash hides the hash row and shows the button again. The verified badge is hidden
    // above because showFirmwareHash only ever shows it.
    showFirmwareHash(QString());
}

void WidgetProduct::showDetails(const Device *dev)
{
    ensureForm();
    m_ui.title->setText(RecordTexts::fieldText(dev->dock.name));
    m_ui.manufacturer->setText(RecordTexts::fieldText(dev->dock.vendor));
    PageTexts::showLabelText(m_ui.uniqueId, uniqueIdText(*dev));
    m_ui.connection->setText(connectionText(dev->interconnect));
    PageTexts::showLabelText(m_ui.firmware, firmwareText(*dev));
    PageTexts::showLabelText(m_ui.usbPid, usbProductIdText(dev->dock.productId));
    PageTexts::showLabelText(m_ui.usbVid, usbVendorIdText(dev->dock.usbVendorId));
    // For isUwbDevice devices the FireWire group is hidden, and its labels keep whatever they held
    // before.
    m_ui.groupFireWire->setVisible(!dev->isUwbDevice);
    if (!dev->isUwbDevice) {
        PageTexts::showLabelText(m_ui.fwVid, fireWireVendorIdText(dev->dock.fireWireVendorId));
        PageTexts::showLabelText(m_ui.fwChipId, fireWireChipIdText(dev->dock.chipIdLo));
    }
    PageTexts::showLabelText(m_ui.readWriteStatus,
                             PageTexts::LabelText::html(readWriteStatusHtml(dev->dock.mode)));
    const TestRow row = testRow(*dev);
    PageTexts::showLabelText(m_ui.writeBlockTestResult, PageTexts::LabelText::html(row.result));
    m_ui.buttonTest->setEnabled(row.buttonEnabled);

    // The box is modal and comes up on every refresh of such a record, including the refresh after
    // a test.
    if (showsWriteBlockWarning(*dev))
        QMessageBox::critical(this, writeBlockWarningTitle(), writeBlockWarningText(),
                              QMessageBox::Ok);
}

void WidgetProduct::showFirmwareHash(const QString &hash)
{
    ensureForm();
    m_ui.firmwareHash->setVisible(!hash.isEmpty());
    m_ui.firmwareHashTitle->setVisible(!hash.isEmpty());
    // isKnownFirmwareHash alone decides the badge. An unknown hash is still shown, just without
    // it.
    if (FirmwareHash::isKnownFirmwareHash(hash)) m_ui.firmwareVerified->show();
    m_ui.firmwareHash->setText(hash);
    m_ui.buttonFirmware->setVisible(hash.isEmpty());
}

bool WidgetProduct::runInProgress() const
{
    // Either pointer counts. After the hash thread stops, its pointers stay set until the next
    // poll deletes them.
    return m_workerThread || m_progressDialog;
}

void WidgetProduct::armPoll()
{
    // Single shot: each poll re-arms itself only while the run is alive, so polling stops once the
    // teardown branch has run.
    QTimer::singleShot(m_pollIntervalMs, this, SLOT(updateProgress()));
}

void WidgetProduct::usbWbVerifyFirmware()
{
    ensureForm();
    if (!m_currentDevice || runInProgress()) return;
    m_elapsed = 0;
    // The worker is deleted together with the thread in updateProgress. The dialog has no parent
    // and is deleted there as well.
    m_hashWorker = new UsbWbWorker();
    m_workerThread = new WorkerThread(m_hashWorker);
    m_progressDialog = new ProgressUpload(false, nullptr);

    connect(m_hashWorker, SIGNAL(progressChanged(int, QString)), m_progressDialog,
            SLOT(setProgress(int, QString)));
    connect(m_hashWorker, SIGNAL(firmwareHashComplete(QString, bool)), this,
            SLOT(usbWbFirmwareVerified(QString, bool)));
    // Completion quits the thread, and the poll watches for that through isRunning.
    connect(m_hashWorker, SIGNAL(firmwareHashComplete(QString, bool)), m_workerThread,
            SLOT(quit()));

    m_workerThread->start();
    m_progressDialog->show();
    // Queued, so this returns at once and the read starts when the worker's event loop takes the
    // call.
    QMetaObject::invokeMethod(m_hashWorker, "calculateFirmwareHash", Qt::QueuedConnection,
                              Q_ARG(int, m_currentDevice->drive.disk.diskNumber));
    armPoll();
}

void WidgetProduct::updateProgress()
{
    ensureForm();
    if (m_workerThread && m_workerThread->isRunning() && m_progressDialog) {
        // m_elapsed grows by 100 per poll, whatever m_pollIntervalMs is. On the poll where it has
        // reached 21000, the bar reads 50.
        m_progressDialog->setProgress(hashProgressValue(m_elapsed), hashProgressText());
        m_elapsed += 100;
        armPoll();
    } else if (m_progressDialog) {
        delete m_workerThread; // and the hash worker, once the thread has finished
        m_workerThread = nullptr;
        m_hashWorker = nullptr;
        delete m_progressDialog;
        m_progressDialog = nullptr;
    }
}

void WidgetProduct::usbWbFirmwareVerified(QString hash, bool verified)
{
    ensureForm();
    // A failed read gives no text and one that timed out gives zeros: no
    // hash either way, and the button stays for another try.
    if (!m_currentDevice || !FirmwareHash::hasFirmwareHash(hash)) return;
    // Storing and logging happen only once a hash was read. verified goes to the log only; the
    // page's badge comes from isKnownFirmwareHash.
    FirmwareHash::storeFirmwareHash(m_currentDevice, hash);
    if (m_log) m_log->logFirmwareHash(hash, verified);
    showFirmwareHash(hash);
}

void WidgetProduct::testWriteBlock()
{
    ensureForm();
    if (!m_currentDevice || runInProgress()) return;
    // Without a drive, the box explains why and the proceed question is never asked.
    if (!m_currentDevice->drive.present) {
        QMessageBox::critical(this, noDriveTitle(), noDriveText(), QMessageBox::Ok);
        return;
    }
    // goAhead also gets the warnWbTest setting. A false result leaves the page and the record
    // untouched.
    if (!QuestionBox::goAhead(this, AppSettings::warnWbTest(), proceedTitle(), proceedText()))
        return;

    // Created before the thread starts, so its setProgress slot is connected before any
    // stateChange can arrive.
    m_progressDialog = new ProgressUpload(true, nullptr);
    m_progressDialog->setLabelText(testProgressText());
    PageTexts::showLabelText(m_ui.writeBlockTestResult,
                             PageTexts::LabelText::plain(testInProgressText()));

    m_writeBlockTest = new WriteBlockTest();
    m_workerThread = new WorkerThread(m_writeBlockTest);

    // done and error end the run the same way, and the error text is not used.
    connect(m_writeBlockTest, SIGNAL(done()), this, SLOT(testWriteBlockDone()));
    connect(m_writeBlockTest, SIGNAL(error(QString)), this, SLOT(testWriteBlockDone()));
    connect(m_writeBlockTest, SIGNAL(done()), m_workerThread, SLOT(quit()));
    connect(m_writeBlockTest, SIGNAL(error(QString)), m_workerThread, SLOT(quit()));
    connect(m_writeBlockTest, SIGNAL(stateChange(int, QString)), m_progressDialog,
            SLOT(setProgress(int, QString)));

    m_workerThread->start();
    QMetaObject::invokeMethod(m_writeBlockTest, "startTestVolume", Qt::QueuedConnection,
                              Q_ARG(QString, m_firstVolumeName),
                              Q_ARG(bool, m_currentDevice->isUwbDevice),
                              Q_ARG(int, m_currentDevice->drive.disk.diskNumber));
    // testWriteBlockDone ends this; the page may be gone by then, so nothing
    // here touches it afterwards.
    m_progressDialog->exec();
}

void WidgetProduct::testWriteBlockDone()
{
    ensureForm();
    // Both done and error are connected, so a second call finds m_writeBlockTest null and returns.
    if (!m_writeBlockTest) return;
    host::SleepMs(100);

    // The thread is stopped and joined here, so it has finished before the test object is read and
    // then deleted with it.
    m_workerThread->quit();
    m_workerThread->wait();

    // Hidden, not deleted here: this may run inside a call of the dialog's
    // own (a modal QProgressDialog handles events in setValue once it has
    // shown itself). Hiding ends its exec; it goes once control is back in
    // the event loop.
    m_progressDialog->hide();
    m_progressDialog->deleteLater();
    m_progressDialog = nullptr;

    // Read only now: the test sets its result after its last signal.
    const int result = m_writeBlockTest->result();
    delete m_workerThread; // and the test
    m_workerThread = nullptr;
    m_writeBlockTest = nullptr;

    // The result goes into the caller's record, which refresh reads for the test row.
    if (m_currentDevice) m_currentDevice->writeBlockResult = result;
    if (m_log) m_log->logWriteBlockTest(result);
    // refresh rebuilds the page from the record. This replaces the in-progress text and can raise
    // the write-block warning.
    refresh(m_currentDevice);
}
