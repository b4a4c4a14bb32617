// The About page, offscreen: its texts, the links and the supported-products
// list behind the "External Link" question, and the application-update check
// against the service double: the update dialog, "No updates available", the
// failure box or silence, the question first, the rate limit, and the client
// released only after its thread. Last, the start-up check through the main
// window, which waits for the first scan and its boxes.
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "AppSettingsReset.h"
#include "AppUpdateSoap.h"
#include "CannedAnswers.h"
#include "FileBytes.h"
#include "ModalAnswerer.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"
#include "SleepRecorder.h"
#include "UrlRecorder.h"
#include "WidgetLookup.h"
#include "common/AppClock.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/Version.h"
#include "mainwindow/lmx3.h"
#include "pages/about/WidgetAbout.h"
#include "pages/about/WindowUpdate.h"
#include "records/AppSettings.h"

namespace {

// Functions, not globals: the canned parts are globals of another file.
QByteArray newer()
{
    // These answers differ only in the release index. Index 14 leads to the update dialog in
    // updateCheck; 12 and 11 lead to "No updates available".
    return ServiceDouble::soap(appAnswer(releaseAt(14), manual));
}
QByteArray same()
{
    return ServiceDouble::soap(appAnswer(releaseAt(12)));
}
QByteArray older()
{
    return ServiceDouble::soap(appAnswer(releaseAt(11)));
}
QByteArray unavailable()
{
    // The release is marked not available. updateCheck expects this to fail with the detail
    // "Update check failed.".
    return ServiceDouble::soap(appAnswer(release("false", "a.dmg", "http://u")));
}
QByteArray fault()
{
    // A SOAP fault. updateCheck expects its fault string to reach the failure box's detail as
    // "checkForUpdates: Database down (2)".
    return ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:Server", "Database down"));
}

// Sees each update client as the page moves it to its thread, and how it
// ends: on which thread, and whether its own thread had finished by then.
class ClientWatch : public QObject {
public:
    // onGuiThread: the client was deleted on the application's thread. threadFinished: its thread
    // was gone or had finished when it was deleted.
    struct End {
        bool onGuiThread;
        bool threadFinished;
    };

    // The filter is application-wide, so it sees events for every object, including clients the
    // page makes and never exposes.
    ClientWatch() { qApp->installEventFilter(this); }
    ~ClientWatch() override { qApp->removeEventFilter(this); }

    int made = 0;
    QList<End> ends;

protected:
    // A ThreadChange event reaches an object when moveToThread is called on it. Each one that
    // reaches an AppUpdateSoap counts as one client made.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::ThreadChange) return false;
        if (auto *client = qobject_cast<AppUpdateSoap *>(object)) {
            ++made;
            // A direct connection runs the lambda on the thread that deletes the client. That is
            // what lets currentThread() tell where the deletion happened; a queued connection
            // would report the watch's thread instead.
            connect(
                client, &QObject::destroyed, this,
                [this, client] {
                    // A thread object already deleted had finished: it is
                    // deleted only after its finished().
                    QThread *thread = client->thread();
                    ends.append({QThread::currentThread() == qApp->thread(),
                                 !thread || thread->isFinished()});
                },
                Qt::DirectConnection);
        }
        // Always false, so the event still reaches the object and the watch changes nothing it
        // sees.
        return false;
    }
};

// Sees each message box as it comes up and keeps, beside its title, the
// dialogs already on screen then: the boxes and busy dialogs it would stack
// on.
class StackWatch : public QObject {
public:
    StackWatch() { qApp->installEventFilter(this); }
    ~StackWatch() override { qApp->removeEventFilter(this); }

    QMap<QString, QStringList> under; // box title: the titles of the dialogs under it

protected:
    // Only Show events of message boxes are kept; every other event passes straight through.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(object);
        if (!box || event->type() != QEvent::Show) return false;
        QStringList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != box && qobject_cast<QDialog *>(w) && w->isVisible()) shown << w->windowTitle();
        // insert replaces an earlier entry with the same title, so the map keeps what lay under
        // the last box shown with each title.
        under.insert(box->windowTitle(), shown);
        return false;
    }
};

} // namespace

class TestWidgetAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void links_data();
    void links();
    void productList_data();
    void productList();

    void updateCheck_data();
    void updateCheck();
    void askFirst();
    void rateLimit();
    void clientReleasedAfterItsThread_data();
    void clientReleasedAfterItsThread();

    void startUpCheck_data();
    void startUpCheck();
    void startUpCheckAfterTheFirstScan_data();
    void startUpCheckAfterTheFirstScan();

private:
    QString productsPage() const;

    // Made afresh in init and deleted in cleanup, so each test has its own server and its own
    // request log.
    ServiceDouble *m_service = nullptr;
    QTemporaryDir m_install; // the program's folder is bin/ in it
};

void TestWidgetAbout::initTestCase()
{
    // Loads the resources compiled into the library, which the page's UI needs when it is built.
    Q_INIT_RESOURCE(lumaris);
    QVERIFY(QDir(m_install.path()).mkpath("bin"));
    // The program's folder is bin inside the temporary install, so productsPage() resolves to
    // Resources beside bin, inside the same folder.
    ProgramFolder::setPath(m_install.filePath("bin"));
}

QString TestWidgetAbout::productsPage() const
{
    return m_install.filePath("bin/../Resources/SupportedProducts.html");
}

// Settings go back to their defaults and the update endpoint points at this test's service. The
// products page is removed, so each productList row decides for itself whether it exists.
void TestWidgetAbout::init()
{
    ResetAppSettings();
    m_service = new ServiceDouble;
    ServiceEndpoints::setAppUpdate(m_service->url("/downloads/app_check_update.php"));
    QFile::remove(productsPage());
}

void TestWidgetAbout::cleanup()
{
    // The fixed clock from rateLimit is dropped, and the endpoint is cleared before the service it
    // named is deleted.
    AppClock::setClock({});
    ServiceEndpoints::setAppUpdate({});
    delete m_service;
    QFile::remove(productsPage());
}

void TestWidgetAbout::construction()
{
    // The object names are those of the page's UI form, which child<>() looks up.
    WidgetAbout page;
    QCOMPARE(child<QLabel>(page, "title")->text(), QStringLiteral("About"));
    QCOMPARE(child<QLabel>(page, "app")->text(), QStringLiteral("<b>Lumaris</b>"));
    QCOMPARE(child<QLabel>(page, "version")->text(), QLatin1String(kAppVersion));
    QCOMPARE(child<QPushButton>(page, "buttonProductPage")->text(), QStringLiteral("Product Page"));
    QCOMPARE(child<QPushButton>(page, "buttonCheck")->text(), QStringLiteral("Check for Updates"));
    QCOMPARE(child<QGroupBox>(page, "groupBox_2")->title(), QStringLiteral("Supported Products"));
    QCOMPARE(child<QLabel>(page, "label_7")->text(),
             QStringLiteral("List of devices supported by Lumaris:"));
    QCOMPARE(child<QPushButton>(page, "buttonDeviceList")->text(), QStringLiteral("Product List"));
    QCOMPARE(child<QGroupBox>(page, "groupBox_3")->title(), QLatin1String(Maker::kCompanyName));
    QCOMPARE(child<QLabel>(page, "label_5")->text(), QStringLiteral("Website:"));
    // The website button shows only the host part of the maker's web address.
    QCOMPARE(child<QPushButton>(page, "buttonTovra")->text(), QUrl(Maker::kWebSite).host());
    QCOMPARE(child<QLabel>(page, "label_4")->text(), QStringLiteral("Tech Support:"));
    QCOMPARE(child<QPushButton>(page, "buttonSupport")->text(),
             QLatin1String(Maker::kSupportEmail));
    QCOMPARE(child<QLabel>(page, "label_6")->text(), QStringLiteral("Sales:"));
    QCOMPARE(child<QPushButton>(page, "buttonSales")->text(), QLatin1String(Maker::kSalesEmail));
    QVERIFY(child<QLabel>(page, "label")->text().contains(QLatin1String("Tovra, Inc.")));
}

