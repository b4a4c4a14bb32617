#pragma once

#include <QByteArray>
#include <QString>

// Where the update-service clients send their calls: the built-in hosts, unless the environment
// names a stand-in for the services (as scripts/run-demo does) or a test has pointed them at a
// local double; the test's setting wins. Set before any call starts; the clients read it on
// their worker threads.
class ServiceEndpoints {
public:
    static const char firmwareBuiltIn[];
    static const char appUpdateBuiltIn[];
    // The environment variables that name a stand-in's endpoint URLs.
    static const char firmwareVariable[];
    static const char appUpdateVariable[];

    // The endpoint URL in local 8-bit form, as the proxies take it.
    static QByteArray firmware();
    static QByteArray appUpdate();

    // An empty url goes back to the built-in endpoint.
    static void setFirmware(const QString &url);
    static void setAppUpdate(const QString &url);
};
