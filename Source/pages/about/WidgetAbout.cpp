/*
 * The About page fills its labels from the version and maker constants and ties each button to a
 * slot. Every link, mail address and the local product list first passes confirmExternalLink,
 * which asks through QuestionBox under the link-warning setting. An update check passes the rate
 * limit against the stored last-check time and a confirmation. It then runs an AppUpdateSoap
 * client on a WorkerThread behind a modal ProgressUpload, and the answer arrives in
 * checkForUpdatesDone or error. The thread and the progress dialog delete themselves when the
 * thread finishes, and the QPointer members then read null.
 */
#include "pages/about/WidgetAbout.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "common/AppClock.h"
#include "common/Maker.h"
#include "common/PageTexts.h"
#include "common/ProgramFolder.h"
#include "common/ProgressUpload.h"
#include "common/QuestionBox.h"
#include "common/Version.h"
#include "common/WorkerThread.h"
#include "pages/about/AboutPageTexts.h"
#include "pages/about/WindowUpdate.h"
#include "records/AppSettings.h"

using namespace AboutPageTexts;

WidgetAbout::WidgetAbout(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("About"));
    m_ui.app->setText(QStringLiteral("<b>Lumaris</b>"));
    m_ui.version->setText(QString::fromLatin1(kAppVersion));
    m_ui.groupBox_3->setTitle(QString::fromLatin1(Maker::kCompanyName));
    m_ui.buttonTovra->setText(Maker::webHost());
    m_ui.buttonSupport->setText(QString::fromLatin1(Maker::kSupportEmail));
    m_ui.buttonSales->setText(QString::fromLatin1(Maker::kSalesEmail));
    m_ui.label->setText(QString::fromLatin1(kNotice));

    connect(m_ui.buttonProductPage, SIGNAL(clicked()), this, SLOT(openLinkLmx()));
    connect(m_ui.buttonCheck, SIGNAL(clicked()), this, SLOT(checkForUpdates()));
    connect(m_ui.buttonDeviceList, SIGNAL(clicked()), this, SLOT(openDeviceList()));
    connect(m_ui.buttonTovra, SIGNAL(clicked()), this, SLOT(openLinkTovra()));
    connect(m_ui.buttonSupport, SIGNAL(clicked()), this, SLOT(openEmailSupport()));
    connect(m_ui.buttonSales, SIGNAL(clicked()), this, SLOT(openEmailSales()));
}

WidgetAbout::~WidgetAbout()
{
    // m_thread is a QPointer, so once the thread has deleted itself this deletes nothing.
    delete m_thread;
}

QMessageBox::StandardButton WidgetAbout::confirmExternalLink(bool email)
{
    // QuestionBox gives a yes or no, which is mapped onto the standard buttons the callers compare
    // against.
    return QuestionBox::goAhead(this, AppSettings::warnLink(),
                                QLatin1String(PageTexts::kExternalLinkTitle),
                                PageTexts::externalLinkQuestion(email))
               ? QMessageBox::Yes
               : QMessageBox::No;
}