void TestWidgetAbout::links_data()
{
    // "warn" is the fourth flag given to setWarnings. "yes" is the answer given to any box that
    // comes up.
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("opened"); // empty: nothing opened
    QTest::addColumn<QString>("client"); // what the question names; empty: no question

    const QString site = QString::fromLatin1(Maker::kWebSite);
    // With warn off there is no question and the link opens at once. With warn on, the answer
    // decides whether anything opens.
    QTest::newRow("product page, no question")
        << QByteArray("buttonProductPage") << false << false << site + "products/lumaris"
        << "";
    QTest::newRow("home page, yes")
        << QByteArray("buttonTovra") << true << true << site << "web browser";
    QTest::newRow("home page, no") << QByteArray("buttonTovra") << true << false << ""
                                   << "web browser";
    QTest::newRow("support, yes") << QByteArray("buttonSupport") << true << true
                                  << QStringLiteral("mailto:") + Maker::kSupportEmail
                                  << "email client";
    QTest::newRow("sales, no") << QByteArray("buttonSales") << true << false << ""
                               << "email client";
    QTest::newRow("sales, no question") << QByteArray("buttonSales") << false << false
                                        << QStringLiteral("mailto:") + Maker::kSalesEmail << "";
}

void TestWidgetAbout::links()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, warn);
    QFETCH(bool, yes);
    QFETCH(QString, opened);
    QFETCH(QString, client);
    AppSettings::setWarnings(true, true, true, warn);
    UrlRecorder urls;
    ModalAnswerer answers;
    // Every box gets this answer, so a "no" row declines the External Link question.
    answers.setDefaultBoxAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    WidgetAbout page;
    QTest::mouseClick(child<QPushButton>(page, button.constData()), Qt::LeftButton);

    // At most one URL opens per click; an empty "opened" means none.
    QCOMPARE(urls.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    if (client.isEmpty()) {
        QCOMPARE(answers.boxes.size(), 0);
    } else {
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes[0].title, QStringLiteral("External Link"));
        QCOMPARE(answers.boxes[0].text, "This will open the link in your default " + client +
                                            ". Would you like to continue?");
        // The default button's text includes its mnemonic ampersand.
        QCOMPARE(answers.boxes[0].defaultButton, QStringLiteral("&Yes"));
    }
}

void TestWidgetAbout::productList_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("boxes");

    // Columns: the page file exists, the question is asked, the box answer is Yes, the page is
    // opened, and the titles of the boxes shown.
    QTest::newRow("present") << true << false << false << true << QStringList();
    QTest::newRow("present, asked, yes")
        << true << true << true << true << QStringList{"External Link"};
    QTest::newRow("present, asked, no")
        << true << true << false << false << QStringList{"External Link"};
    // Never a browser window on a missing file.
    QTest::newRow("missing") << false << false << false << false
                             << QStringList{"Missing Supported Product List"};
}

void TestWidgetAbout::productList()
{
    QFETCH(bool, present);
    QFETCH(bool, warn);
    QFETCH(bool, yes);
    if (present) {
        // The install holds only bin until now, so Resources has to be made before the page can be
        // written.
        QVERIFY(QDir().mkpath(QFileInfo(productsPage()).absolutePath()));
        QVERIFY(writeFile(productsPage(), "<ul><li>Tovra Berth Dock 3</li></ul>"));
    }
    AppSettings::setWarnings(true, true, true, warn);
    UrlRecorder urls;
    ModalAnswerer answers;
    // Rows that do not answer yes give Ok. Ok is not Yes, so in "present, asked, no" the question
    // counts as declined and nothing opens, while the missing-list warning is still closed.
    answers.setDefaultBoxAnswer(yes ? QMessageBox::Yes : QMessageBox::Ok);
    WidgetAbout page;
    QTest::mouseClick(child<QPushButton>(page, "buttonDeviceList"), Qt::LeftButton);

    QFETCH(bool, opened);
    QCOMPARE(urls.opened,
             opened ? QList<QUrl>{QUrl::fromLocalFile(productsPage())} : QList<QUrl>());
    QTEST(answers.titles(), "boxes");
    if (!present) {
        QCOMPARE(answers.boxes[0].text,
                 QStringLiteral("The list of supported products is missing. Try reinstalling "
                                "Lumaris."));
        // With warn off the missing list still raises a warning box: its absence is reported
        // whatever the warning setting.
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
    }
}

