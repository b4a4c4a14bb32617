// The stand-in for the maker's services as the demo runs it: a program of its own on 127.0.0.1,
// reached by the real clients through the environment, answering from an answer file.
#include "AppUpdateSoap.h"
#include "FileBytes.h"
#include "FirmwareSoap.h"
#include "ServiceEndpoints.h"
#include "ServiceStandInProcess.h"
#include "StandInTool.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The answer file, beside a file manual.pdf that it may serve.
QString writeAnswers(const QTemporaryDir &dir, const QByteArray &services)
{
    // Writes manual.pdf with fixed bytes and the answer file wrapped in <services>. If either
    // write fails it returns an empty path.
    const QString path = dir.filePath(QStringLiteral("answers.xml"));
    const bool written = writeFile(dir.filePath(QStringLiteral("manual.pdf")), "%PDF-1.4 manual") &&
                         writeFile(path, "<services>\n" + services + "\n</services>\n");
    return written ? path : QString();
}

// Holds a preview for product 54, a preview of size -5 for 60, a fault with a code of the
// service's own for 53, and a SOAP-ENV:Server fault for 52. Each "$(origin)" is served as the
// address the program listens on, and the XML entities are decoded.
const QByteArray answers =
    "<firmware>"
    "<preview productId='54' filename='FB4_f_12_0005.bin' description='a &amp; b' date='7'"
    " size='786432'>&lt;b&gt;Fixes&lt;/b&gt; at $(origin)/notes</preview>"
    "<preview productId='60' filename='x_10_0001' size='-5'/>"
    "<fault productId='53' code='ns:NotPublished'>Nothing for &lt;53&gt; yet.</fault>"
    "<fault productId='52' code='SOAP-ENV:Server'>Database down</fault>"
    "</firmware>"
    "<appUpdate versionIndex='12'>"
    "<currentApp available='1' fileName='L.pkg' fileSize='10' versionString='3.1.0.0'"
    " versionIndex='13' url='$(origin)/downloads/L.pkg'>Log</currentApp>"
    "<currentUserManual available='true' fileName='M.pdf' url='$(origin)/downloads/M.pdf'/>"
    "</appUpdate>"
    "<file path='/downloads/L.pkg'>0123456789</file>"
    "<file path='/downloads/M.pdf' source='manual.pdf' contentType='application/pdf'/>";

// One preview call's result: the record the client holds and the first error text, which is empty
// when there was none.
struct Outcome {
    FirmwarePreview preview;
    QString error;
};

// Makes a fresh client for each call. The spy is read straight after the call, so the preview has
// already finished or failed by then.
Outcome previewOf(int productId)
{
    FirmwareSoap client;
    QSignalSpy failed(&client, &FirmwareSoap::error);
    client.getCurrentFirmwarePreview(QStringLiteral("Dock"), productId, 16,
                                     QStringLiteral("f.12.0004"));
    return {client.preview(), failed.isEmpty() ? QString() : failed.at(0).at(0).toString()};
}

} // namespace

class TestServiceStandIn : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void firmwareAnswers();
    void appUpdateAndDownloads();
    void demoAnswers();
    void answerFileFaults_data();
    void answerFileFaults();
    void wrongCalls_data();
    void wrongCalls();
};

void TestServiceStandIn::cleanup()
{
    // Undoes the endpoint variables after each test, so a later test does not reach a program that
    // has already ended.
    qunsetenv(ServiceEndpoints::firmwareVariable);
    qunsetenv(ServiceEndpoints::appUpdateVariable);
}

void TestServiceStandIn::firmwareAnswers()
{
    QTemporaryDir dir;
    // Starts the program on the written answer file, and pointClientsHere sends the clients in
    // this process to it.
    StandIn standIn(writeAnswers(dir, answers));
    QVERIFY(standIn.origin().startsWith(QLatin1String("http://127.0.0.1:")));
    standIn.pointClientsHere();

    const Outcome known = previewOf(54);
    QCOMPARE(known.error, QString());
    // The file name "FB4_f_12_0005.bin" gives the version "f.12.0005".
    QCOMPARE(known.preview.version, QStringLiteral("f.12.0005"));
    QCOMPARE(known.preview.description, QStringLiteral("a & b"));
    QCOMPARE(known.preview.size, 786432);
    QCOMPARE(known.preview.date, 7);
    // The entities decode to tags, and "$(origin)" is replaced by the program's own address.
    QCOMPARE(known.preview.changeLog, "<b>Fixes</b> at " + standIn.origin() + "/notes");

    // An unknown product (99) and a product with a negative size (60) give the same text for no
    // firmware. A fault with the service's own code shows its decoded text, and a Server fault
    // adds the method name and (2).
    QCOMPARE(previewOf(99).error, QStringLiteral("Could not find find firmware for this device."));
    QCOMPARE(previewOf(60).error, QStringLiteral("Could not find find firmware for this device."));
    QCOMPARE(previewOf(53).error, QStringLiteral("Nothing for <53> yet."));
    QCOMPARE(previewOf(52).error, QStringLiteral("getCurrentFirmwarePreview: Database down (2)"));
}

