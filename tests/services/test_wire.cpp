// The update services' wire format: the requests byte for byte, and how the generated proxies
// read answers, faults and HTTP failures, against the service double.
#include "AppUpdateSoap.h"
#include "CannedAnswers.h"
#include "FirmwareSoap.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"
#include "SoapWire.h"
#include "appAppUpdateProxy.h"
#include "fwFirmwareProxy.h"

#include <QTcpServer>
#include <QtTest>

namespace {

// Both paths are appended to the double's origin and must reappear unchanged in the request line
// that post() builds.
const QByteArray firmwarePath = "/services/soap.php";
const QByteArray appUpdatePath = "/downloads/app_check_update.php";

// Builds the expected envelope start byte for byte: the XML declaration, then the Envelope tag
// with its four standard namespace declarations followed by the service's own. The Body and the
// closing tags are left for the caller.
QByteArray envelopeOpen(const QByteArray &serviceNs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope"
           " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" " +
           serviceNs + ">";
}

// The expected request is compared byte for byte, so the header order, the single spaces and the
// CRLF line ends all count. Content-Length is body.size() in bytes, so a body holding "\xc3\xa9"
// counts two for that one character.
QByteArray post(const QByteArray &path, quint16 port, const QByteArray &body)
{
    return "POST " + path +
           " HTTP/1.1\r\n"
           "Host: 127.0.0.1:" +
           QByteArray::number(port) +
           "\r\n"
           "User-Agent: gSOAP/2.8\r\n"
           "Content-Type: text/xml; charset=utf-8\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) +
           "\r\n"
           "Connection: close\r\n"
           "\r\n" +
           body;
}

// Turns the generated records' std::string fields into QByteArray so that QTEST can compare them
// against the byte-array columns.
QByteArray str(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

// One proxy call's outcome. A call whose proxy returns 0 keeps code 0, hasFault false and empty
// texts.
struct Call {
    int code = 0;
    bool hasFault = false;
    QByteArray fault;
    QByteArray detail;
};

// Copies the error code and both fault texts while the proxy is still live, ahead of the caller's
// destroy(). A null fault string gives hasFault false, and the QByteArray built from it is empty.
template <typename Proxy>
void takeFault(Proxy &proxy, Call &call)
{
    call.code = proxy.soap->error;
    const char *fault = proxy.soap_fault_string();
    const char *detail = proxy.soap_fault_detail();
    call.hasFault = fault != nullptr;
    call.fault = fault;
    call.detail = detail;
}

// Calls the generated proxy directly with the given URL and fixed arguments ("Dock", 31, 5, empty
// version), bypassing FirmwareSoap. The proxy fills answer in place.
Call callPreview(const QByteArray &url, fw::GetCurrentFirmwarePreviewResponse &answer)
{
    fw::FirmwareProxy proxy;
    lmxSoapPrepareCall(proxy.soap);
    Call call;
    // A nonzero return marks a failed call. Only then are the code and fault texts taken.
    if (proxy.GetCurrentFirmwarePreview(url.constData(), nullptr, "Dock", 31, 5, "", answer))
        takeFault(proxy, call);
    // Reached on success and on failure alike, so every call releases its proxy.
    proxy.destroy();
    return call;
}

// Same shape as callPreview, with appId 961 and the build's version string.
Call callAppUpdate(const QByteArray &url, app::AppUpdateInfo &answer)
{
    app::AppUpdateProxy proxy;
    lmxSoapPrepareCall(proxy.soap);
    Call call;
    if (proxy.GetAppUpdateInfo(url.constData(), nullptr, 961, LMX_APP_VERSION, answer))
        takeFault(proxy, call);
    proxy.destroy();
    return call;
}

} // namespace

// Three groups of cases: the exact bytes each client sends, how the proxies read well-formed but
// varied answers, and which code and fault text each kind of failure yields.
class TestWire : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after every test function. The endpoints are program-wide settings, so one
    // case's URL must not leak into the next.
    void cleanup();

    void firmwareRequest_data();
    void firmwareRequest();
    void appUpdateRequest();

    void firmwareAnswer_data();
    void firmwareAnswer();
    void appUpdateAnswer_data();
    void appUpdateAnswer();
    void failedCall_data();
    void failedCall();
    void refusedConnection();
};

