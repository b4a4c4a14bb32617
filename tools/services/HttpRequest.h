#pragma once

#include <QByteArray>

// One HTTP/1.1 request taken off a connection's buffer: its request line,
// and the body that its Content-Length announces. Shared by the stand-in for
// the maker's services and the tests' service double, which read their
// requests alike.
struct HttpRequest {
    enum Status {
        Incomplete, // more bytes are needed
        Complete,   // the request is taken off the buffer
        Invalid,    // no request line, an unreadable Content-Length, or too large
    };

    // Looks for one whole request at the front of buffer. When complete, fills
    // request and removes its bytes from buffer. Headers and body may hold at
    // most maxBytes together.
    static Status take(QByteArray &buffer, HttpRequest &request, int maxBytes = 1 << 20);

    QByteArray method; // as sent: "POST", "GET"
    QByteArray path;   // the target without its query
    QByteArray body;
    QByteArray raw; // the whole request as it came, headers and body
};
