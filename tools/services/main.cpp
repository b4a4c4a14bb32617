// Stands in for the maker's firmware and application-update services, and
// serves plain files, on 127.0.0.1 from an answer file (StandInAnswers.h):
//     services-standin ANSWERS [--port N]
// Once it listens it prints its origin, "http://127.0.0.1:<port>", as one
// line on standard output; each request it answers gets a line on standard
// error. It runs until it is ended.
#include <QCoreApplication>
#include <QTextStream>

#include "ServiceStandIn.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QTextStream err(stderr);
    quint16 port = 0;
    bool usable = true;
    const int portAt = arguments.indexOf(QStringLiteral("--port"));
    if (portAt >= 0) {
        port = arguments.value(portAt + 1).toUShort(&usable);
        arguments.erase(arguments.begin() + portAt,
                        arguments.begin() + qMin(portAt + 2, arguments.size()));
    }
    if (!usable || arguments.size() != 1) {
        err << "usage: services-standin ANSWERS [--port N]\n";
        return 2;
    }

    StandInAnswers answers;
    QString error;
    if (!answers.load(arguments.at(0), &error)) {
        err << "services-standin: " << error << '\n';
        return 1;
    }
    ServiceStandIn server(std::move(answers));
    if (!server.start(port)) {
        err << "services-standin: cannot listen on 127.0.0.1 port " << port << ": "
            << server.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << server.origin() << Qt::endl;
    return app.exec();
}
