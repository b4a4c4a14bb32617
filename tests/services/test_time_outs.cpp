// A service that never answers, or a host that swallows connection attempts, must not hold an
// update check open: every call gives up after 10 s and reports it like any other failure,
// while a slow answer within the bound still counts. Nor may one that trickles its answer a
// byte at a time, each within 10 s: the whole exchange has a bound of its own. A service that
// falls silent, before or in the middle of its answer, is reported as not answering in time.
#include "AppUpdateSoap.h"
#include "CannedAnswers.h"
#include "FirmwareSoap.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"
#include "ServiceTransferLimit.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// A listening socket whose accept queue is full, so that the kernel drops further connection
// attempts, as a host behind a firewall that swallows them would.
class SwallowingHost {
public:
    SwallowingHost()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // A backlog of 0 queues one connection; the next attempts go unanswered.
        for (int i = 0; i < 2; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&address), length);
            m_fillers.push_back(filler);
        }
    }

    ~SwallowingHost()
    {
        for (int fd : m_fillers)
            ::close(fd);
        if (m_listener >= 0) ::close(m_listener);
    }

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};

// One client on a thread of its own, as the pages run them; how it ends comes back to this
// thread.
struct Check {
    QThread thread;
    QElapsedTimer clock;
    qint64 elapsedMs = -1;
    QString message; // empty when the call succeeded
};

template <typename Client, typename Done, typename Error>
void start(Check &check, Client *client, void (Client::*slot)(), Done done, Error error,
           QObject *receiver)
{
    client->moveToThread(&check.thread);
    QObject::connect(&check.thread, &QThread::finished, client, &QObject::deleteLater);
    QObject::connect(&check.thread, &QThread::started, client, slot);
    auto end = [&check](const QString &message) {
        check.elapsedMs = check.clock.elapsed();
        check.message = message;
        check.thread.quit();
    };
    QObject::connect(client, done, receiver, [end] { end(QString()); });
    QObject::connect(client, error, receiver, end);
    check.clock.start();
    check.thread.start();
}

class PreviewOfT8 : public FirmwareSoap {
public:
    void run() { getCurrentFirmwarePreview(QStringLiteral("T8"), 31, 5); }
};

void startPreview(Check &check, QObject *receiver)
{
    start(check, new PreviewOfT8, &PreviewOfT8::run, &FirmwareSoap::previewRetrieved,
          &FirmwareSoap::error, receiver);
}

void startAppCheck(Check &check, QObject *receiver)
{
    start(check, new AppUpdateSoap, &AppUpdateSoap::checkForUpdates, &AppUpdateSoap::finished,
          &AppUpdateSoap::error, receiver);
}

void pointAt(const QString &origin)
{
    ServiceEndpoints::setFirmware(origin + QStringLiteral("/services/soap.php"));
    ServiceEndpoints::setAppUpdate(origin + QStringLiteral("/downloads/app_check_update.php"));
}

} // namespace

class TestTimeOuts : public QObject {
    Q_OBJECT

private slots:
    void callsGiveUpAtTheirBounds();
};

// All calls run at once, so that the suite waits for the bounds only once. The endpoints and
// the transfer bound are the program's own settings, so each group of calls starts once the one
// before has made its request.
void TestTimeOuts::callsGiveUpAtTheirBounds()
{
    constexpr int transferSeconds = 4;
    ServiceDouble trickling;
    trickling.setManner(ServiceDouble::Manner::Trickle);
    trickling.setDelayMs(1000);
    trickling.setAnswer(ServiceDouble::soap(previewAnswer()));
    ServiceDouble silent;
    silent.setManner(ServiceDouble::Manner::Silent);
    ServiceDouble slow;
    slow.setDelayMs(3000);
    slow.setAnswer(ServiceDouble::soap(previewAnswer()));
    SwallowingHost swallowing;
    QVERIFY(swallowing.port() != 0);
    // Silent after the header, and in the middle of the body.
    ServiceDouble stalling;
    stalling.setManner(ServiceDouble::Manner::Stall);
    const QByteArray preview = ServiceDouble::soap(previewAnswer());
    const QByteArray app = ServiceDouble::soap(appAnswer(release("true", "a.dmg", "http://u")));

    Check checks[8];
    ServiceTransferLimit::setSeconds(transferSeconds);
    pointAt(trickling.url({}));
    startPreview(checks[5], this);
    QTRY_COMPARE_WITH_TIMEOUT(trickling.requests().size(), 1, 5000);
    ServiceTransferLimit::setSeconds(0);
    pointAt(silent.url({}));
    startPreview(checks[0], this);
    startAppCheck(checks[1], this);
    QTRY_COMPARE_WITH_TIMEOUT(silent.requests().size(), 2, 5000);
    pointAt(slow.url({}));
    startPreview(checks[2], this);
    QTRY_COMPARE_WITH_TIMEOUT(slow.requests().size(), 1, 5000);
    pointAt(stalling.url({}));
    stalling.setAnswer(preview.left(preview.size() / 2));
    startPreview(checks[6], this);
    QTRY_COMPARE_WITH_TIMEOUT(stalling.requests().size(), 1, 5000);
    stalling.setAnswer(app.left(app.indexOf("\r\n\r\n") + 4));
    startAppCheck(checks[7], this);
    QTRY_COMPARE_WITH_TIMEOUT(stalling.requests().size(), 2, 5000);
    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(swallowing.port()));
    startPreview(checks[3], this);
    startAppCheck(checks[4], this);

    for (Check &check : checks)
        QTRY_VERIFY_WITH_TIMEOUT(check.elapsedMs >= 0, 30000);
    for (Check &check : checks)
        QTRY_VERIFY_WITH_TIMEOUT(check.thread.isFinished(), 5000); // quit() arrives queued
    ServiceEndpoints::setFirmware({});
    ServiceEndpoints::setAppUpdate({});

    // A slow answer within the bound still counts.
    QCOMPARE(checks[2].message, QString());
    QVERIFY2(checks[2].elapsedMs >= 2500, qPrintable(QString::number(checks[2].elapsedMs)));
    for (int i : {0, 1, 3, 4, 6, 7}) {
        QVERIFY2(checks[i].elapsedMs >= 9500, qPrintable(QString::number(checks[i].elapsedMs)));
        QVERIFY2(checks[i].elapsedMs < 20000, qPrintable(QString::number(checks[i].elapsedMs)));
    }
    const QString late =
        QStringLiteral(": Tovra's servers did not answer in time. Please try again later.");
    QCOMPARE(checks[0].message, "getCurrentFirmwarePreview" + late);
    QCOMPARE(checks[1].message, "checkForUpdates" + late);
    QCOMPARE(checks[6].message, "getCurrentFirmwarePreview" + late);
    QCOMPARE(checks[7].message, "checkForUpdates" + late);
    const QString unreachable = QStringLiteral(
        "Could not reach Tovra servers. Make sure you are connected to the internet.");
    QCOMPARE(checks[3].message, unreachable);
    QCOMPARE(checks[4].message, unreachable);

    // Each byte came within the receive time-out; the transfer bound ended the call.
    QVERIFY2(checks[5].elapsedMs >= transferSeconds * 1000 - 500,
             qPrintable(QString::number(checks[5].elapsedMs)));
    QVERIFY2(checks[5].elapsedMs < 9000, qPrintable(QString::number(checks[5].elapsedMs)));
    QCOMPARE(checks[5].message, "getCurrentFirmwarePreview" + late);
}

QTEST_GUILESS_MAIN(TestTimeOuts)

#include "test_time_outs.moc"
