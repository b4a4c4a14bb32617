// FirmwareSoap against the service double: what reaches the Firmware page, as records and
// texts, for answers, empty answers and failures.
#include "CannedAnswers.h"
#include "FirmwareSoap.h"
#include "QueuedSpy.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"
#include "SoapWire.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

namespace {

// The path the firmware client posts to. init points the firmware endpoint at the double on this
// path.
const QString firmwarePath = QStringLiteral("/services/soap.php");

// A preview answer with the given description and file name and a size of 100. A positive size
// makes it count as found firmware, whereas sizes of 0 and -5 in errorText_data give the text for
// no firmware.
QByteArray previewOf(const QByteArray &filename, const QByteArray &description)
{
    return ServiceDouble::soap(previewAnswer("<description>" + description +
                                             "</description>"
                                             "<filename>" +
                                             filename +
                                             "</filename>"
                                             "<size>100</size>"));
}

// A full GetCurrentFirmware answer in which the test chooses the file name, the data and the USB
// vendor id. An empty data value is the failing case in fullFirmwareWithoutData.
QByteArray fullFirmwareAnswer(const QByteArray &filename, const QByteArray &data,
                              const QByteArray &usbVendorId)
{
    return ServiceDouble::soap("<ns:GetCurrentFirmwareResponse><response>"
                               "<description>Full</description><filename>" +
                               filename +
                               "</filename><date>9</date>"
                               "<hash>abc123</hash><data>" +
                               data +
                               "</data><size>4</size>"
                               "<config><manufacturer>Tovra</manufacturer><usbVendorId>" +
                               usbVendorId +
                               "</usbVendorId>"
                               "</config></response></ns:GetCurrentFirmwareResponse>");
}

} // namespace

class TestFirmwareSoap : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void previewFromTheServicesThread();
    void previewVersion_data();
    void previewVersion();
    void errorText_data();
    void errorText();
    void unreachableService();
    void fullFirmware_data();
    void fullFirmware();
    void fullFirmwareWithoutData();

private:
    // A double is made per test function in init, and cleanup deletes it after emptying the
    // endpoint setting.
    ServiceDouble *m_service = nullptr;
};

void TestFirmwareSoap::init()
{
    m_service = new ServiceDouble;
    ServiceEndpoints::setFirmware(m_service->url(firmwarePath));
}

void TestFirmwareSoap::cleanup()
{
    ServiceEndpoints::setFirmware({});
    delete m_service;
}

// As the Firmware page runs it: a thread of its own, the slot queued by name with four
// arguments, the signal back on this thread.
void TestFirmwareSoap::previewFromTheServicesThread()
{
    // The page calls these slots by name, so a change to any of the four signatures would only
    // show at run time. Each one is looked up here in the meta-object, both with and without the
    // trailing version argument.
    const QMetaObject *meta = FirmwareSoap().metaObject();
    for (const char *slot :
         {"getCurrentFirmwarePreview(QString,int,int,QString)",
          "getCurrentFirmwarePreview(QString,int,int)",
          "getCurrentFirmware(QString,int,int,QString)", "getCurrentFirmware(QString,int,int)"})
        QVERIFY2(meta->indexOfSlot(slot) >= 0, slot);

    m_service->setAnswer(ServiceDouble::soap(previewAnswer()));
    QThread thread;
    auto *client = new FirmwareSoap;
    client->moveToThread(&thread);
    QueuedSpy retrieved(client, &FirmwareSoap::previewRetrieved);
    QueuedSpy failed(client, &FirmwareSoap::error);
    connect(client, &FirmwareSoap::previewRetrieved, &thread, &QThread::quit);
    thread.start();
    // A queued invokeMethod returns true once the slot has been found and the call has been
    // posted. The call itself then runs on the worker thread.
    QVERIFY(QMetaObject::invokeMethod(client, "getCurrentFirmwarePreview", Qt::QueuedConnection,
                                      Q_ARG(QString, "T8"), Q_ARG(int, 31), Q_ARG(int, 5),
                                      Q_ARG(QString, "f.10.0002")));
    QVERIFY(retrieved.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 5000); // quit() arrives queued
    QCOMPARE(failed.count(), 0);

    // These values come from previewAnswer()'s defaults in the canned answers. The version is the
    // one found in the file name, not the "f.10.0002" that was passed in.
    const FirmwarePreview preview = client->preview();
    QCOMPARE(preview.description, QStringLiteral("Dock firmware"));
    QCOMPARE(preview.version, QStringLiteral("f.10.0003"));
    QCOMPARE(preview.size, 524288);
    QCOMPARE(preview.date, 20240101);
    QCOMPARE(preview.changeLog, QStringLiteral("Fixes"));
    delete client;
}

