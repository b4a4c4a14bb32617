#pragma once

#include <QPointer>
#include <QString>

#include "common/LazyPage.h"
#include "pages/firmware/FirmwarePageTexts.h"
#include "ui_WidgetFirmware.h"

class ActivityLog;
class FirmwareSoap;
struct Device;

// The Firmware page: the selected device's product and firmware, and on
// request the firmware service's answer for its product, each check on a
// thread of its own and at most five a minute once five have run. The
// upgrade itself is Tunewright's, which the page offers to download.
class WidgetFirmware : public LazyPage {
    Q_OBJECT
public:
    // Each check runs on a WorkerThread of this page's: closing the page
    // waits for the checks still under way (each ends within its time-outs).
    WidgetFirmware(ActivityLog *log, QWidget *parent = nullptr);

    // Shows the device, or the no-device message for null. A check under way
    // for the same device goes on (its outcome is shown when it comes); for
    // another device, or none, it is set aside and its outcome not shown.
    void refresh(const Device *device);

public slots:
    void checkForUpdates();
    void updateFound();
    void error(QString message);
    void goToTunewright();

private:
    void buildForm() override;

    void showNoDeviceMessage();
    void showDetails(const Device *device);
    // The status and check button of the details, before or after a check.
    void showCheckable();
    QString setTunewrightButton();

    Ui_WidgetFirmware m_ui;
    const Device *m_device = nullptr; // not owned: the scan manager's record
    QString m_productName;
    QString m_firmwareVersion;
    int m_productId = -1;
    int m_oxChipType = -1;
    bool m_launchMode = false;
    QString m_tunewrightLink;
    // The client whose outcome the page shows next; it goes with its thread.
    QPointer<FirmwareSoap> m_soap;
    int m_requestCount = 0;
    FirmwarePageTexts::CheckedDevice m_checked; // what m_soap was asked about
};
