// AppUpdateSoap against the service double: when a check counts as answered, and the texts of
// the checks that fail.
#include "AppUpdateSoap.h"
#include "CannedAnswers.h"
#include "QueuedSpy.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// The path the service double answers on. init points the application-update endpoint at it, so
// each check in this class reaches the double.
const QString appUpdatePath = QStringLiteral("/downloads/app_check_update.php");

// True only when every field holds its default: not available, empty texts, and zero numbers. The
// tests use it to show that a client keeps no partial release after a failed check or after
// clearUpdateInfo.
bool cleared(const app::ReleaseDetails &r)
{
    return !r.available && r.fileName.empty() && r.fileSize == 0 && r.fileType.empty() &&
           r.fileMd5Hash.empty() && r.description.empty() && r.versionString.empty() &&
           r.versionIndex == 0 && r.url.empty() && r.uploadTimestamp == 0 && r.changeLog.empty();
}

// The whole answer counts as cleared only when the top-level versionIndex is zero and both the
// application release and the user-manual release are cleared.
bool cleared(const app::AppUpdateInfo &info)
{
    return info.versionIndex == 0 && cleared(info.currentApp) && cleared(info.currentUserManual);
}

} // namespace

class TestAppUpdateSoap : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkStartedByTheThread();
    void successNeedsAvailableAndUrl_data();
    void successNeedsAvailableAndUrl();
    void errorText_data();
    void errorText();

private:
    // A fresh double is made for each test function in init and deleted in cleanup, so one test's
    // answer never reaches the next.
    ServiceDouble *m_service = nullptr;
};

void TestAppUpdateSoap::init()
{
    m_service = new ServiceDouble;
    ServiceEndpoints::setAppUpdate(m_service->url(appUpdatePath));
}

void TestAppUpdateSoap::cleanup()
{
    // Empties the setting before the double goes away. An empty setting hands the choice of
    // address back to the environment or the built-in host.
    ServiceEndpoints::setAppUpdate({});
    delete m_service;
}

// As the About page runs it: the thread's started() runs the check.
void TestAppUpdateSoap::checkStartedByTheThread()
{
    // A newly made client starts with nothing filled in.
    QVERIFY(cleared(AppUpdateSoap().updateInfo()));
    m_service->setAnswer(ServiceDouble::soap(
        appAnswer(release("true", "Lumaris-3.1.dmg", "http://updates.example.com/l.dmg"), manual)));
    QThread thread;
    auto *client = new AppUpdateSoap;
    // The client has no parent and now lives on the worker thread. started() runs checkForUpdates
    // there, and finished ends the thread's event loop.
    client->moveToThread(&thread);
    QueuedSpy finished(client, &AppUpdateSoap::finished);
    QueuedSpy failed(client, &AppUpdateSoap::error);
    connect(&thread, &QThread::started, client, &AppUpdateSoap::checkForUpdates);
    connect(client, &AppUpdateSoap::finished, &thread, &QThread::quit);
    thread.start();
    QVERIFY(finished.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 5000); // quit() arrives queued
    QCOMPARE(failed.count(), 0);

    // The fields not passed to release() are checked against the values the canned answer supplies
    // for them.
    const app::AppUpdateInfo info = client->updateInfo();
    QCOMPARE(info.versionIndex, 12);
    const app::ReleaseDetails &current = info.currentApp;
    QVERIFY(current.available);
    QCOMPARE(current.fileName, std::string("Lumaris-3.1.dmg"));
    QCOMPARE(current.fileSize, 1048576);
    QCOMPARE(current.fileType, std::string("dmg"));
    QCOMPARE(current.fileMd5Hash, std::string("0123456789abcdef0123456789abcdef"));
    QCOMPARE(current.description, std::string("Release"));
    QCOMPARE(current.versionString, std::string("3.1.0.0"));
    QCOMPARE(current.versionIndex, 14);
    QCOMPARE(current.url, std::string("http://updates.example.com/l.dmg"));
    QCOMPARE(current.uploadTimestamp, 1700000000);
    QCOMPARE(current.changeLog, std::string("More"));
    QCOMPARE(info.currentUserManual.fileName, std::string("manual.pdf"));

    // Clearing brings the client back to the same empty state it had when it was made.
    client->clearUpdateInfo();
    QVERIFY(cleared(client->updateInfo()));
    // The test owns the parentless client and deletes it only after the thread has finished.
    delete client;
}