void TestWire::cleanup()
{
    ServiceEndpoints::setFirmware({});
    ServiceEndpoints::setAppUpdate({});
}

// "full" chooses getCurrentFirmware over the preview call. "children" is the exact inner XML
// expected inside the request's wrapper element.
void TestWire::firmwareRequest_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("oxChipType");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("children");

    QTest::newRow("preview")
        << false << "Forensic Dock T8" << 31 << 5 << "f.10.0003"
        << QByteArray("<productName xsi:type=\"xsd:string\">Forensic Dock T8</productName>"
                      "<productId xsi:type=\"xsd:int\">31</productId>"
                      "<oxChipType xsi:type=\"xsd:int\">5</oxChipType>"
                      "<currFwVersion xsi:type=\"xsd:string\">f.10.0003</currFwVersion>");
    // Empty strings still produce a start and an end tag, and a negative int is written as -1.
    QTest::newRow("empty texts stay elements")
        << false << "" << 0 << -1 << ""
        << QByteArray("<productName xsi:type=\"xsd:string\"></productName>"
                      "<productId xsi:type=\"xsd:int\">0</productId>"
                      "<oxChipType xsi:type=\"xsd:int\">-1</oxChipType>"
                      "<currFwVersion xsi:type=\"xsd:string\"></currFwVersion>");
    // &, < and > become entities and CR/LF become character references, while double quotes in
    // text pass through as they are.
    QTest::newRow("markup and line ends")
        << false << "A&B <T8>\r\n\"x\"" << 7 << 2 << "\n"
        << QByteArray("<productName xsi:type=\"xsd:string\">A&amp;B &lt;T8&gt;&#xD;&#xA;\"x\""
                      "</productName>"
                      "<productId xsi:type=\"xsd:int\">7</productId>"
                      "<oxChipType xsi:type=\"xsd:int\">2</oxChipType>"
                      "<currFwVersion xsi:type=\"xsd:string\">&#xA;</currFwVersion>");
    // Non-ASCII text goes out as raw UTF-8 bytes, with no character references.
    QTest::newRow("UTF-8 unchanged")
        << false << QString::fromUtf8("Dock \xc3\xa9") << 1 << 0 << "v"
        << QByteArray("<productName xsi:type=\"xsd:string\">Dock \xc3\xa9</productName>"
                      "<productId xsi:type=\"xsd:int\">1</productId>"
                      "<oxChipType xsi:type=\"xsd:int\">0</oxChipType>"
                      "<currFwVersion xsi:type=\"xsd:string\">v</currFwVersion>");
    // Only the wrapper element's name differs from the preview rows. The children are built the
    // same way.
    QTest::newRow("full firmware")
        << true << "T8" << 31 << 5 << ""
        << QByteArray("<productName xsi:type=\"xsd:string\">T8</productName>"
                      "<productId xsi:type=\"xsd:int\">31</productId>"
                      "<oxChipType xsi:type=\"xsd:int\">5</oxChipType>"
                      "<currFwVersion xsi:type=\"xsd:string\"></currFwVersion>");
}

// requests() is checked right after the call, so the call must already have sent its request by
// the time it returns. The double is given a valid answer so that the call can finish.
void TestWire::firmwareRequest()
{
    QFETCH(bool, full);
    QFETCH(QString, productName);
    QFETCH(int, productId);
    QFETCH(int, oxChipType);
    QFETCH(QString, version);
    QFETCH(QByteArray, children);

    ServiceDouble service;
    service.setAnswer(ServiceDouble::soap(previewAnswer()));
    ServiceEndpoints::setFirmware(service.url(firmwarePath));
    FirmwareSoap client;
    if (full)
        client.getCurrentFirmware(productName, productId, oxChipType, version);
    else
        client.getCurrentFirmwarePreview(productName, productId, oxChipType, version);

    // The firmware body carries an encodingStyle attribute on Body, which the app-update body at
    // 406 does not.
    const QByteArray element = full ? "ns:GetCurrentFirmware" : "ns:GetCurrentFirmwarePreview";
    const QByteArray body = envelopeOpen("xmlns:ns=\"urn:Firmware\"") +
                            "<SOAP-ENV:Body SOAP-ENV:encodingStyle="
                            "\"http://schemas.xmlsoap.org/soap/encoding/\">" +
                            "<" + element + ">" + children + "</" + element + ">" +
                            "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
    // A one-element list: exactly one request, with no retry and no extra connection.
    QCOMPARE(service.requests(), QList<QByteArray>{post(firmwarePath, service.port(), body)});
}

