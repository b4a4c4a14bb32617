// The download program on its own, run as a child process against the service
// double on 127.0.0.1: what it leaves at the save path, its exit code and its
// one line of reason, for answers whole, missing, refused, stalled and cut,
// and for files with and without the MD5 digest they are expected to have.
#include <QtTest>

#include <QCryptographicHash>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "ServiceDouble.h"

namespace {

// Runs the download program as a child process against ServiceDouble servers on the loopback
// address. The program takes a URL, a save path and an optional MD5 digest. Each test shapes the
// server's answer and manner and starts the program through run with short connect and stall
// timeouts. The checks then cover the exit status and code, the empty standard output, the single
// reason line on standard error and the requests the server saw. They also check exactly which
// files remain in the temporary folder. Exit code 0 means success, 1 a failed download and 2 a
// wrong call.
const QString program = QStringLiteral(LMX_DOWNLOAD_MANAGER);

// The defaults stand for a run that never finished. run returns them untouched on its timeout, so
// any NormalExit check then fails.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// Rows that set one of these to 400 expect "400 ms" in the reason, so the program reads both
// variables.
QProcessEnvironment timeOuts(int connectMs, int stallMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LMX_DOWNLOAD_CONNECT_MS"), QString::number(connectMs));
    environment.insert(QStringLiteral("LMX_DOWNLOAD_STALL_MS"), QString::number(stallMs));
    return environment;
}

// Both timeouts default to 5 s, far above what a passing run needs.
Run run(const QStringList &arguments, const QProcessEnvironment &environment = timeOuts(5000, 5000))
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // After 30 s the child is killed and reaped, and the defaults are returned.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Every file in the folder, hidden ones too: a temporary file left behind shows.
QStringList filesIn(const QString &folder)
{
    // Sorted by name so the result compares directly with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestDownloadManager : public QObject {
    Q_OBJECT
private slots:
    void download_data();
    void download();
    void followsARedirect();
    void refusedConnection();
    void notAnHttpAddress();
    void wrongCall();
    void malformedDigest();
    void stoppedMidway();
};

void TestDownloadManager::download_data()
{
    QTest::addColumn<QByteArray>("answer");
    // The manner is a ServiceDouble::Manner stored as an int. oldFile puts "old" at the target
    // before the run.
    QTest::addColumn<int>("manner");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason"); // a part of the one line on standard error
    QTest::addColumn<QString>("md5");    // the third argument; none when empty

    // A binary body of 300000 bytes, not text, large enough to arrive in many reads.
    QByteArray binary;
    for (int i = 0; i < 300000; ++i)
        binary += char(i * 7);
    // The header promises 1000 body bytes, but only 10 follow.
    const QByteArray cut = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                           "Content-Length: 1000\r\n\r\n0123456789";
    const int answer = int(ServiceDouble::Manner::Answer);

    QTest::newRow("success") << ServiceDouble::http(binary, 200, "OK", "application/octet-stream")
                             << answer << false << 0 << "" << QString();
    QTest::newRow("success replaces an old file")
        << ServiceDouble::http("new", 200, "OK", "application/octet-stream") << answer << true << 0
        << "" << QString();
    QTest::newRow("empty file") << ServiceDouble::http("", 200, "OK", "application/octet-stream")
                                << answer << false << 0 << "" << QString();
    QTest::newRow("404") << ServiceDouble::http("<html>no</html>", 404, "Not Found", "text/html")
                         << answer << false << 1 << "Not Found" << QString();
    QTest::newRow("404 keeps the old file")
        << ServiceDouble::http("<html>no</html>", 404, "Not Found", "text/html") << answer << true
        << 1 << "Not Found" << QString();
    // A silent server takes the connection and sends nothing, so the 400 ms connect timeout set in
    // download names 400 ms in the reason.
    QTest::newRow("server never answers")
        << QByteArray() << int(ServiceDouble::Manner::Silent) << false << 1
        << "no answer from 127.0.0.1 within 400 ms" << QString();
    QTest::newRow("stalls midway")
        << cut << int(ServiceDouble::Manner::Stall) << true << 1
        << "the download stalled: nothing arrived for 400 ms" << QString();
    // The server sends the short answer and closes. The empty reason accepts any line, but the
    // exit is still 1 and the old file stays.
    QTest::newRow("closed midway") << cut << answer << true << 1 << "" << QString();

    // The digest of what arrived, in either case, against the one expected.
    const QByteArray digest = QCryptographicHash::hash(binary, QCryptographicHash::Md5).toHex();
    const QByteArray file = ServiceDouble::http(binary, 200, "OK", "application/octet-stream");
    QTest::newRow("digest matches") << file << answer << false << 0 << "" << QString(digest);
    QTest::newRow("digest in capitals matches")
        << file << answer << true << 0 << "" << QString(digest.toUpper());
    // Flipping the first hex digit gives a well-formed digest that cannot match.
    QByteArray other = digest;
    other[0] = other[0] == '0' ? '1' : '0';
    QTest::newRow("digest differs")
        << file << answer << false << 1
        << QStringLiteral("MD5 digest %1 is not the expected %2").arg(digest, other)
        << QString(other);
    QTest::newRow("digest differs beside an old file")
        << file << answer << true << 1 << "MD5" << QString(other);
    // This is the digest of empty input, in capitals. The empty body matches it, so the run
    // succeeds.
    QTest::newRow("digest of an empty file")
        << ServiceDouble::http("", 200, "OK", "application/octet-stream") << answer << false << 0
        << "" << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
}

void TestDownloadManager::download()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, manner);
    QFETCH(bool, oldFile);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QFETCH(QString, md5);

    ServiceDouble server;
    server.setAnswer(answer);
    server.setManner(ServiceDouble::Manner(manner));
    QTemporaryDir folder;
    // The space in the name is sent percent-encoded, and the request line must keep that encoding.
    const QString target = folder.filePath(QStringLiteral("Lumaris 3.1.dmg"));
    if (oldFile) QVERIFY(writeFile(target, "old"));

    QStringList arguments{server.url(QStringLiteral("/files/Lumaris%203.1.dmg")), target};
    if (!md5.isEmpty()) arguments << md5;
    // Only the timeout that the manner is meant to trip drops to 400 ms; the other stays at 5 s.
    const Run result =
        run(arguments, timeOuts(manner == int(ServiceDouble::Manner::Silent) ? 400 : 5000,
                                manner == int(ServiceDouble::Manner::Stall) ? 400 : 5000));
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, QByteArray());
    // Exactly one request is expected, so the program must not retry even after a failure.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(server.requests().at(0).startsWith("GET /files/Lumaris%203.1.dmg HTTP/1.1\r\n"));

    if (exitCode == 0) {
        QCOMPARE(result.err, QByteArray());
        // The saved file must equal the body: everything after the blank line that ends the
        // headers.
        const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
        QCOMPARE(readFile(target), body);
    } else {
        // One line, naming the program and the reason.
        QVERIFY2(result.err.startsWith("TovraDownloadManager: ") && result.err.endsWith('\n') &&
                     result.err.count('\n') == 1 && result.err.contains(reason.toUtf8()),
                 result.err.constData());
        // readFile yields "<no file>" for a missing file, as the empty folder listing below
        // agrees. So a failure with no old file leaves nothing at the target.
        QCOMPARE(readFile(target), oldFile ? QByteArray("old") : QByteArray("<no file>"));
    }
    // The target alone, and never a partial file beside it.
    QCOMPARE(filesIn(folder.path()),
             exitCode == 0 || oldFile ? QStringList{"Lumaris 3.1.dmg"} : QStringList());
}

