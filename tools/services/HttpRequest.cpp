#include "HttpRequest.h"

#include <QList>

namespace {

// The value of Content-Length in the header block: 0 without one, -1 when it
// is not a plain decimal number.
qint64 contentLength(const QByteArray &headers)
{
    static const QByteArray name = "content-length:";
    for (const QByteArray &line : headers.split('\n')) {
        const QByteArray header = line.trimmed();
        if (!header.toLower().startsWith(name)) continue;
        const QByteArray value = header.mid(name.size()).trimmed();
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        const bool digits = !value.isEmpty() && value.at(0) >= '0' && value.at(0) <= '9';
        return ok && digits ? length : -1;
    }
    return 0;
}

} // namespace

HttpRequest::Status HttpRequest::take(QByteArray &buffer, HttpRequest &request, int maxBytes)
{
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return buffer.size() > maxBytes ? Invalid : Incomplete;
    const QByteArray headers = buffer.left(headerEnd);
    const qint64 length = contentLength(headers);
    // Compared before it is added: a length near the largest number must not overflow.
    if (length < 0 || length > maxBytes - (headerEnd + 4)) return Invalid;
    const qint64 whole = headerEnd + 4 + length;
    if (buffer.size() < whole) return Incomplete;

    const QList<QByteArray> line = headers.split('\n').first().trimmed().split(' ');
    if (line.size() != 3 || line.at(0).isEmpty() || !line.at(1).startsWith('/') ||
        !line.at(2).startsWith("HTTP/"))
        return Invalid;
    request.method = line.at(0);
    request.path = line.at(1).split('?').first();
    request.raw = buffer.left(int(whole));
    request.body = request.raw.mid(headerEnd + 4);
    buffer.remove(0, int(whole));
    return Complete;
}