void TestWidgetAbout::updateCheck_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("showError");
    QTest::addColumn<bool>("dialog"); // the update dialog opened
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("detail"); // of the failure box

    // showError true clicks the button; false calls checkForUpdates(false), the start-up form. In
    // that form a fault stays silent, yet "No updates available" still shows.
    QTest::newRow("newer") << newer() << true << true << QStringList() << "";
    QTest::newRow("newer, at start-up") << newer() << false << true << QStringList() << "";
    QTest::newRow("same") << same() << true << false << QStringList{"No updates available"} << "";
    QTest::newRow("older, at start-up")
        << older() << false << false << QStringList{"No updates available"} << "";
    QTest::newRow("not available")
        << unavailable() << true << false << QStringList{"App Update Check Failed"}
        << "Update check failed.";
    QTest::newRow("fault") << fault() << true << false << QStringList{"App Update Check Failed"}
                           << "checkForUpdates: Database down (2)";
    QTest::newRow("fault, at start-up") << fault() << false << false << QStringList() << "";
}

void TestWidgetAbout::updateCheck()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, showError);
    QFETCH(bool, dialog);
    QFETCH(QStringList, boxes);
    QFETCH(QString, detail);
    // The third flag is off here, so no "Check for updates?" question comes first. askFirst shows
    // that the question does come with the default settings.
    AppSettings::setWarnings(true, true, false, true);
    m_service->setAnswer(answer);
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    QStringList shown;
    // Each update dialog has its version label recorded and is then rejected, so its modal loop
    // returns and the check can end.
    answers.handleDialogs([&shown](QDialog *d) {
        if (auto *update = qobject_cast<WindowUpdate *>(d)) {
            shown << child<QLabel>(*update, "version")->text();
            update->reject();
        }
    });
    WidgetAbout page;
    // Read before the check starts, so the stored time of the check must be at least this.
    const quint64 before = quint64(QDateTime::currentMSecsSinceEpoch());
    if (showError)
        QTest::mouseClick(child<QPushButton>(page, "buttonCheck"), Qt::LeftButton);
    else
        page.checkForUpdates(false);

    QCOMPARE(m_service->requests().size(), 1);
    // The request sends the running version as the text of an element.
    QVERIFY(m_service->requests().at(0).contains(">" + QByteArray(kAppVersion) + "</"));
    const QString current = QStringLiteral("3.1.0.0 (Current is %1)").arg(kAppVersion);
    QCOMPARE(shown, dialog ? QStringList{current} : QStringList());
    QCOMPARE(answers.titles(), boxes);
    if (!detail.isEmpty()) {
        QCOMPARE(answers.boxes[0].text, QStringLiteral("Lumaris failed to check for updates."));
        QCOMPARE(answers.boxes[0].detail, detail);
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
    }
    if (boxes == QStringList{"No updates available"})
        QCOMPARE(answers.boxes[0].text,
                 QStringLiteral("You are currently running the most recent version of Lumaris."));
    // Stored when the check starts, and again after an answer.
    QVERIFY(AppSettings::lastAppCheck() >= before);
    // The busy dialog is gone with the check.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The page must have no dialog children left, so the busy dialog is deleted, not just hidden.
    QTRY_COMPARE(page.findChildren<QDialog *>().size(), 0);
}

void TestWidgetAbout::askFirst()
{
    m_service->setAnswer(same());
    ModalAnswerer answers;
    // The boxes are answered in this order: No to the first question, Yes to the second, and Ok to
    // the box that follows.
    answers.answerBoxes({QMessageBox::No, QMessageBox::Yes, QMessageBox::Ok});
    WidgetAbout page;

    page.checkForUpdates();
    QCOMPARE(answers.titles(), QStringList{"Check for updates?"});
    QCOMPARE(answers.boxes[0].text,
             QStringLiteral("Checking for updates to Lumaris requires connecting to Tovra's "
                            "servers. Would you like to continue?"));
    QCOMPARE(answers.boxes[0].defaultButton, QString()); // none named
    // Declining sends nothing and stores no check time; it stays at 0 from the reset settings.
    QCOMPARE(m_service->requests().size(), 0);
    QCOMPARE(AppSettings::lastAppCheck(), 0ULL);

    page.checkForUpdates();
    QCOMPARE(answers.titles(),
             QStringList({"Check for updates?", "Check for updates?", "No updates available"}));
    // Accepting sends exactly one request, and its answer brings the "No updates available" box.
    QCOMPARE(m_service->requests().size(), 1);
}

