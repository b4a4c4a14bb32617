#include "pages/firmware/WidgetFirmware.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "common/AppClock.h"
#include "common/Maker.h"
#include "records/AppSettings.h"
#include "device/Device.h"
#include "pages/firmware/FirmwarePageTexts.h"
#include "FirmwareSoap.h"
#include "device/IdentificationRules.h"
#include "common/PageTexts.h"
#include "common/QuestionBox.h"
#include "common/WorkerThread.h"
#include "device/RecordTexts.h"

using namespace FirmwarePageTexts;

// The page does not write to the activity log.
WidgetFirmware::WidgetFirmware(ActivityLog *, QWidget *parent) : LazyPage(parent) {}

void WidgetFirmware::buildForm()
{
    ui.setupUi(this);
    ui.title->setText(QStringLiteral("Firmware"));
    connect(ui.buttonCheck, SIGNAL(clicked()), this, SLOT(checkForUpdates()));
    connect(ui.buttonTunewright, SIGNAL(clicked()), this, SLOT(goToTunewright()));
    requestCount = 0;
    showNoDeviceMessage();
}

void WidgetFirmware::refresh(const Device *record)
{
    ensureForm();
    // Every tab switch, selection and scan end refreshes: only another
    // device sets the check aside.
    if (soap && !keepsCheck(m_checked, record)) soap = nullptr;
    showNoDeviceMessage();
    // Also forget a record that is gone: a later check must not read it.
    device = record;
    if (record) showDetails(record);
    if (soap) {
        ui.status->setText(checkingStatus());
        ui.buttonCheck->setEnabled(false);
    }
}

void WidgetFirmware::showNoDeviceMessage()
{
    productName.clear();
    firmwareVersion.clear();
    productId = -1;
    oxChipType = -1;
    ui.groupCheck->hide();
    ui.groupUpdate->hide();
    ui.frameFirmware->hide();
    ui.message->setText(noDeviceMessage());
    ui.message->show();
}

void WidgetFirmware::showDetails(const Device *record)
{
    if (record->isUwbDevice) {
        ui.message->setText(noUpdatesMessage());
        return;
    }
    productName = IdentificationRules::productNameWithoutRevision(RecordTexts::fieldText(record->dock.name));
    firmwareVersion = RecordTexts::fieldText(record->dock.firmwareNumber);
    productId = record->dock.productId;
    oxChipType = IdentificationRules::firmwareProductCode(RecordTexts::fieldText(record->dock.modelCode));

    ui.message->hide();
    ui.frameFirmware->show();
    ui.groupCheck->show();
    // The device's own texts, or the grey placeholder when one is empty.
    PageTexts::showLabelText(ui.firmware, PageTexts::LabelText::plainOrUnavailable(firmwareVersion));
    PageTexts::showLabelText(ui.device, PageTexts::LabelText::plainOrUnavailable(productName));
    showCheckable();
}

void WidgetFirmware::showCheckable()
{
    ui.status->setText(detailsStatus(productName, firmwareVersion));
    ui.buttonCheck->setEnabled(canCheck(productName, firmwareVersion, productId, oxChipType));
}

