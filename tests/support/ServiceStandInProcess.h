// Runs the stand-in for the maker's services (tools/services) on an answer
// file as a child process, as scripts/run-demo does, until it goes. Needs the
// update-service clients' headers (a test that links lmxservices).
#pragma once

#include <QProcess>
#include <QString>

#include "ServiceEndpoints.h"

class StandIn {
public:
    explicit StandIn(const QString &answers)
    {
        mProcess.start(qEnvironmentVariable("LMX_TOOLS_DIR") + "/services-standin", {answers});
        if (mProcess.waitForReadyRead(10000))
            mOrigin = QString::fromUtf8(mProcess.readLine()).trimmed();
    }
    ~StandIn()
    {
        mProcess.terminate();
        mProcess.waitForFinished(5000);
    }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    // "http://127.0.0.1:<port>", empty when it did not start.
    QString origin() const { return mOrigin; }
    // Points the clients at it as scripts/run-demo does.
    void pointClientsHere() const
    {
        qputenv(ServiceEndpoints::firmwareVariable, (mOrigin + "/services/soap.php").toUtf8());
        qputenv(ServiceEndpoints::appUpdateVariable,
                (mOrigin + "/downloads/app_check_update.php").toUtf8());
    }

private:
    QProcess mProcess;
    QString mOrigin;
};
