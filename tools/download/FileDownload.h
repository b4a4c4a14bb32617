#pragma once

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

// Fetches one http or https address into a file. The bytes go to a temporary
// file beside the target, which takes the target's place only once the whole
// answer has arrived and, when an MD5 digest is expected, has that digest;
// on any failure the target is left as it was and the temporary file is
// removed. Ends with finished(), after which failure() is empty for a success
// and otherwise says in one line what went wrong.
class FileDownload : public QObject {
    Q_OBJECT
public:
    struct TimeOuts {
        int connectMs = 30000; // from the request to the first sign of an answer
        int stallMs = 60000;   // between two pieces of the answer
    };

    // md5 is the digest the file must have, as 16 bytes; empty when none is.
    FileDownload(const QUrl &url, const QString &path, TimeOuts timeOuts,
                 const QByteArray &md5 = QByteArray());

    void start();
    // Gives up at once, as a failure with the given reason.
    void cancel(const QString &reason);
    QString failure() const { return m_failure; }

signals:
    void finished();

private slots:
    void receive();
    void answered();
    void timedOut();

private:
    void fail(const QString &reason);
    void finish();
    bool complete() const;

    QUrl m_url;
    TimeOuts m_timeOuts;
    QNetworkAccessManager m_network;
    QNetworkReply *m_reply = nullptr;
    QSaveFile m_file;
    QByteArray m_md5;
    QCryptographicHash m_hash{QCryptographicHash::Md5}; // of the bytes written
    QTimer m_timer;
    bool m_heard = false; // some of the answer has arrived
    bool m_done = false;
    qint64 m_written = 0;
    QString m_failure;
};