void WidgetAbout::openLink(const QString &address, bool email)
{
    if (confirmExternalLink(email) != QMessageBox::Yes) return;
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void WidgetAbout::openLinkLmx()
{
    openLink(Maker::productPage(), false);
}

void WidgetAbout::openLinkTovra()
{
    openLink(QString::fromLatin1(Maker::kWebSite), false);
}

void WidgetAbout::openEmailSupport()
{
    openLink(QStringLiteral("mailto:") + QString::fromLatin1(Maker::kSupportEmail), true);
}

void WidgetAbout::openEmailSales()
{
    openLink(QStringLiteral("mailto:") + QString::fromLatin1(Maker::kSalesEmail), true);
}

void WidgetAbout::openDeviceList()
{
    // The bundled list is a local file, but it gets the same confirmation as a web link.
    if (confirmExternalLink(false) != QMessageBox::Yes) return;
    const QString path = supportedProductsPath(ProgramFolder::path());
    if (QFileInfo(path).isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Missing Supported Product List"),
                         QStringLiteral("The list of supported products is missing. Try "
                                        "reinstalling Lumaris."));
}

void WidgetAbout::checkForUpdates()
{
    checkForUpdates(true);
}

void WidgetAbout::checkForUpdates(bool showError)
{
    // Both times are milliseconds since the epoch; the count covers this page's life only.
    const RateLimit limit = appCheckRateLimit(
        m_requestCount, quint64(AppClock::currentMSecsSinceEpoch()), AppSettings::lastAppCheck());
    if (!limit.allowed) {
        QMessageBox::warning(this, QStringLiteral("Too many requests"),
                             tooManyRequestsText(waitMinutes(limit)));
        return;
    }
    // After a reset this check counts as the first of a fresh round.
    if (limit.resetCount) m_requestCount = 0;

    if (!QuestionBox::goAhead(
            this, AppSettings::warnCheck(), QStringLiteral("Check for updates?"),
            QStringLiteral("Checking for updates to Lumaris requires connecting to Tovra's "
                           "servers. Would you like to continue?"),
            QMessageBox::NoButton)) // no default named
        return;

    // The count and the stored time advance only after the user agrees, so a declined question
    // costs no check.
    ++m_requestCount;
    AppSettings::setLastAppCheck(quint64(AppClock::currentMSecsSinceEpoch()));

    auto *soap = new AppUpdateSoap();
    auto *thread = new WorkerThread(soap, this);
    // The progress dialog has no parent; it is closed and deleted when the thread finishes.
    auto *progress = new ProgressUpload(true, nullptr);
    progress->setLabelText(QStringLiteral("Checking for updates..."));
    m_thread = thread;
    m_soap = soap;
    m_progress = progress;

    connect(thread, SIGNAL(started()), soap, SLOT(checkForUpdates()));
    // Direct: the thread ends its loop as soon as the client is done, so that
    // the page can wait for it without a trip through its own event loop.
    connect(soap, SIGNAL(finished()), thread, SLOT(quit()), Qt::DirectConnection);
    connect(soap, SIGNAL(error(QString)), thread, SLOT(quit()), Qt::DirectConnection);
    connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater()));
    connect(thread, SIGNAL(finished()), progress, SLOT(close()));
    connect(thread, SIGNAL(finished()), progress, SLOT(deleteLater()));
    connect(soap, SIGNAL(finished()), this, SLOT(checkForUpdatesDone()));
    // Without showError a failure shows no message; the progress dialog still closes when the
    // thread ends.
    if (showError) connect(soap, SIGNAL(error(QString)), this, SLOT(error(QString)));

    // The client goes with the thread, once it has finished, after a success
    // and after a failure alike: until then it may still be running in it.
    thread->start();
    // exec runs a nested event loop here until the progress dialog closes, either when the thread
    // finishes or through closeProgress.
    progress->exec();
}

void WidgetAbout::checkForUpdatesDone()
{
    // A null client means it has already been deleted, and then nothing is shown.
    if (!m_soap) return;
    // The client wrote its answer before it signalled; it is deleted once its
    // thread has finished.
    m_updateInfo = m_soap->updateInfo();
    // The busy dialog would close with the thread in a moment; not under the
    // answer's dialog.
    closeProgress();

    if (newerReleaseOffered(m_updateInfo)) {
        WindowUpdate dialog(m_updateInfo, nullptr);
        dialog.exec();
    } else {
        QMessageBox::information(
            this, QStringLiteral("No updates available"),
            QStringLiteral("You are currently running the most recent version of Lumaris."));
    }
    // Success stamps the time again, so the hour counts from the answer; the error path does not.
    AppSettings::setLastAppCheck(quint64(AppClock::currentMSecsSinceEpoch()));
}

void WidgetAbout::error(QString message)
{
    closeProgress();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("App Update Check Failed"),
                    QStringLiteral("Lumaris failed to check for updates."), QMessageBox::Ok);
    // An empty message leaves the box without a details section.
    if (!message.isEmpty()) box.setDetailedText(message);
    box.exec();
}

void WidgetAbout::closeProgress()
{
    // The QPointer is null once the dialog has deleted itself, and then nothing is closed.
    if (m_progress) m_progress->close();
}