// The app-update request uses the ns1 prefix, appId 961, and the LMX_APP_VERSION macro pasted into
// the literal, so that macro must expand to a string literal.
void TestWire::appUpdateRequest()
{
    ServiceDouble service;
    service.setAnswer(ServiceDouble::soap(appAnswer(release("true", "a.dmg", "http://x/a.dmg"))));
    ServiceEndpoints::setAppUpdate(service.url(appUpdatePath));
    AppUpdateSoap client;
    client.checkForUpdates();

    const QByteArray body = envelopeOpen("xmlns:ns1=\"urn:AppUpdate\"") +
                            "<SOAP-ENV:Body><ns1:GetAppUpdateInfo>"
                            "<appId xsi:type=\"xsd:int\">961</appId>"
                            "<versionString xsi:type=\"xsd:string\">" LMX_APP_VERSION
                            "</versionString>"
                            "</ns1:GetAppUpdateInfo></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
    QCOMPARE(service.requests(), QList<QByteArray>{post(appUpdatePath, service.port(), body)});
}

// date and size are ints in the record. Text fields are compared as bytes.
void TestWire::firmwareAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("filename");
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("size");

    QTest::newRow("typed") << ServiceDouble::soap(previewAnswer()) << QByteArray("Dock firmware")
                           << QByteArray("fw_f_10_0003.bin") << 20240101 << 524288;
    // The firmware reader ignores the wrapper's name, whereas the app reader rejects another name
    // (616).
    QTest::newRow("wrapper of another name")
        << ServiceDouble::soap(previewAnswer(previewChildren, "ns:GetCurrentFirmwarePreview"))
        << QByteArray("Dock firmware") << QByteArray("fw_f_10_0003.bin") << 20240101 << 524288;
    QTest::newRow("wrapper in another namespace")
        << ServiceDouble::soap(previewAnswer(previewChildren, "Answer xmlns=\"urn:Other\""))
        << QByteArray("Dock firmware") << QByteArray("fw_f_10_0003.bin") << 20240101 << 524288;
    // Children are matched by name in any order. Unknown ones are skipped, and the first of a
    // repeated field wins: size reads 7, not 9.
    QTest::newRow("reversed, unknown and repeated children")
        << ServiceDouble::soap(previewAnswer("<size>7</size><extra>x</extra><date>3</date>"
                                             "<filename>b.bin</filename><size>9</size>"
                                             "<description>D</description>"))
        << QByteArray("D") << QByteArray("b.bin") << 3 << 7;
    // Fields that are absent stay at their defaults: empty text and 0.
    QTest::newRow("missing size reads 0")
        << ServiceDouble::soap(previewAnswer("<description>D</description>")) << QByteArray("D")
        << QByteArray() << 0 << 0;
    // An untyped int and an xsd:short are both read as int, and a text field typed xsd:int is
    // still read as text.
    QTest::newRow("untyped, short and any-typed text")
        << ServiceDouble::soap(previewAnswer("<date>5</date><size xsi:type=\"xsd:short\">12</size>"
                                             "<description xsi:type=\"xsd:int\">D</description>"))
        << QByteArray("D") << QByteArray() << 5 << 12;
    // An unprefixed xsi:type naming the record itself is accepted. The prefixed form fails with
    // code 4 (595).
    QTest::newRow("record typed by its own name")
        << ServiceDouble::soap(previewAnswer("<size>1</size>",
                                             "ns:GetCurrentFirmwarePreviewResponse",
                                             " xsi:type=\"GetCurrentFirmwarePreviewResponse\""))
        << QByteArray() << QByteArray() << 0 << 1;
    // Entity and character references are decoded, e.g. "&#xA;" to "\n", while UTF-8 bytes come
    // through untouched.
    QTest::newRow("references resolved, UTF-8 kept")
        << ServiceDouble::soap(previewAnswer("<description>A &amp; B&#xA;&lt;x&gt; \xc3\xa9"
                                             "</description><size>1</size>"))
        << QByteArray("A & B\n<x> \xc3\xa9") << QByteArray() << 0 << 1;
    // A header entry without mustUnderstand is skipped. With mustUnderstand="1" the call fails
    // (574).
    QTest::newRow("header entry skipped")
        << ServiceDouble::soap(previewAnswer("<size>1</size>"), "<ns:Session>4</ns:Session>")
        << QByteArray() << QByteArray() << 0 << 1;
    QTest::newRow("SOAP 1.2 envelope")
        << soap12(previewAnswer("<size>2</size>")) << QByteArray() << QByteArray() << 0 << 2;
}