void TestServiceStandIn::appUpdateAndDownloads()
{
    QTemporaryDir dir;
    StandIn standIn(writeAnswers(dir, answers));
    standIn.pointClientsHere();

    AppUpdateSoap client;
    QSignalSpy finished(&client, &AppUpdateSoap::finished);
    client.checkForUpdates();
    QCOMPARE(finished.count(), 1);
    const app::AppUpdateInfo info = client.updateInfo();
    QCOMPARE(info.versionIndex, 12);
    QVERIFY(info.currentApp.available);
    QCOMPARE(info.currentApp.versionIndex, 13);
    QCOMPARE(info.currentApp.fileSize, 10);
    QCOMPARE(info.currentApp.changeLog, std::string("Log"));
    const QString installer = QString::fromStdString(info.currentApp.url);
    QCOMPARE(installer, standIn.origin() + "/downloads/L.pkg");
    QVERIFY(info.currentUserManual.available);

    QNetworkAccessManager network;
    struct Case {
        QString url;
        int status;
        QByteArray bytes;
    };
    // Three downloads: the installer's bytes held inside the answer file, the manual read from
    // manual.pdf through source=, and an unknown path, which answers 404 with "Not found\n".
    for (const Case &c :
         {Case{installer, 200, "0123456789"},
          Case{QString::fromStdString(info.currentUserManual.url), 200, "%PDF-1.4 manual"},
          Case{standIn.origin() + "/downloads/none.pkg", 404, "Not found\n"}}) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(c.url)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        QCOMPARE(reply->readAll(), c.bytes);
        delete reply;
    }
}

// The answers scripts/run-demo serves: newer firmware for the demo's two forensic docks, an
// application release whose files are there as announced.
void TestServiceStandIn::demoAnswers()
{
    // The answer file that scripts/run-demo uses, read from the source tree.
    StandIn standIn(QStringLiteral(LMX_SOURCE_DIR "/rigs/demo-services.xml"));
    QVERIFY(!standIn.origin().isEmpty());
    standIn.pointClientsHere();
    QCOMPARE(previewOf(54).preview.version, QStringLiteral("f.12.0005"));
    QCOMPARE(previewOf(55).preview.version, QStringLiteral("d.21.0005"));
    QVERIFY(!previewOf(54).preview.changeLog.isEmpty());

    AppUpdateSoap client;
    QSignalSpy finished(&client, &AppUpdateSoap::finished);
    client.checkForUpdates();
    QCOMPARE(finished.count(), 1);
    const app::AppUpdateInfo info = client.updateInfo();
    // The announced release must be newer than the running version index.
    QVERIFY(info.currentApp.versionIndex > info.versionIndex);
    QNetworkAccessManager network;
    for (const app::ReleaseDetails &release : {info.currentApp, info.currentUserManual}) {
        QVERIFY(release.available);
        QNetworkReply *reply =
            network.get(QNetworkRequest(QUrl(QString::fromStdString(release.url))));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        const QByteArray bytes = reply->readAll();
        delete reply;
        // Each announced file must download with exactly the size and MD5 the update check gave
        // for it.
        QCOMPARE(bytes.size(), release.fileSize);
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
                 QByteArray::fromStdString(release.fileMd5Hash));
    }
}

void TestServiceStandIn::answerFileFaults_data()
{
    QTest::addColumn<QByteArray>("services");
    // An empty message, as in the "not XML" row, always matches the end, so that row checks only
    // the exit code and the prefix.
    QTest::addColumn<QString>("message"); // after "<file>:<line>: "

    QTest::newRow("unknown element") << QByteArray("<firmwares/>")
                                     << "<services> holds <firmware>, <appUpdate> and <file>, "
                                        "not <firmwares>";
    QTest::newRow("misspelt attribute")
        << QByteArray("<firmware><preview productId='1' sise='2'/></firmware>")
        << "<preview> has no attribute sise";
    QTest::newRow("no product id")
        << QByteArray("<firmware><preview size='2'/></firmware>") << "<preview> needs a productId";
    QTest::newRow("size beyond 32 bits")
        << QByteArray("<firmware><preview productId='1' size='4294967296'/></firmware>")
        << "size is not a 32-bit number: 4294967296";
    QTest::newRow("two answers for a product")
        << QByteArray("<firmware><preview productId='1'/>\n<fault productId='1' code='x'/>"
                      "</firmware>")
        << "product 1 has two answers";
    QTest::newRow("fault without code")
        << QByteArray("<appUpdate><fault>down</fault></appUpdate>") << "a <fault> needs a code";
    QTest::newRow("not a boolean")
        << QByteArray("<appUpdate><currentApp available='yes'/></appUpdate>")
        << "available is true, false, 1 or 0, not yes";
    QTest::newRow("missing source")
        << QByteArray("<file path='/a' source='nowhere.bin'/>") << "cannot be read";
    QTest::newRow("not XML") << QByteArray("<file path='/a'>") << "";
}

void TestServiceStandIn::answerFileFaults()
{
    QFETCH(QByteArray, services);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeAnswers(dir, services);
    // The program reads the answer file before it listens. A fault in the file ends it with exit
    // code 1, nothing on standard output, and standard error starting with the program name and
    // the file's path.
    const ToolRun run = RunTool(QStringLiteral("services-standin"), {path}, {}, {});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("services-standin: " + path + ':'), qPrintable(run.err));
    QVERIFY2(run.err.trimmed().endsWith(message), qPrintable(run.err));
}

void TestServiceStandIn::wrongCalls_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no answer file") << QStringList();
    QTest::newRow("two answer files") << QStringList{"a.xml", "b.xml"};
    QTest::newRow("port without a number") << QStringList{"a.xml", "--port"};
    QTest::newRow("port not a number") << QStringList{"a.xml", "--port", "http"};
    QTest::newRow("port beyond 16 bits") << QStringList{"a.xml", "--port", "70000"};
}

// A wrong call is told how to call, and never listens.
void TestServiceStandIn::wrongCalls()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = RunTool(QStringLiteral("services-standin"), arguments, {}, {});
    // Every wrong call gets exit code 2 and the same usage line, whether an argument is missing,
    // extra, not a number or too large for a port.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("usage: services-standin ANSWERS [--port N]\n"));
}

QTEST_GUILESS_MAIN(TestServiceStandIn)

#include "test_service_stand_in.moc"
