#pragma once

#include "appStub.h"

#include <QObject>
#include <QString>

namespace app {
class AppUpdateProxy;
}

// The Qt side of the application-update service. Made per check without a parent and moved to
// a thread of its own, whose started() runs checkForUpdates; ends with finished() or error().
class AppUpdateSoap : public QObject {
    Q_OBJECT

public:
    AppUpdateSoap();

    // A usable answer only after finished(). Its texts are the service's, untrusted: for
    // plain-text display only.
    app::AppUpdateInfo updateInfo() const;
    void clearUpdateInfo();

    // The user's text for the proxy's last failed call, by the firmware client's rule.
    static QString soapErrorMessage(app::AppUpdateProxy &proxy, const char *context);

public slots:
    void checkForUpdates();

signals:
    void finished();
    void error(QString message);

private:
    app::AppUpdateInfo m_updateInfo;
};