void TestWidgetAbout::rateLimit()
{
    AppSettings::setWarnings(true, true, false, true);
    m_service->setAnswer(fault());
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    // A fixed clock that the test moves forward by hand, so every gap below is exact.
    qint64 now = Q_INT64_C(1718000000000);
    AppClock::setClock([&now] { return now; });
    WidgetAbout page;

    // Three checks whatever their spacing.
    for (int i = 0; i < 3; ++i)
        page.checkForUpdates(false);
    // Three checks at the same instant all go through, and each stores the same time.
    QCOMPARE(m_service->requests().size(), 3);
    QCOMPARE(AppSettings::lastAppCheck(), quint64(now));

    // The fourth, 3599 s after the last stored check, waits out the hour.
    now += 3599000;
    // Traced: the stored check lies 3,599,000 ms back, so 1 s of the hour is left. That second
    // shows as "1 minute" in the box, and no request is sent.
    page.checkForUpdates(false);
    QCOMPARE(answers.titles(), QStringList{"Too many requests"});
    QCOMPARE(answers.boxes[0].text,
             QStringLiteral("Please wait 1 minute before checking for updates."));
    QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(m_service->requests().size(), 3);
    // A refused check leaves the stored time where it was.
    QCOMPARE(AppSettings::lastAppCheck(), quint64(now - 3599000));

    // An hour and a millisecond after it: through, and the count starts over.
    now += 1001;
    // 3,600,001 ms after the stored check, the hour is over, so the check goes through as the
    // first of a new count.
    page.checkForUpdates(false);
    QCOMPARE(m_service->requests().size(), 4);
    QCOMPARE(answers.boxes.size(), 1);

    // Never checked: through, and the count starts over, so two more go too.
    for (int i = 0; i < 2; ++i)
        page.checkForUpdates(false);
    AppSettings::setLastAppCheck(0);
    // The two checks above make three in the new count. With the stored time set to 0, the count
    // starts again, so these three go too: 6 + 3 = 9 requests. Without that restart, the first of
    // them would have been refused.
    for (int i = 0; i < 3; ++i)
        page.checkForUpdates(false);
    QCOMPARE(m_service->requests().size(), 9);
    QCOMPARE(answers.boxes.size(), 1);
    // The tenth check is the fourth in the count and within the hour of the stored time, so it is
    // refused with a second "Too many requests".
    page.checkForUpdates(false);
    QCOMPARE(m_service->requests().size(), 9);
    QCOMPARE(answers.titles(), QStringList({"Too many requests", "Too many requests"}));
}

void TestWidgetAbout::clientReleasedAfterItsThread_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("showError");

    QTest::newRow("success") << same() << true;
    // The rows cover a success box, a failure box and a silent failure, so the client's release is
    // checked on each way the check can end.
    QTest::newRow("failure") << fault() << true;
    QTest::newRow("silent failure") << fault() << false;
}

void TestWidgetAbout::clientReleasedAfterItsThread()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, showError);
    AppSettings::setWarnings(true, true, false, true);
    m_service->setAnswer(answer);
    // The answer comes late, so that the client is still at work when the
    // page first hears of it.
    m_service->setDelayMs(100);
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    ClientWatch watch;
    {
        WidgetAbout page;
        // Exactly one client is moved to a thread per check.
        page.checkForUpdates(showError);
        QCOMPARE(watch.made, 1);
        // The page is still alive here. The client has to be deleted as the check ends, not only
        // when the page goes away at the end of the block.
        QTRY_COMPARE(watch.ends.size(), 1);
    }
    // The client is deleted on the application's thread, and only after its own thread had
    // finished.
    QVERIFY(watch.ends[0].onGuiThread);
    QVERIFY(watch.ends[0].threadFinished);
}