// From the rows: underscores or dots become dots, the file name is searched before the
// description, and the leftmost match wins. For example, "rel2_05_0002" gives "l2.05.0002". One or
// three digits where two or four are needed gives an empty version, and letter case is kept.
void TestFirmwareSoap::previewVersion_data()
{
    QTest::addColumn<QByteArray>("filename");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("version");

    QTest::newRow("underscores in the file name")
        << QByteArray("x_10_0003") << QByteArray("") << "x.10.0003";
    QTest::newRow("dots and two leading digits")
        << QByteArray("fw-12.34.5678.bin") << QByteArray("") << "12.34.5678";
    QTest::newRow("file name before description")
        << QByteArray("a_11_1111") << QByteArray("b_22_2222") << "a.11.1111";
    QTest::newRow("leftmost match in the description")
        << QByteArray("firmware.bin") << QByteArray("rel2_05_0002 beta") << "l2.05.0002";
    QTest::newRow("too few digits") << QByteArray("f_1_0003") << QByteArray("F_10_003") << "";
    QTest::newRow("case kept, UTF-8 description")
        << QByteArray("none") << QByteArray("\xc3\xa9 Q_10_0001") << "Q.10.0001";
}

void TestFirmwareSoap::previewVersion()
{
    QFETCH(QByteArray, filename);
    QFETCH(QByteArray, description);
    m_service->setAnswer(previewOf(filename, description));
    FirmwareSoap client;
    QSignalSpy retrieved(&client, &FirmwareSoap::previewRetrieved);
    client.getCurrentFirmwarePreview("T8", 31, 5);

    QCOMPARE(retrieved.count(), 1);
    QTEST(client.preview().version, "version");
    // The description is shown as its UTF-8 bytes decode, so the "é" in the last row comes through
    // whole.
    QCOMPARE(client.preview().description, QString::fromUtf8(description));
}

