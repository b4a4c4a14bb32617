#pragma once

#include "common/LazyPage.h"
#include "ui_WidgetDrive.h"

struct Device;

// Page 0 of the main window: the drive behind the selected device, with its
// details, capacity table and status. It only reads the record it is given.
class WidgetDrive : public LazyPage {
    Q_OBJECT
public:
    explicit WidgetDrive(QWidget *parent = nullptr);
    ~WidgetDrive() override;

public slots:
    void refresh(const Device *dev);

private:
    void buildForm() override;
    void showNoDriveMessage(const Device *dev);
    void showDetails();
    void showCapacity();
    void showStatus();

    Ui_WidgetDrive m_ui;
    const Device *m_device = nullptr; // the last record with a drive; the scan manager owns it
};