// Only success is asserted here. Failures belong to failedCall.
void TestWire::firmwareAnswer()
{
    QFETCH(QByteArray, answer);
    ServiceDouble service;
    service.setAnswer(answer);
    fw::GetCurrentFirmwarePreviewResponse read;
    const Call call = callPreview(service.url(firmwarePath).toLatin1(), read);

    QCOMPARE(call.code, 0);
    QTEST(str(read.description), "description");
    QTEST(str(read.filename), "filename");
    QTEST(read.date, "date");
    QTEST(read.size, "size");
}

void TestWire::appUpdateAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("manualFile");

    const QByteArray url = "http://updates.example.com/a.dmg";
    // "manual" adds a user-manual entry whose fileName is "manual.pdf". The rows without it expect
    // an empty name.
    QTest::newRow("untyped") << ServiceDouble::soap(
                                    appAnswer(release("true", "a.dmg", url), manual))
                             << true << url << QByteArray("manual.pdf");
    // "1" and "0" are read as booleans, while "yes" fails with code 4 (625).
    QTest::newRow("available 1") << ServiceDouble::soap(appAnswer(release("1", "a.dmg", url)))
                                 << true << url << QByteArray();
    QTest::newRow("available 0") << ServiceDouble::soap(appAnswer(release("0", "a.dmg", url)))
                                 << false << url << QByteArray();
    // As in the firmware reader, the first available element wins, so the answer reads false.
    QTest::newRow("second available skipped")
        << ServiceDouble::soap(
               appAnswer(release("false", "a.dmg", url, "<available>true</available>")))
        << false << url << QByteArray();
    // An unprefixed xsi:type on the record is accepted here as well. The prefixed one fails (628).
    QTest::newRow("record typed by its own name")
        << ServiceDouble::soap(appAnswer(release("true", "a.dmg", url), manual,
                                         "ns1:GetAppUpdateInfoResponse",
                                         " xsi:type=\"ReleaseDetails\""))
        << true << url << QByteArray("manual.pdf");
    // The wrapper is matched by its namespace, not by its prefix, so a bound "u:" or the default
    // namespace both pass.
    QTest::newRow("wrapper under another prefix")
        << ServiceDouble::soap(appAnswer(release("true", "a.dmg", url), manual,
                                         "u:GetAppUpdateInfoResponse xmlns:u=\"urn:AppUpdate\""))
        << true << url << QByteArray("manual.pdf");
    QTest::newRow("wrapper in the default namespace")
        << ServiceDouble::soap(appAnswer(release("true", "a.dmg", url), manual,
                                         "GetAppUpdateInfoResponse xmlns=\"urn:AppUpdate\""))
        << true << url << QByteArray("manual.pdf");
    // Written out by hand so that the manual entry comes before currentApp and url comes before
    // available.
    QTest::newRow("children reversed")
        << ServiceDouble::soap("<ns1:GetAppUpdateInfoResponse><response>" + manual +
                               "<currentApp><url>" + url +
                               "</url><available>true</available>"
                               "</currentApp></response></ns1:GetAppUpdateInfoResponse>")
        << true << url << QByteArray("manual.pdf");
}

// The last check ties the manual's available flag to its fileName: true exactly when the name is
// non-empty.
void TestWire::appUpdateAnswer()
{
    QFETCH(QByteArray, answer);
    ServiceDouble service;
    service.setAnswer(answer);
    app::AppUpdateInfo read;
    const Call call = callAppUpdate(service.url(appUpdatePath).toLatin1(), read);

    QCOMPARE(call.code, 0);
    QTEST(read.currentApp.available, "available");
    QTEST(str(read.currentApp.url), "url");
    QTEST(str(read.currentUserManual.fileName), "manualFile");
    QCOMPARE(read.currentUserManual.available, !str(read.currentUserManual.fileName).isEmpty());
}