void TestFirmwareSoap::errorText_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");

    const QString noFirmware = QStringLiteral("Could not find find firmware for this device.");
    // A size of zero or below means no firmware, even when the rest of the preview is filled in.
    // Both rows expect the same text.
    for (const char *size : {"0", "-5"})
        QTest::newRow(qPrintable(QStringLiteral("size %1").arg(size)))
            << ServiceDouble::soap(previewAnswer(
                   "<description>Full text</description><filename>f_10_0003</filename>"
                   "<date>4</date><size>" +
                   QByteArray(size) + "</size><changeLog>Log</changeLog>"))
            << noFirmware;
    // A SOAP-ENV:Server fault shows the method name, the faultstring and (2). The SOAP-ENV:Client
    // row below shows (1) in the same place.
    QTest::newRow("Server fault") << ServiceDouble::soap(
                                         ServiceDouble::fault("SOAP-ENV:Server", "Database down"))
                                  << "getCurrentFirmwarePreview: Database down (2)";
    QTest::newRow("fault of the service's own")
        << ServiceDouble::soap(ServiceDouble::fault("ns:NoSuchProduct", "Unknown product \xc3\xa9"))
        << QString::fromUtf8("Unknown product \xc3\xa9");
    // The faultstring is shown as it stands. "%1" and "%3" are not replaced with anything.
    QTest::newRow("percent signs kept")
        << ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:Client", "50% of %1 %3"))
        << "getCurrentFirmwarePreview: 50% of %1 %3 (1)";
    // An empty faultstring is no text to show.
    QTest::newRow("empty fault of the service's own")
        << ServiceDouble::soap(ServiceDouble::fault("ns:NoSuchProduct", ""))
        << "getCurrentFirmwarePreview: SOAP error #12";
    // Without text, a fault falls back to the numbered "SOAP error #" form, which carries only the
    // code.
    QTest::newRow("empty Server fault")
        << ServiceDouble::soap("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                               "<faultstring/></SOAP-ENV:Fault>")
        << "getCurrentFirmwarePreview: SOAP error #2";
    // A size typed as a string cannot be read into the record. The call fails with a numbered SOAP
    // error instead of a fault text.
    QTest::newRow("no fault text")
        << ServiceDouble::soap(previewAnswer("<size xsi:type=\"xsd:string\">5</size>"))
        << "getCurrentFirmwarePreview: SOAP error #4";
    // A description of lmxSoapMaxAnswerBytes bytes on its own already pushes the whole answer past
    // that bound, which gives error number -1.
    QTest::newRow("answer over the size bound")
        << ServiceDouble::soap(previewAnswer("<description>" +
                                             QByteArray(int(lmxSoapMaxAnswerBytes), 'A') +
                                             "</description>"
                                             "<size>1</size>"))
        << "getCurrentFirmwarePreview: SOAP error #-1";
    // An HTTP error status that comes with a plain-text body is reported by its status line and
    // code.
    QTest::newRow("HTTP 404") << ServiceDouble::http("gone", 404, "Not Found", "text/plain")
                              << "getCurrentFirmwarePreview: HTTP/1.1 404 Not Found (404)";

    // The service closes the connection before its whole answer has come: the runtime's own
    // report (the status line, or -1) would say nothing a user understands.
    const QByteArray whole = ServiceDouble::soap(previewAnswer());
    // The offset just past the blank line that ends the headers. The 4 skips the "\r\n\r\n"
    // itself.
    const int header = whole.indexOf("\r\n\r\n") + 4;
    const QString closed = QStringLiteral(
        "getCurrentFirmwarePreview: The connection to Tovra's servers closed before the whole "
        "answer arrived. Please try again later.");
    // Each row below ends the answer at a different point: before any byte, inside the status
    // line, after the headers, with an empty body, or halfway through the body. All of them show
    // the same text.
    QTest::newRow("closed without an answer") << QByteArray() << closed;
    QTest::newRow("closed in the status line") << whole.left(10) << closed;
    QTest::newRow("closed after the header") << whole.left(header) << closed;
    QTest::newRow("empty body") << ServiceDouble::http({}) << closed;
    QTest::newRow("closed in the body") << whole.left((header + whole.size()) / 2) << closed;
    // With no Content-Length and "Connection: close", the end of the connection marks the end of
    // the body. A body cut after 200 bytes must still read as a connection closed too early.
    QTest::newRow("closed in a body of no stated length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n") +
               whole.mid(header, 200)
        << closed;
}

void TestFirmwareSoap::errorText()
{
    QFETCH(QByteArray, answer);
    m_service->setAnswer(answer);
    FirmwareSoap client;
    QSignalSpy retrieved(&client, &FirmwareSoap::previewRetrieved);
    QSignalSpy failed(&client, &FirmwareSoap::error);
    // The call passes a current version as well, the four-argument form the page uses.
    client.getCurrentFirmwarePreview("T8", 31, 5, "f.10.0002");

    QCOMPARE(retrieved.count(), 0);
    QCOMPARE(failed.count(), 1);
    QTEST(failed.at(0).at(0).toString(), "message");
    // On any failure the preview is left with nothing in it, so the page shows nothing stale.
    const FirmwarePreview preview = client.preview();
    QVERIFY(preview.description.isEmpty() && preview.version.isEmpty() &&
            preview.changeLog.isEmpty());
    QCOMPARE(preview.size, 0);
    QCOMPARE(preview.date, 0);
}

