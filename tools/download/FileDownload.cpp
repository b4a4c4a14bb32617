#include "FileDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// A duration as the reasons give it: whole seconds where it is one.
QString durationText(int ms)
{
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

// Reasons go out as one line; texts from the server or the address must not
// break it.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text.simplified();
}

} // namespace

FileDownload::FileDownload(const QUrl &url, const QString &path, TimeOuts timeOuts,
                           const QByteArray &md5)
    : m_url(url), m_timeOuts(timeOuts), m_md5(md5)
{
    m_file.setFileName(path);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FileDownload::timedOut);
}

void FileDownload::start()
{
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        m_url.host().isEmpty()) {
        fail(QStringLiteral("not an http or https address: %1").arg(m_url.toString()));
        return;
    }
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        return;
    }

    QNetworkRequest request(m_url);
    // Follow the server's redirects, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The file exactly as the server keeps it, and a length to check it by.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TovraDownloadManager"));
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownload::receive);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::answered);
    m_timer.start(m_timeOuts.connectMs);
}

void FileDownload::cancel(const QString &reason)
{
    fail(reason);
}

void FileDownload::receive()
{
    if (m_done) return;
    m_heard = true;
    m_timer.start(m_timeOuts.stallMs);
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty()) return;
    // Only the answer to a successful request is the file; an error page is
    // not written anywhere.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) return;
    if (m_file.write(bytes) != bytes.size()) {
        fail(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        return;
    }
    m_hash.addData(bytes);
    m_written += bytes.size();
}

void FileDownload::answered()
{
    if (m_done) return;
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->errorString());
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        const QString reason =
            m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(QStringLiteral("the server answered HTTP %1 %2").arg(status).arg(reason));
        return;
    }
    receive();
    if (m_done) return;
    if (!complete()) {
        fail(QStringLiteral("the answer ended after %1 of %2 bytes")
                 .arg(m_written)
                 .arg(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()));
        return;
    }
    // Checked before the file takes the target's place: a file that is not
    // the one the service described never stands there.
    if (!m_md5.isEmpty() && m_hash.result() != m_md5) {
        fail(QStringLiteral("the file's MD5 digest %1 is not the expected %2")
                 .arg(QString::fromLatin1(m_hash.result().toHex()),
                      QString::fromLatin1(m_md5.toHex())));
        return;
    }
    if (!m_file.commit()) {
        fail(QStringLiteral("cannot save %1: %2").arg(m_file.fileName(), m_file.errorString()));
        return;
    }
    finish();
}

bool FileDownload::complete() const
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return !length.isValid() || length.toLongLong() == m_written;
}

void FileDownload::timedOut()
{
    if (m_heard)
        fail(QStringLiteral("the download stalled: nothing arrived for %1")
                 .arg(durationText(m_timeOuts.stallMs)));
    else
        fail(QStringLiteral("no answer from %1 within %2")
                 .arg(m_url.host(), durationText(m_timeOuts.connectMs)));
}

void FileDownload::fail(const QString &reason)
{
    if (m_done) return;
    m_failure = oneLine(reason);
    if (m_failure.isEmpty()) m_failure = QStringLiteral("the download failed");
    if (m_file.isOpen()) {
        // Removes the temporary file; the target stays as it was.
        m_file.cancelWriting();
        m_file.commit();
    }
    finish();
}

void FileDownload::finish()
{
    m_done = true;
    m_timer.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // Queued: a failure found in start() reaches its caller's event loop.
    QTimer::singleShot(0, this, &FileDownload::finished);
}