void TestWidgetAbout::startUpCheck_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("dialog");

    // With the settings reset, frequencies 1 and 2 both make the check due and send one request; 0
    // never checks.
    QTest::newRow("due, newer") << 1 << newer() << 1 << true;
    QTest::newRow("due, fails quietly") << 2 << fault() << 1 << false;
    QTest::newRow("never") << 0 << newer() << 0 << false;
}

// The main window runs the quiet check once its first scan has ended.
void TestWidgetAbout::startUpCheck()
{
    QFETCH(int, frequency);
    QFETCH(QByteArray, answer);
    // The first flag is off, so no question comes before the scan; the third is off, so none comes
    // before the check.
    AppSettings::setWarnings(false, true, false, true);
    AppSettings::setAppCheckFrequency(frequency);
    m_service->setAnswer(answer);
    SleepRecorder sleeps; // the scan finds no devices and would pause
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    QStringList shown;
    answers.handleDialogs([&shown](QDialog *d) {
        if (auto *update = qobject_cast<WindowUpdate *>(d)) {
            shown << update->windowTitle();
            update->reject();
        }
    });
    {
        LMX3 window;
        // The window lives until no modal is left, which covers the first scan and the check that
        // follows it.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QTEST(int(m_service->requests().size()), "requests");
    QFETCH(bool, dialog);
    QCOMPARE(shown, dialog ? QStringList{"Update Available"} : QStringList());
    // A start-up check raises no box: a newer release shows only the update dialog, and a fault
    // stays silent.
    QCOMPARE(answers.boxes.size(), 0);
}

// The start-up check's question comes up over nothing: after the first scan
// has ended and its boxes are closed, or at once when the user declined the
// scan.
void TestWidgetAbout::startUpCheckAfterTheFirstScan_data()
{
    // askToScan is the first flag of setWarnings. When on, its "Please Read" box is answered No,
    // which declines the scan.
    QTest::addColumn<bool>("askToScan"); // "warn/rescan", answered No
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QStringList>("boxes");

    const QString incompatible = QStringLiteral("Incompatible Devices");
    const QString question = QStringLiteral("Check for updates?");
    const QString none = QStringLiteral("No updates available");
    QTest::newRow("due") << false << 1 << QStringList{incompatible, question, none};
    QTest::newRow("due, scan declined")
        << true << 1 << QStringList{QStringLiteral("Please Read"), question, none};
    QTest::newRow("not due") << false << 0 << QStringList{incompatible};
}

void TestWidgetAbout::startUpCheckAfterTheFirstScan()
{
    QFETCH(bool, askToScan);
    QFETCH(int, frequency);
    QFETCH(QStringList, boxes);
    RigFixture rigs;
    // A second dock has its vendor ids changed and its volume removed. It is what raises the
    // "Incompatible Devices" box in the expected titles when the scan runs.
    RigXml otherVendor = evidenceDock("disk4").remove("volume");
    otherVendor.set("idVendor", "0x1234");
    otherVendor.child("dockRecord").set("usbVendorId", "0x1234");
    QVERIFY(rigs.load(evidenceDock("disk2") + otherVendor));
    // The third flag is on, so the update check asks its question first.
    AppSettings::setWarnings(askToScan, true, true, true);
    AppSettings::setAppCheckFrequency(frequency);
    m_service->setAnswer(same());
    StackWatch stack;
    ModalAnswerer answers;
    // The answers go in order. The first box gets No (Please Read) or Ok (Incompatible Devices);
    // the second, the check's question, gets Yes; any later box gets Ok.
    answers.answerBoxes({askToScan ? QMessageBox::No : QMessageBox::Ok, QMessageBox::Yes});
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    {
        LMX3 window;
        // The first scan takes time with the fixture's devices, so the wait runs up to 30 s for
        // all expected boxes to appear.
        QTRY_COMPARE_WITH_TIMEOUT(answers.boxes.size(), boxes.size(), 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(answers.titles(), boxes);
    QCOMPARE(int(m_service->requests().size()), frequency ? 1 : 0);
    // Nothing lay under the check's question when it came up: neither the scan's boxes nor a busy
    // dialog.
    if (frequency) QCOMPARE(stack.under.value(QStringLiteral("Check for updates?")), QStringList());
}

QTEST_MAIN(TestWidgetAbout)
#include "test_widget_about.moc"
