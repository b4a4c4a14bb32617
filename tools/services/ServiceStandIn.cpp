/*
 * Runs a local HTTP server that answers each connection's single request from a loaded
 * StandInAnswers. A newConnection leads to take(), which wires each socket's readyRead to read().
 * read() gathers bytes per socket in m_buffers until HttpRequest::take yields a whole request,
 * writes the one answer that answer() builds, drops the buffer, closes the connection and logs one
 * line to standard error. answer() chooses by method and path between SOAP envelopes from
 * SoapAnswers, stored files and a 404; every answer says Connection: close.
 */
#include "ServiceStandIn.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTextStream>

#include "HttpRequest.h"
#include "SoapAnswers.h"

const char ServiceStandIn::firmwarePath[] = "/services/soap.php";
const char ServiceStandIn::appUpdatePath[] = "/downloads/app_check_update.php";

namespace {

// Content-Length always comes from the body given, so a HEAD answer can be cut from the GET answer
// by dropping the body bytes while its headers still state the full length.
QByteArray http(int status, const QByteArray &reason, const QByteArray &contentType,
                const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\n"
           "Content-Type: " +
           contentType +
           "\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Faults go out with status 500, as SOAP 1.1 over HTTP has them.
QByteArray soap(const QByteArray &envelope, bool isFault)
{
    return http(isFault ? 500 : 200, isFault ? "Internal Server Error" : "OK",
                "text/xml; charset=utf-8", envelope);
}

// Any operation other than the one its path serves gets a client fault that names the operation,
// sent with status 500 like every other fault.
QByteArray notServed(const SoapAnswers::Request &request, const QString &origin)
{
    const StandInAnswers::Fault fault{
        QStringLiteral("SOAP-ENV:Client"),
        QStringLiteral("The stand-in does not answer %1.").arg(request.operation)};
    return soap(SoapAnswers::fault(fault, origin), true);
}

} // namespace

ServiceStandIn::ServiceStandIn(StandInAnswers answers) : m_answers(std::move(answers))
{
    // take() drains every pending connection in a loop, since one newConnection signal can stand
    // for several.
    connect(this, &QTcpServer::newConnection, this, &ServiceStandIn::take);
}

bool ServiceStandIn::start(quint16 port)
{
    // Binds to the loopback address only; with port 0 the system picks one, and origin() reports
    // the port actually bound through serverPort().
    return listen(QHostAddress::LocalHost, port);
}

QString ServiceStandIn::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void ServiceStandIn::take()
{
    // Each socket deletes itself later on disconnect and its buffer goes with it, so a client that
    // hangs up halfway through a request leaves no entry behind.
    while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    }
}

void ServiceStandIn::read(QTcpSocket *socket)
{
    // operator[] creates an empty buffer the first time a socket delivers data.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    HttpRequest request;
    // Uses take's default limit of 1 << 20 bytes; an Incomplete request just waits for the next
    // readyRead.
    const HttpRequest::Status status = HttpRequest::take(buffer, request);
    if (status == HttpRequest::Incomplete) return;

    QString log;
    if (status == HttpRequest::Invalid) {
        socket->write(http(400, "Bad Request", "text/plain", "Bad request\n"));
        log = QStringLiteral("a request it cannot read -> 400");
    } else {
        socket->write(answer(request.method, request.path, request.body, &log));
        // Gives a log line such as "POST /services/soap.php GetCurrentFirmwarePreview of product
        // 5".
        log.prepend(QString::fromUtf8(request.method + ' ' + request.path + ' '));
    }
    // The buffer is dropped after the first answer, so bytes sent after that request are never
    // read as a second one; disconnectFromHost lets the written answer go out before the socket
    // closes.
    m_buffers.remove(socket);
    socket->disconnectFromHost();
    QTextStream(stderr) << "services-standin: " << log << '\n';
}

QByteArray ServiceStandIn::answer(const QByteArray &method, const QByteArray &path,
                                  const QByteArray &body, QString *log) const
{
    // Passed into every SOAP text so that "$(origin)" in the answer file points back at this
    // server's own port.
    const QString here = origin();
    if (method == "POST" && path == firmwarePath) {
        const SoapAnswers::Request request = SoapAnswers::read(body);
        *log = QStringLiteral("%1 of product %2").arg(request.operation).arg(request.productId);
        if (request.operation != QLatin1String("GetCurrentFirmwarePreview"))
            return notServed(request, here);
        const StandInAnswers::Preview preview = m_answers.preview(request.productId);
        if (preview.isFault) return soap(SoapAnswers::fault(preview.fault, here), true);
        return soap(SoapAnswers::preview(preview, here), false);
    }
    if (method == "POST" && path == appUpdatePath) {
        const SoapAnswers::Request request = SoapAnswers::read(body);
        const StandInAnswers::AppUpdate &update = m_answers.appUpdate();
        *log = request.operation;
        // Without an <appUpdate> in the answer file, the request is answered as an unserved
        // operation.
        if (request.operation != QLatin1String("GetAppUpdateInfo") || !update.present)
            return notServed(request, here);
        if (update.isFault) return soap(SoapAnswers::fault(update.fault, here), true);
        return soap(SoapAnswers::appUpdate(update, here), false);
    }
    if (method == "GET" || method == "HEAD") {
        if (const StandInAnswers::File *file = m_answers.file(path)) {
            *log = QStringLiteral("%1 bytes").arg(file->bytes.size());
            const QByteArray whole = http(200, "OK", file->contentType, file->bytes);
            // Example: for a 10-byte file, HEAD gets the same status and headers, Content-Length:
            // 10 included, with the last 10 bytes left off.
            return method == "GET" ? whole : whole.left(whole.size() - file->bytes.size());
        }
    }
    *log = QStringLiteral("not served -> 404");
    // Reached for unknown paths, POSTs to other paths, other methods and GETs of files that are
    // not listed.
    return http(404, "Not Found", "text/plain", "Not found\n");
}
