#include "pages/product/WidgetProduct.h"

#include <QMessageBox>
#include <QTimer>

#include "records/ActivityLog.h"
#include "records/AppSettings.h"
#include "device/Device.h"
#include "device/FirmwareHash.h"
#include "Host.h"
#include "pages/product/ProductPageTexts.h"
#include "common/ProgressUpload.h"
#include "common/QuestionBox.h"
#include "common/WorkerThread.h"
#include "device/RecordTexts.h"
#include "scan/UsbWbWorker.h"
#include "scan/WriteBlockTest.h"

using namespace ProductPageTexts;

WidgetProduct::WidgetProduct(ActivityLog *log, QWidget *parent) : LazyPage(parent), log(log) {}

void WidgetProduct::buildForm()
{
    ui.setupUi(this);
    ui.title->setText(QStringLiteral("Product"));
    ui.groupUsb->setStyleSheet(QStringLiteral(
        "QGroupBox {\nborder-top-right-radius: 0px;\nborder-bottom-right-radius: 0px;\n}"));
    ui.groupFireWire->setStyleSheet(
        QStringLiteral("QGroupBox {\nborder-top-left-radius: 0px;\nborder-bottom-left-radius: "
                       "0px;\nborder-left: 0px;\n}"));
    ui.firmwareVerified->setStyleSheet(
        QStringLiteral("background-color: seagreen; color: white; padding: 3px; font-size: 10pt;"));
    ui.message->setObjectName(QStringLiteral("message"));
    // These only ever show what the device reported.
    for (QLabel *label : {ui.title, ui.manufacturer, ui.connection, ui.firmwareHash})
        label->setTextFormat(Qt::PlainText);

    connect(ui.buttonFirmware, SIGNAL(clicked()), this, SIGNAL(checkFirmware()));
    connect(ui.buttonTest, SIGNAL(clicked()), this, SLOT(testWriteBlock()));
    showNoProductMessage();
}

WidgetProduct::~WidgetProduct()
{
    // Quits and waits for a run still in progress: the run's step in progress
    // ends first (a write-block test removes its file).
    delete workerThread;
    delete progressDialog;
}

void WidgetProduct::refresh(Device *dev)
{
    ensureForm();
    showNoProductMessage();
    currentDevice = dev;
    if (!dev) return;
    firstVolumeName = RecordTexts::fieldText(dev->drive.disk.volumes[0].name);

    if (showsOlderDockBanner(*dev)) {
        ui.message->setText(olderDockBanner());
        ui.message->setStyleSheet(olderDockBannerStyle());
        ui.message->show();
    } else {
        ui.message->hide();
        ui.message->setStyleSheet(QString());
    }

    const QString hash = RecordTexts::fieldText(dev->dock.hashText);
    if (dev->isUwbDevice && FirmwareHash::hasFirmwareHash(hash)) showFirmwareHash(hash);

    ui.buttonFirmware->setText(firmwareButtonText(*dev));
    // Exactly one live connection, however many refreshes came before.
    disconnect(ui.buttonFirmware, nullptr, this, nullptr);
    if (dev->isUwbDevice)
        connect(ui.buttonFirmware, SIGNAL(clicked()), this, SLOT(usbWbVerifyFirmware()));
    else
        connect(ui.buttonFirmware, SIGNAL(clicked()), this, SIGNAL(checkFirmware()));

    ui.productInfo->show();
    showDetails(dev);
}

void WidgetProduct::showNoProductMessage()
{
    ensureForm();
    ui.title->setText(QStringLiteral("Product"));
    ui.subtitle->hide();
    ui.productInfo->hide();
    ui.firmwareHash->hide();
    ui.firmwareHashTitle->hide();
    ui.firmwareVerified->hide();
    ui.buttonFirmware->show();
    firstVolumeName.clear();
    elapsed = 0;
    ui.message->setText(noProductMessage());
    ui.message->setStyleSheet(QString());
    ui.message->show();
    showFirmwareHash(QString());
}

void WidgetProduct::showDetails(const Device *dev)
{
    ensureForm();
    ui.title->setText(RecordTexts::fieldText(dev->dock.name));
    ui.manufacturer->setText(RecordTexts::fieldText(dev->dock.vendor));
    PageTexts::showLabelText(ui.uniqueId, uniqueIdText(*dev));
    ui.connection->setText(connectionText(dev->interconnect));
    PageTexts::showLabelText(ui.firmware, firmwareText(*dev));
    PageTexts::showLabelText(ui.usbPid, usbProductIdText(dev->dock.productId));
    PageTexts::showLabelText(ui.usbVid, usbVendorIdText(dev->dock.usbVendorId));
    ui.groupFireWire->setVisible(!dev->isUwbDevice);
    if (!dev->isUwbDevice) {
        PageTexts::showLabelText(ui.fwVid, fireWireVendorIdText(dev->dock.fireWireVendorId));
        PageTexts::showLabelText(ui.fwChipId, fireWireChipIdText(dev->dock.chipIdLo));
    }
    PageTexts::showLabelText(ui.readWriteStatus, PageTexts::LabelText::html(readWriteStatusHtml(dev->dock.mode)));
    const TestRow row = testRow(*dev);
    PageTexts::showLabelText(ui.writeBlockTestResult, PageTexts::LabelText::html(row.result));
    ui.buttonTest->setEnabled(row.buttonEnabled);

    if (showsWriteBlockWarning(*dev))
        QMessageBox::critical(this, writeBlockWarningTitle(), writeBlockWarningText(),
                              QMessageBox::Ok);
}

