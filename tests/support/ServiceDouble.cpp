#include "ServiceDouble.h"

#include "HttpRequest.h"

#include <QHash>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Lives on the double's thread: reads requests off each connection and answers by the plan.
class ServiceDoubleServer : public QTcpServer {
public:
    explicit ServiceDoubleServer(ServiceDouble *owner) : m_owner(owner)
    {
        connect(this, &QTcpServer::newConnection, this, &ServiceDoubleServer::take);
    }

private:
    void take()
    {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        HttpRequest request;
        const HttpRequest::Status status = HttpRequest::take(buffer, request);
        if (status == HttpRequest::Incomplete) return;
        // A request the double cannot read is kept as it came and answered all the same.
        m_owner->record(status == HttpRequest::Complete ? request.raw : buffer);
        m_buffers.remove(socket);

        const ServiceDouble::Plan plan = m_owner->plan();
        if (plan.manner == ServiceDouble::Manner::Silent) return;
        if (plan.manner == ServiceDouble::Manner::Stall) {
            socket->write(plan.answer);
            return;
        }
        if (plan.manner == ServiceDouble::Manner::Trickle) {
            trickle(socket, plan.answer, plan.delayMs);
            return;
        }
        QTimer::singleShot(plan.delayMs, socket, [socket, answer = plan.answer] {
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    // Writes one byte of rest after each delay until nothing is left or the caller hangs up.
    static void trickle(QTcpSocket *socket, const QByteArray &rest, int delayMs)
    {
        QTimer::singleShot(delayMs, socket, [socket, rest, delayMs] {
            if (socket->state() != QAbstractSocket::ConnectedState) return;
            socket->write(rest.left(1));
            if (rest.size() > 1)
                trickle(socket, rest.mid(1), delayMs);
            else
                socket->disconnectFromHost();
        });
    }

    ServiceDouble *m_owner;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

ServiceDouble::ServiceDouble()
{
    m_thread.start();
    m_server = new ServiceDoubleServer(this);
    m_server->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

ServiceDouble::~ServiceDouble()
{
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString ServiceDouble::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void ServiceDouble::setAnswer(const QByteArray &rawHttp)
{
    QMutexLocker locker(&m_lock);
    m_plan.answer = rawHttp;
}

void ServiceDouble::setManner(Manner manner)
{
    QMutexLocker locker(&m_lock);
    m_plan.manner = manner;
}

void ServiceDouble::setDelayMs(int ms)
{
    QMutexLocker locker(&m_lock);
    m_plan.delayMs = ms;
}

QList<QByteArray> ServiceDouble::requests() const
{
    QMutexLocker locker(&m_lock);
    return m_requests;
}

ServiceDouble::Plan ServiceDouble::plan() const
{
    QMutexLocker locker(&m_lock);
    return m_plan;
}

void ServiceDouble::record(const QByteArray &request)
{
    QMutexLocker locker(&m_lock);
    m_requests.append(request);
}

QByteArray ServiceDouble::http(const QByteArray &body, int status, const QByteArray &reason,
                               const QByteArray &contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" +
           "Content-Type: " + contentType + "\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n" +
           "Connection: close\r\n\r\n" + body;
}

QByteArray ServiceDouble::soap(const QByteArray &bodyContent, const QByteArray &header)
{
    return http(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SOAP-ENV:Envelope"
        " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:ns=\"urn:Firmware\" xmlns:ns1=\"urn:AppUpdate\">" +
        (header.isEmpty() ? QByteArray() : "<SOAP-ENV:Header>" + header + "</SOAP-ENV:Header>") +
        "<SOAP-ENV:Body>" + bodyContent + "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n");
}

QByteArray ServiceDouble::fault(const QByteArray &faultcode, const QByteArray &faultstring)
{
    return "<SOAP-ENV:Fault><faultcode>" + faultcode + "</faultcode><faultstring>" + faultstring +
           "</faultstring></SOAP-ENV:Fault>";
}