// Download hosts hand files on to other hosts; the program follows.
void TestDownloadManager::followsARedirect()
{
    ServiceDouble files;
    files.setAnswer(ServiceDouble::http("installer", 200, "OK", "application/octet-stream"));
    ServiceDouble front;
    // The front server answers 302 pointing at the second server. Its own "moved" body must not
    // end up in the file.
    front.setAnswer(
        "HTTP/1.1 302 Found\r\nLocation: " + files.url(QStringLiteral("/mirror/a.dmg")).toUtf8() +
        "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("a.dmg"));
    const Run result = run({front.url(QStringLiteral("/a.dmg")), target});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(target), QByteArray("installer"));
    // A single request at the mirror path shows that the Location header was followed once.
    QCOMPARE(files.requests().size(), 1);
    QVERIFY(files.requests().at(0).startsWith("GET /mirror/a.dmg "));
}

void TestDownloadManager::refusedConnection()
{
    // Listening and then closing leaves a local port with nothing behind it, so the connection is
    // refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QTemporaryDir folder;
    const Run result = run({QStringLiteral("http://127.0.0.1:%1/a.dmg").arg(port),
                            folder.filePath(QStringLiteral("a.dmg"))});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("refused"), result.err.constData());
    QCOMPARE(filesIn(folder.path()), QStringList());
}