// A check succeeds only when available reads "true" or "1" and the url is not empty. Either one
// alone leaves the check failed.
void TestAppUpdateSoap::successNeedsAvailableAndUrl_data()
{
    QTest::addColumn<QByteArray>("available");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<bool>("success");

    QTest::newRow("available with url")
        << QByteArray("true") << QByteArray("http://u/a.dmg") << true;
    QTest::newRow("available 1 with url")
        << QByteArray("1") << QByteArray("http://u/a.dmg") << true;
    QTest::newRow("available without url") << QByteArray("true") << QByteArray("") << false;
    QTest::newRow("url but not available")
        << QByteArray("false") << QByteArray("http://u/a.dmg") << false;
}

void TestAppUpdateSoap::successNeedsAvailableAndUrl()
{
    QFETCH(QByteArray, available);
    QFETCH(QByteArray, url);
    QFETCH(bool, success);
    // No user manual in the answer: it does not decide the outcome.
    m_service->setAnswer(ServiceDouble::soap(appAnswer(release(available, "a.dmg", url))));
    AppUpdateSoap client;
    QSignalSpy finished(&client, &AppUpdateSoap::finished);
    QSignalSpy failed(&client, &AppUpdateSoap::error);
    // The spies are read straight after this call without waiting, so the check has already
    // finished or failed by the time checkForUpdates returns.
    client.checkForUpdates();

    QCOMPARE(finished.count(), success ? 1 : 0);
    QCOMPARE(failed.count(), success ? 0 : 1);
    if (success) {
        // With no user manual in the answer, a successful check still leaves the manual's release
        // cleared.
        QCOMPARE(client.updateInfo().currentApp.url, url.toStdString());
        QVERIFY(cleared(client.updateInfo().currentUserManual));
    } else {
        // Every case that fails here gives the same short text, and the client keeps no part of
        // the answer.
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Update check failed."));
        QVERIFY(cleared(client.updateInfo()));
    }
}

void TestAppUpdateSoap::errorText_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message"); // a leading "~" asks only for the start and the end

    // An answer whose wrapper element has another name fails with a text that starts with the
    // method name and ends with " (3)". The middle of the text is not pinned.
    QTest::newRow("wrapper of another name")
        << ServiceDouble::soap(appAnswer(release("true", "a", "http://u"), {}, "ns1:Other"))
        << "~checkForUpdates: | (3)";
    // A SOAP-ENV:Server fault is shown as the method name, the faultstring and the code in
    // parentheses. A fault with a code of the service's own is shown as its faultstring alone.
    QTest::newRow("Server fault") << ServiceDouble::soap(
                                         ServiceDouble::fault("SOAP-ENV:Server", "Database down"))
                                  << "checkForUpdates: Database down (2)";
    QTest::newRow("fault of the service's own")
        << ServiceDouble::soap(ServiceDouble::fault("ns1:Retired", "This version is retired"))
        << "This version is retired";
    // An HTTP error whose body is not SOAP is reported by its status number.
    QTest::newRow("HTTP 500 without SOAP")
        << ServiceDouble::http("<html>oops</html>", 500, "Internal Server Error", "text/html")
        << "checkForUpdates: SOAP error #500";
    // The answer is cut just before the SOAP body, so the header has arrived but the body never
    // does. This gives the text about a closed connection.
    const QByteArray whole = ServiceDouble::soap(appAnswer(release("true", "a", "http://u")));
    QTest::newRow("closed in the body")
        << whole.left(whole.indexOf("<SOAP-ENV:Body>"))
        << "checkForUpdates: The connection to Tovra's servers closed before the whole answer "
           "arrived. Please try again later.";
}

void TestAppUpdateSoap::errorText()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    m_service->setAnswer(answer);
    AppUpdateSoap client;
    QSignalSpy finished(&client, &AppUpdateSoap::finished);
    QSignalSpy failed(&client, &AppUpdateSoap::error);
    client.checkForUpdates();

    QCOMPARE(finished.count(), 0);
    QCOMPARE(failed.count(), 1);
    const QString text = failed.at(0).at(0).toString();
    // The text after "~" is split at "|". The first part must open the message and the second must
    // close it.
    if (message.startsWith(QLatin1Char('~'))) {
        const QStringList ends = message.mid(1).split(QLatin1Char('|'));
        QVERIFY2(text.startsWith(ends.at(0)) && text.endsWith(ends.at(1)), qPrintable(text));
    } else {
        QCOMPARE(text, message);
    }
}

QTEST_GUILESS_MAIN(TestAppUpdateSoap)

#include "test_app_update_soap.moc"
