/*
 * Asks the application-update service, in one blocking call, for the newest release of this
 * application. The answer is kept only when it offers an available app with a download URL;
 * otherwise the record is cleared and error is emitted, so a caller reads updateInfo after
 * finished alone.
 */
#include "AppUpdateSoap.h"

#include "ServiceEndpoints.h"
#include "SoapErrorText.h"
#include "SoapWire.h"
#include "appAppUpdateProxy.h"

namespace {
constexpr int applicationId = 961;
constexpr char applicationVersion[] = LMX_APP_VERSION;
} // namespace

AppUpdateSoap::AppUpdateSoap()
{
    clearUpdateInfo();
}

app::AppUpdateInfo AppUpdateSoap::updateInfo() const
{
    return m_updateInfo;
}

void AppUpdateSoap::clearUpdateInfo()
{
    m_updateInfo = app::AppUpdateInfo();
}

QString AppUpdateSoap::soapErrorMessage(app::AppUpdateProxy &proxy, const char *context)
{
    return soapErrorText(context, proxy.soap->error, proxy.soap_fault_string(),
                         lmxSoapAnswerCut(proxy.soap));
}

void AppUpdateSoap::checkForUpdates()
{
    clearUpdateInfo();
    app::AppUpdateProxy proxy;
    const QByteArray endpoint = ServiceEndpoints::appUpdate();
    // The proxy holds only this pointer, so endpoint must stay alive until the call and destroy
    // are done.
    proxy.soap_endpoint = endpoint.constData();
    lmxSoapPrepareCall(proxy.soap);

    const int code = proxy.GetAppUpdateInfo(applicationId, applicationVersion, m_updateInfo);
    if (code != SOAP_OK) {
        // The text is built before destroy, because destroy frees the call's memory, the fault
        // text included.
        const QString message = soapErrorMessage(proxy, "checkForUpdates");
        emit error(message);
        proxy.destroy();
        return;
    }
    proxy.destroy();
    // A call that succeeded but offers no available app or no URL still counts as failure, and the
    // record is cleared so no partial answer is left.
    if (m_updateInfo.currentApp.available && !m_updateInfo.currentApp.url.empty()) {
        emit finished();
        return;
    }
    clearUpdateInfo();
    emit error(QStringLiteral("Update check failed."));
}