// The address comes from the update service: nothing but http and https is
// fetched, so a local file is never copied out.
void TestDownloadManager::notAnHttpAddress()
{
    QTemporaryDir folder;
    const QString secret = folder.filePath(QStringLiteral("secret"));
    QVERIFY(writeFile(secret, "secret"));
    const QString target = folder.filePath(QStringLiteral("copy"));
    // The addresses are a file URL, another scheme, an http URL with no host and text that is no
    // URL at all. Each fails with exit 1 and creates no target.
    for (const QString &address :
         {QUrl::fromLocalFile(secret).toString(), QStringLiteral("ftp://127.0.0.1/a"),
          QStringLiteral("http://"), QStringLiteral("no address")}) {
        const Run result = run({address, target});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("not an http or https address"), result.err.constData());
        QVERIFY(!QFile::exists(target));
    }
}

void TestDownloadManager::wrongCall()
{
    // Zero, one and four arguments all print the usage line and exit with 2. Only two or three
    // arguments are accepted.
    for (const QStringList &arguments :
         {QStringList(), QStringList{"http://127.0.0.1/a"}, QStringList{"a", "b", "c", "d"}}) {
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.startsWith("TovraDownloadManager: usage:"));
    }
}

// A digest that is not 32 hex digits cannot be checked: the program fails
// before it asks for anything, and the old file stays.
void TestDownloadManager::malformedDigest()
{
    ServiceDouble server;
    server.setAnswer(ServiceDouble::http("new", 200, "OK", "application/octet-stream"));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("a.dmg"));
    QVERIFY(writeFile(target, "old"));
    const QString digest = QStringLiteral("22af645d1859cb5ca6da0c484f1f37ea"); // of "new"
    // Each digest is close to valid: empty but present, with a leading space, with a trailing
    // newline, 31 and 33 digits, a non-hex first digit, and the same bytes in base64. The program
    // trims nothing, unlike downloadArguments, which trims before passing the digest on.
    for (const QString &md5 :
         {QString(), QStringLiteral(" ") + digest, digest + QStringLiteral("\n"), digest.left(31),
          digest + QStringLiteral("0"), QStringLiteral("g") + digest.mid(1),
          QString::fromLatin1(QByteArray::fromHex(digest.toLatin1()).toBase64())}) {
        const Run result = run({server.url(QStringLiteral("/a.dmg")), target, md5});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("not 32 hex digits"), result.err.constData());
    }
    // No request at all was made, so the digest is judged before connecting.
    QCOMPARE(server.requests().size(), 0);
    QCOMPARE(filesIn(folder.path()), QStringList{"a.dmg"});
    QCOMPARE(readFile(target), QByteArray("old"));
    // The same digest, well formed, lets the download through and replaces the old file.
    QCOMPARE(run({server.url(QStringLiteral("/a.dmg")), target, digest}).exitCode, 0);
    QCOMPARE(readFile(target), QByteArray("new"));
}

// Asked to stop (the update dialog closes while it runs), the program ends as
// a failure: no partial file is left and the old file at the target stays.
void TestDownloadManager::stoppedMidway()
{
    ServiceDouble server;
    // Stall sends the start of the answer and then holds, so the program is still receiving when
    // it is stopped.
    server.setManner(ServiceDouble::Manner::Stall);
    server.setAnswer("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("a.dmg"));
    QVERIFY(writeFile(target, "old"));

    QProcess process;
    process.start(program, {server.url(QStringLiteral("/a.dmg")), target});
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 10000);
    QTest::qWait(200); // the held answer's first bytes on their way
    // terminate asks the process to end. A normal exit with code 1 shows the program handles the
    // request, reports "stopped" and cleans up.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("stopped"));
    // Only the old target remains; no partial file is left beside it.
    QCOMPARE(filesIn(folder.path()), QStringList{"a.dmg"});
    QCOMPARE(readFile(target), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestDownloadManager)
#include "test_download_manager.moc"