void WidgetProduct::showFirmwareHash(const QString &hash)
{
    ensureForm();
    ui.firmwareHash->setVisible(!hash.isEmpty());
    ui.firmwareHashTitle->setVisible(!hash.isEmpty());
    if (FirmwareHash::isKnownFirmwareHash(hash)) ui.firmwareVerified->show();
    ui.firmwareHash->setText(hash);
    ui.buttonFirmware->setVisible(hash.isEmpty());
}

bool WidgetProduct::runInProgress() const
{
    return workerThread || progressDialog;
}

void WidgetProduct::armPoll()
{
    QTimer::singleShot(pollIntervalMs, this, SLOT(updateProgress()));
}

void WidgetProduct::usbWbVerifyFirmware()
{
    ensureForm();
    if (!currentDevice || runInProgress()) return;
    elapsed = 0;
    hashWorker = new UsbWbWorker();
    workerThread = new WorkerThread(hashWorker);
    progressDialog = new ProgressUpload(false, nullptr);

    connect(hashWorker, SIGNAL(progressChanged(int, QString)), progressDialog,
            SLOT(setProgress(int, QString)));
    connect(hashWorker, SIGNAL(firmwareHashComplete(QString, bool)), this,
            SLOT(usbWbFirmwareVerified(QString, bool)));
    connect(hashWorker, SIGNAL(firmwareHashComplete(QString, bool)), workerThread, SLOT(quit()));

    workerThread->start();
    progressDialog->show();
    QMetaObject::invokeMethod(hashWorker, "calculateFirmwareHash", Qt::QueuedConnection,
                              Q_ARG(int, currentDevice->drive.disk.diskNumber));
    armPoll();
}

void WidgetProduct::updateProgress()
{
    ensureForm();
    if (workerThread && workerThread->isRunning() && progressDialog) {
        progressDialog->setProgress(hashProgressValue(elapsed), hashProgressText());
        elapsed += 100;
        armPoll();
    } else if (progressDialog) {
        delete workerThread; // and the hash worker, once the thread has finished
        workerThread = nullptr;
        hashWorker = nullptr;
        delete progressDialog;
        progressDialog = nullptr;
    }
}

void WidgetProduct::usbWbFirmwareVerified(QString hash, bool verified)
{
    ensureForm();
    // A failed read gives no text and one that timed out gives zeros: no
    // hash either way, and the button stays for another try.
    if (!currentDevice || !FirmwareHash::hasFirmwareHash(hash)) return;
    FirmwareHash::storeFirmwareHash(currentDevice, hash);
    if (log) log->logFirmwareHash(hash, verified);
    showFirmwareHash(hash);
}

void WidgetProduct::testWriteBlock()
{
    ensureForm();
    if (!currentDevice || runInProgress()) return;
    if (!currentDevice->drive.present) {
        QMessageBox::critical(this, noDriveTitle(), noDriveText(), QMessageBox::Ok);
        return;
    }
    if (!QuestionBox::goAhead(this, AppSettings::warnWbTest(), proceedTitle(), proceedText()))
        return;

    progressDialog = new ProgressUpload(true, nullptr);
    progressDialog->setLabelText(testProgressText());
    PageTexts::showLabelText(ui.writeBlockTestResult, PageTexts::LabelText::plain(testInProgressText()));

    writeBlockTest = new WriteBlockTest();
    workerThread = new WorkerThread(writeBlockTest);

    connect(writeBlockTest, SIGNAL(done()), this, SLOT(testWriteBlockDone()));
    connect(writeBlockTest, SIGNAL(error(QString)), this, SLOT(testWriteBlockDone()));
    connect(writeBlockTest, SIGNAL(done()), workerThread, SLOT(quit()));
    connect(writeBlockTest, SIGNAL(error(QString)), workerThread, SLOT(quit()));
    connect(writeBlockTest, SIGNAL(stateChange(int, QString)), progressDialog,
            SLOT(setProgress(int, QString)));

    workerThread->start();
    QMetaObject::invokeMethod(
        writeBlockTest, "startTestVolume", Qt::QueuedConnection, Q_ARG(QString, firstVolumeName),
        Q_ARG(bool, currentDevice->isUwbDevice), Q_ARG(int, currentDevice->drive.disk.diskNumber));
    // testWriteBlockDone ends this; the page may be gone by then, so nothing
    // here touches it afterwards.
    progressDialog->exec();
}

void WidgetProduct::testWriteBlockDone()
{
    ensureForm();
    if (!writeBlockTest) return;
    host::SleepMs(100);

    workerThread->quit();
    workerThread->wait();

    // Hidden, not deleted here: this may run inside a call of the dialog's
    // own (a modal QProgressDialog handles events in setValue once it has
    // shown itself). Hiding ends its exec; it goes once control is back in
    // the event loop.
    progressDialog->hide();
    progressDialog->deleteLater();
    progressDialog = nullptr;

    // Read only now: the test sets its result after its last signal.
    const int result = writeBlockTest->result();
    delete workerThread; // and the test
    workerThread = nullptr;
    writeBlockTest = nullptr;

    if (currentDevice) currentDevice->writeBlockResult = result;
    if (log) log->logWriteBlockTest(result);
    refresh(currentDevice);
}