// "code" is the proxy's error code after the call. An empty "detail" means the detail is not
// checked.
void TestWire::failedCall_data()
{
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("fault"); // "*": the runtime's own text; "-": none
    QTest::addColumn<QByteArray>("detail");

    const QByteArray any = "*";
    const QByteArray none = "-";
    const QByteArray appOk = appAnswer(release("true", "a.dmg", "http://x"));
    const QByteArray html = "<html><body>Not here</body></html>";
    // Each row in the loop is added once for each client, tagged "fw " or "app ", e.g. "fw HTTP
    // 404".
    for (bool firmware : {true, false}) {
        const char *tag = firmware ? "fw " : "app ";
        // Returns the QTestData reference so that the caller can chain <<. tag points at a string
        // literal, so capturing the pointer by value is enough.
        auto row = [tag](const char *name) -> QTestData & {
            return QTest::newRow((QByteArray(tag) + name).constData());
        };
        row("Server fault") << firmware
                            << ServiceDouble::soap(
                                   ServiceDouble::fault("SOAP-ENV:Server", "Database down"))
                            << 2 << QByteArray("Database down") << QByteArray();
        row("Client fault") << firmware
                            << ServiceDouble::soap(
                                   ServiceDouble::fault("SOAP-ENV:Client", "Bad id"))
                            << 1 << QByteArray("Bad id") << QByteArray();
        row("MustUnderstand fault")
            << firmware << ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:MustUnderstand", "M"))
            << 8 << QByteArray("M") << QByteArray();
        row("VersionMismatch fault")
            << firmware
            << ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:VersionMismatch", "V")) << 39
            << QByteArray("V") << QByteArray();
        // The envelope's own faultcodes count under whatever prefix the answer binds.
        row("Server fault under another prefix")
            << firmware
            << QByteArray(
                   ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:Server", "Database down")))
                   .replace("SOAP-ENV", "soap")
            << 2 << QByteArray("Database down") << QByteArray();
        // A faultcode in the service's own namespace gets a code of its own, separate from the
        // four envelope faultcodes.
        row("faultcode of the service")
            << firmware
            << ServiceDouble::soap(ServiceDouble::fault(
                   firmware ? "ns:NoSuchProduct" : "ns1:NoSuchApp", "No such product"))
            << 12 << QByteArray("No such product") << QByteArray();
        // With nothing in Body the runtime supplies its own fault text, hence "*".
        row("empty Body") << firmware << ServiceDouble::soap("") << 6 << any << QByteArray();
        // The body holds a valid answer, yet the unhandled mustUnderstand entry fails the call
        // with no fault string.
        row("mustUnderstand header entry")
            << firmware
            << ServiceDouble::soap(firmware ? previewAnswer() : appOk,
                                   "<ns:Session SOAP-ENV:mustUnderstand=\"1\">4</ns:Session>")
            << 8 << none << QByteArray();
        // For an HTTP error the code is the status itself, the fault text is the status line and
        // the detail is the HTML body.
        row("HTTP 404") << firmware << ServiceDouble::http(html, 404, "Not Found", "text/html")
                        << 404 << QByteArray("HTTP/1.1 404 Not Found") << html;
        row("HTTP 503") << firmware
                        << ServiceDouble::http(html, 503, "Service Unavailable", "text/html") << 503
                        << QByteArray("HTTP/1.1 503 Service Unavailable") << html;
        // A SOAP fault sent with status 500 is read as the fault ("Crashed", code 2), not as an
        // HTTP failure.
        row("HTTP 500 with a fault")
            << firmware
            << ServiceDouble::http(
                   ServiceDouble::soap(ServiceDouble::fault("SOAP-ENV:Server", "Crashed"))
                       .mid(ServiceDouble::soap({}).indexOf("<?xml")),
                   500, "Internal Server Error")
            << 2 << QByteArray("Crashed") << QByteArray();
    }
    // An int field explicitly typed xsd:string is rejected with code 4 and no fault text, although
    // the untyped form reads fine.
    QTest::newRow("fw int typed as text")
        << true << ServiceDouble::soap(previewAnswer("<size xsi:type=\"xsd:string\">5</size>")) << 4
        << none << QByteArray();
    QTest::newRow("fw record typed with a prefix")
        << true
        << ServiceDouble::soap(previewAnswer("<size>1</size>",
                                             "ns:GetCurrentFirmwarePreviewResponse",
                                             " xsi:type=\"ns:GetCurrentFirmwarePreviewResponse\""))
        << 4 << none << QByteArray();
    // A SOAP 1.2 Receiver gives the same code as a 1.1 Server fault (2). The Reason's Text becomes
    // the fault string.
    QTest::newRow("fw SOAP 1.2 Receiver fault")
        << true
        << soap12(
               "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value>"
               "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">Busy</SOAP-ENV:Text>"
               "</SOAP-ENV:Reason></SOAP-ENV:Fault>")
        << 2 << QByteArray("Busy") << QByteArray();
    // Sender gives the same code as Client (1), whatever prefix the envelope binds.
    QTest::newRow("fw SOAP 1.2 Sender fault under another prefix")
        << true
        << soap12(
               "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>"
               "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">Bad id</SOAP-ENV:Text>"
               "</SOAP-ENV:Reason></SOAP-ENV:Fault>")
               .replace("SOAP-ENV", "env")
        << 1 << QByteArray("Bad id") << QByteArray();
    // Unlike the firmware reader, the app reader checks the wrapper's name and namespace, failing
    // with 3 and a runtime fault text.
    QTest::newRow("app wrapper of another name")
        << false
        << ServiceDouble::soap(appAnswer(release("true", "a", "u"), {}, "ns1:GetAppUpdateInfo"))
        << 3 << any << QByteArray();
    QTest::newRow("app wrapper in another namespace")
        << false
        << ServiceDouble::soap(
               appAnswer(release("true", "a", "u"), {}, "ns:GetAppUpdateInfoResponse"))
        << 3 << any << QByteArray();
    QTest::newRow("app available yes")
        << false << ServiceDouble::soap(appAnswer(release("yes", "a", "u"))) << 4 << none
        << QByteArray();
    QTest::newRow("app record typed with a prefix")
        << false
        << ServiceDouble::soap(appAnswer(release("true", "a", "u"), {},
                                         "ns1:GetAppUpdateInfoResponse",
                                         " xsi:type=\"ns1:ReleaseDetails\""))
        << 4 << none << QByteArray();
}

// "code" is compared by QTEST straight from the data row, so it needs no QFETCH. The read records
// are local and discarded.
void TestWire::failedCall()
{
    QFETCH(bool, firmware);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, fault);
    QFETCH(QByteArray, detail);

    ServiceDouble service;
    service.setAnswer(answer);
    Call call;
    if (firmware) {
        fw::GetCurrentFirmwarePreviewResponse read;
        call = callPreview(service.url(firmwarePath).toLatin1(), read);
    } else {
        app::AppUpdateInfo read;
        call = callAppUpdate(service.url(appUpdatePath).toLatin1(), read);
    }
    QTEST(call.code, "code");
    // A fault string must be present unless the row says "-".
    QCOMPARE(call.hasFault, fault != "-");
    if (fault == "*")
        QVERIFY(!call.fault.isEmpty());
    else if (fault != "-")
        QCOMPARE(call.fault, fault);
    if (!detail.isEmpty()) QCOMPARE(call.detail, detail);
}

// Listens on a port the system picks and then closes it, so that connecting to it is refused.
void TestWire::refusedConnection()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();

    fw::GetCurrentFirmwarePreviewResponse preview;
    app::AppUpdateInfo info;
    const Call firmware = callPreview(url + firmwarePath, preview);
    const Call appUpdate = callAppUpdate(url + appUpdatePath, info);
    // Both clients report the same code for a refused connection, and both come with a fault text.
    QCOMPARE(firmware.code, 28);
    QCOMPARE(appUpdate.code, 28);
    QVERIFY(firmware.hasFault && appUpdate.hasFault);
}

QTEST_GUILESS_MAIN(TestWire)

#include "test_wire.moc"
