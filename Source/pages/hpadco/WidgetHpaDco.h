#pragma once

#include "common/LazyPage.h"
#include "device/Device.h"
#include "ui_WidgetHpaDco.h"

class ActivityLog;

// Page 2 of the main window: how the selected device handles an HPA or DCO
// it finds on a drive, or why that is not shown here. It only shows: nothing
// is written to the device, the log or the settings.
class WidgetHpaDco : public LazyPage {
    Q_OBJECT
public:
    WidgetHpaDco(ActivityLog *log, QWidget *parent = nullptr);
    ~WidgetHpaDco() override;
    void refresh(const Device *device);

private:
    void buildForm() override;
    void showNoDeviceMessage();
    void showDetails(const Device &device);
    void setModeButton(int mode);
    void setMessage(const QString &text);

    Ui_WidgetHpaDco m_ui;
    Device m_device; // a copy of the record last shown
    [[maybe_unused]] ActivityLog
        *m_log; // borrowed from the main window; the page writes no entries
};
