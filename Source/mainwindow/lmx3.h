#pragma once

#include <QList>
#include <QMainWindow>

#include "mainwindow/DeviceSnapshot.h"
#include "mainwindow/MainWindowRules.h"
#include "records/ActivityLog.h"
#include "ui_lmx3.h"

class DeviceIoManager;
class ProgressUpload;
class QTreeWidgetItem;
class WidgetAbout;
class WidgetDrive;
class WidgetFirmware;
class WidgetHpaDco;
class WidgetLog;
class WidgetProduct;
class WidgetSettings;
class WorkerThread;
struct Device;

// The application's main window: navigation tree, page stack, device combo,
// rescan and report saving. It owns the activity log and, for its whole
// life, the scan manager and the thread the scans run on.
class LMX3 : public QMainWindow {
    Q_OBJECT
public:
    explicit LMX3(QWidget *parent = nullptr);
    ~LMX3() override;

public slots:
    void rescan();
    void rescanDone();
    void expandItem(QTreeWidgetItem *item, int column);
    void switchToTab();
    void switchToTab(MainWindowRules::TabIndex tab);
    void refreshAllTabs();
    void refresh(bool allTabs);
    void refresh();
    void refreshTab(MainWindowRules::TabIndex tab);
    void switchToFirmware();
    void saveInfoToFile();

private:
    void buildNavigation();
    QTreeWidgetItem *treeItemFor(int tab) const;
    int selectedDeviceIndex() const;
    // The combo's device becomes the pages' record and the log's current device.
    void selectCurrentDevice();
    void refreshPage(MainWindowRules::TabIndex tab);
    void createScanThread();
    void refreshDeviceList();
    void takeDeviceSnapshot();
    void logDeviceChanges();
    void showIncompatibleDevices();
    void updateTimestamp();
    void checkForAppUpdateWhenDue();

    Ui_LMX3Class m_ui;
    WidgetDrive *m_pageDrive;
    WidgetProduct *m_pageProduct;
    WidgetHpaDco *m_pageHpaDco;
    WidgetFirmware *m_pageFirmware;
    WidgetSettings *m_pageSettings;
    WidgetLog *m_pageLog;
    WidgetAbout *m_pageAbout;
    DeviceIoManager *m_manager = nullptr; // lives on the scan thread
    WorkerThread *m_scanThread = nullptr; // owns the manager
    Device *m_currentDevice = nullptr;
    QList<DeviceSnapshot> *m_previousSnapshots = nullptr;
    QList<DeviceSnapshot> *m_currentSnapshots = nullptr;
    // Opened once the window is drawn: on a first start its file is created.
    ActivityLog m_log{ActivityLog::Opening::Later};
    ProgressUpload *m_scanDialog = nullptr;
    // The start-up update check waits for the first scan and its boxes.
    bool m_appCheckAfterScan = false;
};
