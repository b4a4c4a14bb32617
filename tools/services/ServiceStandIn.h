#pragma once

#include <QHash>
#include <QTcpServer>

#include "StandInAnswers.h"

class QTcpSocket;

// Serves the maker's two update services and plain file downloads on
// 127.0.0.1 from an answer file: POSTs to the firmware and the
// application-update paths get SOAP answers, GETs the files by path, anything
// else 404. One request per connection, each answered whole and then closed.
class ServiceStandIn : public QTcpServer {
    Q_OBJECT
public:
    static const char firmwarePath[];
    static const char appUpdatePath[];

    explicit ServiceStandIn(StandInAnswers answers);

    // Listens on 127.0.0.1 at the port (0: any free one).
    bool start(quint16 port);
    // "http://127.0.0.1:<port>".
    QString origin() const;

private:
    void take();
    void read(QTcpSocket *socket);
    // The HTTP answer to one request, and a line on what was asked.
    QByteArray answer(const QByteArray &method, const QByteArray &path, const QByteArray &body,
                      QString *log) const;

    StandInAnswers m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
