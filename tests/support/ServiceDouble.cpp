/*
 * Serves canned HTTP answers on a loopback port from a worker thread. The constructor starts the
 * thread, moves the server onto it and blocks until it listens, so port() and url() are ready on
 * return. Each connection's bytes collect in a per-socket buffer until HttpRequest::take sees a
 * whole request. The request is then recorded through the owner and answered by the Plan, which
 * tests may change at any time under mLock. The destructor deletes the server on its own thread
 * before stopping that thread.
 */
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
    explicit ServiceDoubleServer(ServiceDouble *owner) : mOwner(owner)
    {
        connect(this, &QTcpServer::newConnection, this, &ServiceDoubleServer::take);
    }

private:
    void take()
    {
        while (QTcpSocket *socket = nextPendingConnection()) {
            // On hang-up the partial buffer is dropped, and the socket is deleted later because it
            // is still emitting the signal.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                mBuffers.remove(socket);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        // operator[] creates an empty buffer on a connection's first chunk.
        QByteArray &buffer = mBuffers[socket];
        buffer += socket->readAll();
        HttpRequest request;
        const HttpRequest::Status status = HttpRequest::take(buffer, request);
        // Waits for more bytes; the buffer keeps what has arrived so far.
        if (status == HttpRequest::Incomplete) return;
        // A request the double cannot read is kept as it came and answered all the same.
        mOwner->record(status == HttpRequest::Complete ? request.raw : buffer);
        // After one request the buffer is forgotten, so later bytes on the same connection start a
        // new one.
        mBuffers.remove(socket);

        // The plan is copied once under the lock, so a change the test makes meanwhile affects
        // only later requests.
        const ServiceDouble::Plan plan = mOwner->plan();
        // Nothing is written and no timer is set, so the connection stays open until the client
        // leaves.
        if (plan.manner == ServiceDouble::Manner::Silent) return;
        if (plan.manner == ServiceDouble::Manner::Stall) {
            socket->write(plan.answer);
            return;
        }
        if (plan.manner == ServiceDouble::Manner::Trickle) {
            trickle(socket, plan.answer, plan.delayMs);
            return;
        }
        // A delay of 0 still goes through the event loop. The timer is tied to the socket, so it
        // never fires if the socket is deleted first.
        QTimer::singleShot(plan.delayMs, socket, [socket, answer = plan.answer] {
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    // Writes one byte of rest after each delay until nothing is left or the caller hangs up.
    static void trickle(QTcpSocket *socket, const QByteArray &rest, int delayMs)
    {
        // For the answer "HTTP" with 10 ms, H goes out at 10, T at 20, T at 30 and P at 40, then
        // the socket disconnects. An empty answer writes nothing and disconnects after one delay.
        QTimer::singleShot(delayMs, socket, [socket, rest, delayMs] {
            // The trickle stops quietly once the client has gone.
            if (socket->state() != QAbstractSocket::ConnectedState) return;
            socket->write(rest.left(1));
            if (rest.size() > 1)
                trickle(socket, rest.mid(1), delayMs);
            else
                socket->disconnectFromHost();
        });
    }

    ServiceDouble *mOwner;
    QHash<QTcpSocket *, QByteArray> mBuffers;
};

ServiceDouble::ServiceDouble()
{
    mThread.start();
    mServer = new ServiceDoubleServer(this);
    mServer->moveToThread(&mThread);
    // Blocks until listen has run on the server's thread; port 0 lets the system choose a free
    // port.
    QMetaObject::invokeMethod(
        mServer,
        [this] {
            mServer->listen(QHostAddress::LocalHost, 0);
            mPort = mServer->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

ServiceDouble::~ServiceDouble()
{
    // The server is deleted on its owning thread before the thread quits; accepted sockets are the
    // server's children and go with it.
    QMetaObject::invokeMethod(
        mServer, [this] { delete mServer; }, Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
}

QString ServiceDouble::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path);
}

// Each setter takes the lock because the server thread reads the plan concurrently through plan().
void ServiceDouble::setAnswer(const QByteArray &rawHttp)
{
    QMutexLocker locker(&mLock);
    mPlan.answer = rawHttp;
}

void ServiceDouble::setManner(Manner manner)
{
    QMutexLocker locker(&mLock);
    mPlan.manner = manner;
}

void ServiceDouble::setDelayMs(int ms)
{
    QMutexLocker locker(&mLock);
    mPlan.delayMs = ms;
}

QList<QByteArray> ServiceDouble::requests() const
{
    QMutexLocker locker(&mLock);
    return mRequests;
}

ServiceDouble::Plan ServiceDouble::plan() const
{
    QMutexLocker locker(&mLock);
    return mPlan;
}

void ServiceDouble::record(const QByteArray &request)
{
    QMutexLocker locker(&mLock);
    mRequests.append(request);
}

QByteArray ServiceDouble::http(const QByteArray &body, int status, const QByteArray &reason,
                               const QByteArray &contentType)
{
    // Content-Length counts the body's bytes; Connection: close tells the client the server ends
    // the connection after this answer.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" +
           "Content-Type: " + contentType + "\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n" +
           "Connection: close\r\n\r\n" + body;
}

QByteArray ServiceDouble::soap(const QByteArray &bodyContent, const QByteArray &header)
{
    // Sent with http's defaults: status 200, OK and text/xml in UTF-8.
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
