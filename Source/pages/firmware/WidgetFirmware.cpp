#include "pages/firmware/WidgetFirmware.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "FirmwareSoap.h"
#include "common/AppClock.h"
#include "common/Maker.h"
#include "common/PageTexts.h"
#include "common/QuestionBox.h"
#include "common/WorkerThread.h"
#include "device/Device.h"
#include "device/IdentificationRules.h"
#include "device/RecordTexts.h"
#include "pages/firmware/FirmwarePageTexts.h"
#include "records/AppSettings.h"

using namespace FirmwarePageTexts;

// The page does not write to the activity log.
WidgetFirmware::WidgetFirmware(ActivityLog *, QWidget *parent) : LazyPage(parent) {}

void WidgetFirmware::buildForm()
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("Firmware"));
    connect(m_ui.buttonCheck, SIGNAL(clicked()), this, SLOT(checkForUpdates()));
    connect(m_ui.buttonTunewright, SIGNAL(clicked()), this, SLOT(goToTunewright()));
    m_requestCount = 0;
    showNoDeviceMessage();
}

void WidgetFirmware::refresh(const Device *record)
{
    ensureForm();
    // Every tab switch, selection and scan end refreshes: only another
    // device sets the check aside.
    if (m_soap && !keepsCheck(m_checked, record)) m_soap = nullptr;
    showNoDeviceMessage();
    // Also forget a record that is gone: a later check must not read it.
    m_device = record;
    if (record) showDetails(record);
    if (m_soap) {
        m_ui.status->setText(checkingStatus());
        m_ui.buttonCheck->setEnabled(false);
    }
}

void WidgetFirmware::showNoDeviceMessage()
{
    m_productName.clear();
    m_firmwareVersion.clear();
    m_productId = -1;
    m_oxChipType = -1;
    m_ui.groupCheck->hide();
    m_ui.groupUpdate->hide();
    m_ui.frameFirmware->hide();
    m_ui.message->setText(noDeviceMessage());
    m_ui.message->show();
}

void WidgetFirmware::showDetails(const Device *record)
{
    if (record->isUwbDevice) {
        m_ui.message->setText(noUpdatesMessage());
        return;
    }
    m_productName =
        IdentificationRules::productNameWithoutRevision(RecordTexts::fieldText(record->dock.name));
    m_firmwareVersion = RecordTexts::fieldText(record->dock.firmwareNumber);
    m_productId = record->dock.productId;
    m_oxChipType =
        IdentificationRules::firmwareProductCode(RecordTexts::fieldText(record->dock.modelCode));

    m_ui.message->hide();
    m_ui.frameFirmware->show();
    m_ui.groupCheck->show();
    // The device's own texts, or the grey placeholder when one is empty.
    PageTexts::showLabelText(m_ui.firmware,
                             PageTexts::LabelText::plainOrUnavailable(m_firmwareVersion));
    PageTexts::showLabelText(m_ui.device, PageTexts::LabelText::plainOrUnavailable(m_productName));
    showCheckable();
}

void WidgetFirmware::showCheckable()
{
    m_ui.status->setText(detailsStatus(m_productName, m_firmwareVersion));
    m_ui.buttonCheck->setEnabled(
        canCheck(m_productName, m_firmwareVersion, m_productId, m_oxChipType));
}

void WidgetFirmware::checkForUpdates()
{
    ensureForm();
    // The shown device's answer is on its way.
    if (m_soap) return;
    refresh(m_device);
    if (!canCheck(m_productName, m_firmwareVersion, m_productId, m_oxChipType)) {
        QMessageBox::critical(this, QStringLiteral("Can't check for updates"),
                              QStringLiteral("Missing info"));
        return;
    }

    const RateLimit limit = rateLimit(m_requestCount, AppClock::currentMSecsSinceEpoch(),
                                      AppSettings::lastFirmwareCheck());
    if (!limit.allowed) {
        QMessageBox::warning(this, QStringLiteral("Too many requests"),
                             waitText(limit.waitSeconds));
        return;
    }
    if (!QuestionBox::goAhead(
            this, AppSettings::warnCheck(), QStringLiteral("Check for firmware updates?"),
            QStringLiteral("Checking for firmware updates requires connecting to Tovra's "
                           "servers. Would you like to continue?")))
        return;

    // Counted and stored before any answer: a check that fails still counts.
    // A count reset by the limit takes effect only for a check that goes.
    m_requestCount = (limit.resetCount ? 0 : m_requestCount) + 1;
    AppSettings::setLastFirmwareCheck(qulonglong(AppClock::currentMSecsSinceEpoch()));
    m_ui.status->setText(checkingStatus());
    m_ui.buttonCheck->setEnabled(false);

    auto *client = new FirmwareSoap;
    auto *thread = new WorkerThread(client, this);
    m_soap = client;
    m_checked = checkedDevice(*m_device);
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
                              Q_ARG(QString, m_productName), Q_ARG(int, m_productId),
                              Q_ARG(int, m_oxChipType), Q_ARG(QString, m_firmwareVersion));
}

void WidgetFirmware::updateFound()
{
    ensureForm();
    // The outcome of a check that a refresh has set aside is not shown.
    if (!m_soap || sender() != m_soap.data()) return;
    m_ui.buttonCheck->setEnabled(true);
    const FirmwarePreview preview = m_soap->preview();
    m_soap = nullptr;

    m_ui.status->setText(answerStatus(preview.version, m_firmwareVersion));
    if (preview.version.isEmpty()) return;
    m_ui.updateFirmware->setText(preview.version);
    m_ui.updateSize->setText(sizeText(preview.size));
    m_ui.updateChangeLog->setText(changeLogText(preview.changeLog));
    setTunewrightButton();
    m_ui.groupUpdate->setVisible(isUpdate(preview.version, m_firmwareVersion));
}

void WidgetFirmware::error(QString message)
{
    ensureForm();
    if (!m_soap || sender() != m_soap.data()) return;
    m_soap = nullptr;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText); // the service's own words, perhaps
    box.exec();
    // The check is over: the page is as it was before it, so that the user
    // may try again.
    if (!m_soap) showCheckable();
}

QString WidgetFirmware::setTunewrightButton()
{
    // Tunewright is a Windows application: there is no local installation to
    // launch on this platform, so the page offers the download.
    const QString path;
    m_launchMode = !path.isEmpty();
    m_tunewrightLink =
        m_launchMode ? QLatin1Char('"') + path + QLatin1Char('"') : Maker::tunewrightDownloadPage();
    m_ui.buttonTunewright->setText(tunewrightButtonText(m_launchMode));
    m_ui.updateMessage->setText(tunewrightMessage(m_launchMode));
    return path;
}

void WidgetFirmware::goToTunewright()
{
    ensureForm();
    if (m_launchMode) {
        QStringList command = QProcess::splitCommand(m_tunewrightLink);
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
    if (!QDesktopServices::openUrl(QUrl(m_tunewrightLink, QUrl::TolerantMode)))
        QMessageBox::critical(this, QStringLiteral("Could not open link"), couldNotOpenLinkText());
}