void WidgetFirmware::checkForUpdates()
{
    ensureForm();
    // The shown device's answer is on its way.
    if (soap) return;
    refresh(device);
    if (!canCheck(productName, firmwareVersion, productId, oxChipType)) {
        QMessageBox::critical(this, QStringLiteral("Can't check for updates"),
                              QStringLiteral("Missing info"));
        return;
    }

    const RateLimit limit = rateLimit(requestCount, AppClock::currentMSecsSinceEpoch(),
                                      AppSettings::lastFirmwareCheck());
    if (!limit.allowed) {
        QMessageBox::warning(this, QStringLiteral("Too many requests"),
                             waitText(limit.waitSeconds));
        return;
    }
    if (!QuestionBox::goAhead(this, AppSettings::warnCheck(), QStringLiteral("Check for firmware updates?"),
                 QStringLiteral("Checking for firmware updates requires connecting to Tovra's "
                                "servers. Would you like to continue?")))
        return;

    // Counted and stored before any answer: a check that fails still counts.
    // A count reset by the limit takes effect only for a check that goes.
    requestCount = (limit.resetCount ? 0 : requestCount) + 1;
    AppSettings::setLastFirmwareCheck(qulonglong(AppClock::currentMSecsSinceEpoch()));
    ui.status->setText(checkingStatus());
    ui.buttonCheck->setEnabled(false);

    auto *client = new FirmwareSoap;
    auto *thread = new WorkerThread(client, this);
    soap = client;
    m_checked = checkedDevice(*device);
    // Direct (quit() may be called from any thread): the thread ends as soon
    // as its call has, without a trip through this side's event loop.
    connect(client, SIGNAL(previewRetrieved()), thread, SLOT(quit()), Qt::DirectConnection);
    connect(client, SIGNAL(error(QString)), thread, SLOT(quit()), Qt::DirectConnection);
    connect(client, SIGNAL(error(QString)), this, SLOT(error(QString)));
    connect(client, SIGNAL(previewRetrieved()), this, SLOT(updateFound()));
    // After the client's outcome, which it therefore follows: the outcome is
    // read before the client goes. A check set aside goes the same way.
    connect(thread, &WorkerThread::finished, thread, &QObject::deleteLater);
    thread->start();
    QMetaObject::invokeMethod(client, "getCurrentFirmwarePreview", Qt::QueuedConnection,
                              Q_ARG(QString, productName), Q_ARG(int, productId),
                              Q_ARG(int, oxChipType), Q_ARG(QString, firmwareVersion));
}

void WidgetFirmware::updateFound()
{
    ensureForm();
    // The outcome of a check that a refresh has set aside is not shown.
    if (!soap || sender() != soap.data()) return;
    ui.buttonCheck->setEnabled(true);
    const FirmwarePreview preview = soap->preview();
    soap = nullptr;

    ui.status->setText(answerStatus(preview.version, firmwareVersion));
    if (preview.version.isEmpty()) return;
    ui.updateFirmware->setText(preview.version);
    ui.updateSize->setText(sizeText(preview.size));
    ui.updateChangeLog->setText(changeLogText(preview.changeLog));
    setTunewrightButton();
    ui.groupUpdate->setVisible(isUpdate(preview.version, firmwareVersion));
}

void WidgetFirmware::error(QString message)
{
    ensureForm();
    if (!soap || sender() != soap.data()) return;
    soap = nullptr;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText); // the service's own words, perhaps
    box.exec();
    // The check is over: the page is as it was before it, so that the user
    // may try again.
    if (!soap) showCheckable();
}

QString WidgetFirmware::setTunewrightButton()
{
    // Tunewright is a Windows application: there is no local installation to
    // launch on this platform, so the page offers the download.
    const QString path;
    launchMode = !path.isEmpty();
    tunewrightLink =
        launchMode ? QLatin1Char('"') + path + QLatin1Char('"') : Maker::tunewrightDownloadPage();
    ui.buttonTunewright->setText(tunewrightButtonText(launchMode));
    ui.updateMessage->setText(tunewrightMessage(launchMode));
    return path;
}

void WidgetFirmware::goToTunewright()
{
    ensureForm();
    if (launchMode) {
        QStringList command = QProcess::splitCommand(tunewrightLink);
        const QString program = command.isEmpty() ? QString() : command.takeFirst();
        if (program.isEmpty() || !QProcess::startDetached(program, command))
            QMessageBox::critical(this, QStringLiteral("Could not open Tunewright"),
                                  QStringLiteral("Lumaris failed to launch the Tovra Tunewright "
                                                 "app. Try starting Tunewright manually."));
        return;
    }
    if (!QuestionBox::goAhead(this, AppSettings::warnLink(),
                              QLatin1String(PageTexts::kExternalLinkTitle),
                              PageTexts::externalLinkQuestion(false)))
        return;
    if (!QDesktopServices::openUrl(QUrl(tunewrightLink, QUrl::TolerantMode)))
        QMessageBox::critical(this, QStringLiteral("Could not open link"), couldNotOpenLinkText());
}