void TestFirmwareSoap::unreachableService()
{
    // Listening on port 0 takes a free port. The listener is closed once the endpoint points at
    // that port, so nothing accepts the connection and the client reports that it could not reach
    // the servers.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    ServiceEndpoints::setFirmware(
        QStringLiteral("http://127.0.0.1:%1%2").arg(closed.serverPort()).arg(firmwarePath));
    closed.close();
    FirmwareSoap client;
    QSignalSpy failed(&client, &FirmwareSoap::error);
    client.getCurrentFirmwarePreview("T8", 31, 5);

    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral(
                 "Could not reach Tovra servers. Make sure you are connected to the internet."));
}

// The vendor id is upper-cased and padded with zeros on the left to four characters. So "abc"
// becomes "0ABC" and an empty id becomes "0000", while a longer id is kept whole.
void TestFirmwareSoap::fullFirmware_data()
{
    QTest::addColumn<QByteArray>("usbVendorId");
    QTest::addColumn<QString>("shown");
    QTest::newRow("padded") << QByteArray("abc") << "0ABC";
    QTest::newRow("longer kept whole") << QByteArray("1a2f3") << "1A2F3";
    QTest::newRow("empty") << QByteArray("") << "0000";
}

void TestFirmwareSoap::fullFirmware()
{
    QFETCH(QByteArray, usbVendorId);
    m_service->setAnswer(fullFirmwareAnswer("fw_f_10_0003.bin", "AAEC", usbVendorId));
    FirmwareSoap client;
    QSignalSpy retrieved(&client, &FirmwareSoap::firmwareRetrieved);
    client.getCurrentFirmware("T8", 31, 5);

    QCOMPARE(retrieved.count(), 1);
    const FirmwareDetails firmware = client.firmware();
    QTEST(firmware.usbVendorId, "shown");
    QCOMPARE(firmware.version, QStringLiteral("f_10_0003")); // the file name's, as it stands
    QCOMPARE(firmware.description, QStringLiteral("Full"));
    QCOMPARE(firmware.filename, QStringLiteral("fw_f_10_0003.bin"));
    QCOMPARE(firmware.date, 9);
    QCOMPARE(firmware.hash, QStringLiteral("abc123"));
    QCOMPARE(firmware.data, QStringLiteral("AAEC"));
    QCOMPARE(firmware.size, 4);
    QCOMPARE(firmware.manufacturer, QStringLiteral("Tovra"));
    // A full download does not fill in the preview.
    QVERIFY(client.preview().description.isEmpty());
}

// An answer whose data is empty fails with the download text and leaves the firmware record
// without a file name.
void TestFirmwareSoap::fullFirmwareWithoutData()
{
    m_service->setAnswer(fullFirmwareAnswer("fw_f_10_0003.bin", "", "abc"));
    FirmwareSoap client;
    QSignalSpy failed(&client, &FirmwareSoap::error);
    client.getCurrentFirmware("T8", 31, 5);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("Failed to download firmware for this device."));
    QVERIFY(client.firmware().filename.isEmpty());

    // The same client is then used again. Its next failure is reported afresh with the
    // getCurrentFirmware prefix and the Server code (2).
    m_service->setAnswer(ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:Server", "Busy")));
    client.getCurrentFirmware("T8", 31, 5);
    QCOMPARE(failed.count(), 2);
    QCOMPARE(failed.at(1).at(0).toString(), QStringLiteral("getCurrentFirmware: Busy (2)"));
}

QTEST_GUILESS_MAIN(TestFirmwareSoap)

#include "test_firmware_soap.moc"
