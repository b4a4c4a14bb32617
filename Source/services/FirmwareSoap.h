#pragma once

#include "FirmwareDetails.h"
#include "FirmwarePreview.h"

#include <QObject>
#include <QString>

#include <functional>

namespace fw {
class FirmwareProxy;
}

// The Qt side of the firmware service. Made per request without a parent and moved to a thread
// of its own; a slot queued by name makes one blocking call and ends with a signal.
class FirmwareSoap : public QObject {
    Q_OBJECT

public:
    FirmwareSoap();

    FirmwarePreview preview() const;
    FirmwareDetails firmware() const;
    void reset();

    // The user's text for the proxy's last failed call; built before the call's memory is freed.
    static QString soapErrorMessage(fw::FirmwareProxy &proxy, const char *context);

public slots:
    void getCurrentFirmwarePreview(QString productName, int productId, int oxChipType,
                                   QString currentFirmwareVersion = QString());
    void getCurrentFirmware(QString productName, int productId, int oxChipType,
                            QString currentfirmwareVersion = QString());

signals:
    void previewRetrieved();
    void firmwareRetrieved();
    void error(QString message);

private:
    // One call on a proxy and runtime context of its own, pointed at the firmware service.
    // False, after emitting error with the text for context, when the call failed.
    bool callService(const char *context, const std::function<int(fw::FirmwareProxy &)> &call);

    FirmwarePreview m_preview;
    FirmwareDetails m_firmware;
};
