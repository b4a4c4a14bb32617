// TovraDownloadManager ADDRESS PATH [MD5]
// The download program that Lumaris's update dialog starts from its own
// folder: fetches one http or https address into PATH and exits 0 once the
// whole file is there and, given MD5 (32 hex digits, either case), has that
// digest. On any failure PATH is left as it was, the reason goes to standard
// error as one line, and the exit code is 1 (2 for a wrong call, an MD5 that
// is not 32 hex digits among them). Standard output stays silent.
//
// Time-outs, for tests: LMX_DOWNLOAD_CONNECT_MS (30000 by default) bounds the
// wait for the server's first answer, LMX_DOWNLOAD_STALL_MS (60000) the wait
// between two pieces of it.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "FileDownload.h"

namespace {

int stopPipe[2] = {-1, -1};

// Termination and interrupt end the download as a failure, so that the
// temporary file is removed rather than left beside the target.
void onStopSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(stopPipe[1], &byte, 1);
    (void)written;
}

int timeOut(const char *variable, int fallback)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue(variable, &ok);
    return ok && ms > 0 ? ms : fallback;
}

// The 16 bytes of a digest given as 32 hex digits; empty for anything else.
QByteArray md5Digest(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("\\A[0-9A-Fa-f]{32}\\z"));
    return hex.match(text).hasMatch() ? QByteArray::fromHex(text.toLatin1()) : QByteArray();
}

void report(const QString &reason)
{
    std::fprintf(stderr, "TovraDownloadManager: %s\n", reason.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        report(QStringLiteral("usage: TovraDownloadManager ADDRESS PATH [MD5]"));
        return 2;
    }
    QByteArray md5;
    if (arguments.size() == 4) {
        md5 = md5Digest(arguments.at(3));
        if (md5.isEmpty()) {
            report(QStringLiteral("the MD5 digest given is not 32 hex digits"));
            return 2;
        }
    }

    FileDownload::TimeOuts timeOuts;
    timeOuts.connectMs = timeOut("LMX_DOWNLOAD_CONNECT_MS", timeOuts.connectMs);
    timeOuts.stallMs = timeOut("LMX_DOWNLOAD_STALL_MS", timeOuts.stallMs);
    FileDownload download(QUrl(arguments.at(1), QUrl::StrictMode), arguments.at(2), timeOuts, md5);
    QObject::connect(&download, &FileDownload::finished, &app, &QCoreApplication::quit);

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) == 0) {
        auto *notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &download, [&download] {
            download.cancel(QStringLiteral("stopped before the download was complete"));
        });
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

    QTimer::singleShot(0, &download, &FileDownload::start);
    app.exec();
    if (!download.failure().isEmpty()) {
        report(download.failure());
        return 1;
    }
    return 0;
}
