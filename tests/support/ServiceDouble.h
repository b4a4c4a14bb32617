#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

class ServiceDoubleServer;

// A stand-in for the update services on 127.0.0.1: records each raw request and answers it
// with canned bytes. It serves on a thread of its own, so that a test may make blocking calls.
class ServiceDouble : public QObject {
    Q_OBJECT

public:
    enum class Manner {
        Answer,  // answer each request, after the delay if one is set
        Silent,  // read each request and never answer, keeping the connection open
        Trickle, // answer each request one byte at a time, a byte each delay
        Stall,   // write the answer at once, then keep the connection open without a further byte
    };

    ServiceDouble();
    ~ServiceDouble() override;

    quint16 port() const { return mPort; }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString &path) const;

    void setAnswer(const QByteArray &rawHttp);
    void setManner(Manner manner);
    void setDelayMs(int ms);

    // Every complete request so far, headers and body, as it came off the wire.
    QList<QByteArray> requests() const;

    // An HTTP answer with a counted body.
    static QByteArray http(const QByteArray &body, int status = 200,
                           const QByteArray &reason = "OK",
                           const QByteArray &contentType = "text/xml; charset=utf-8");
    // An HTTP 200 answer holding a SOAP 1.1 envelope around bodyContent; the envelope declares
    // SOAP-ENV, SOAP-ENC, xsi, xsd, ns (urn:Firmware) and ns1 (urn:AppUpdate).
    static QByteArray soap(const QByteArray &bodyContent, const QByteArray &header = {});
    // A SOAP 1.1 Fault element.
    static QByteArray fault(const QByteArray &faultcode, const QByteArray &faultstring);

private:
    friend class ServiceDoubleServer;
    struct Plan {
        QByteArray answer;
        Manner manner = Manner::Answer;
        int delayMs = 0;
    };
    Plan plan() const;
    void record(const QByteArray &request);

    mutable QMutex mLock;
    Plan mPlan;
    QList<QByteArray> mRequests;
    QThread mThread;
    ServiceDoubleServer *mServer = nullptr;
    quint16 mPort = 0;
};
