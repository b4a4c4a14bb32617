#include "mainwindow/lmx3.h"

#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QStandardPaths>

#include "common/AppClock.h"
#include "common/ProgressUpload.h"
#include "common/QuestionBox.h"
#include "common/SaveFileDialog.h"
#include "common/Version.h"
#include "common/WorkerThread.h"
#include "device/Device.h"
#include "device/RecordTexts.h"
#include "mainwindow/AppStartup.h"
#include "mainwindow/FirstPaint.h"
#include "mainwindow/LogFailureNotice.h"
#include "mainwindow/MainWindowRules.h"
#include "pages/about/WidgetAbout.h"
#include "pages/drive/WidgetDrive.h"
#include "pages/firmware/WidgetFirmware.h"
#include "pages/hpadco/WidgetHpaDco.h"
#include "pages/log/WidgetLog.h"
#include "pages/product/WidgetProduct.h"
#include "pages/settings/WidgetSettings.h"
#include "records/AppSettings.h"
#include "records/DeviceReport.h"
#include "records/ReportSaveRules.h"
#include "records/SqliteBatch.h"
#include "scan/DeviceIoManager.h"
#include "scan/ScanRules.h"

using namespace MainWindowRules;

LMX3::LMX3(QWidget *parent) : QMainWindow(parent)
{
    m_ui.setupUi(this);
    setWindowTitle(QStringLiteral("Lumaris - ") + QLatin1String(kAppVersion));
    setMinimumSize(900, 630);

    // A plain list view lets the style sheet's list rules reach the popup.
    m_ui.comboDeviceList->setView(new QListView());

    m_pageDrive = new WidgetDrive(this);
    m_pageProduct = new WidgetProduct(&m_log, this);
    m_pageHpaDco = new WidgetHpaDco(&m_log, this);
    m_pageFirmware = new WidgetFirmware(&m_log, this);
    m_pageSettings = new WidgetSettings(this);
    m_pageLog = new WidgetLog(&m_log, this);
    m_pageAbout = new WidgetAbout(this);
    m_ui.stackedWidget->addWidget(m_pageDrive);
    m_ui.stackedWidget->addWidget(m_pageProduct);
    m_ui.stackedWidget->addWidget(m_pageHpaDco);
    m_ui.stackedWidget->addWidget(m_pageFirmware);
    m_ui.stackedWidget->addWidget(new QLabel(tabName(TabAdministration)));
    m_ui.stackedWidget->addWidget(m_pageSettings);
    m_ui.stackedWidget->addWidget(m_pageLog);
    m_ui.stackedWidget->addWidget(m_pageAbout);

    // Hidden until a scan finds a device, but counted in the window's width.
    QSizePolicy savePolicy = m_ui.buttonSave->sizePolicy();
    savePolicy.setRetainSizeWhenHidden(true);
    m_ui.buttonSave->setSizePolicy(savePolicy);
    m_ui.buttonSave->hide();

    buildNavigation();
    createScanThread();
    connect(m_ui.comboDeviceList, SIGNAL(currentIndexChanged(int)), this, SLOT(refreshAllTabs()));
    connect(m_ui.buttonRescan, SIGNAL(clicked()), this, SLOT(rescan()));
    connect(m_pageProduct, SIGNAL(checkFirmware()), this, SLOT(switchToFirmware()));
    connect(m_ui.buttonSave, SIGNAL(clicked()), this, SLOT(saveInfoToFile()));
    refreshDeviceList();
    switchToTab(TabAbout);
    // Wide enough for its controls, measured in the application's style: at
    // larger type sizes the top bar needs more than the minimum. Measured
    // before it is shown, so that the window opens at its size and is drawn
    // whole at once, not widened (and drawn again) after.
    ensurePolished();
    resize(size().expandedTo(minimumSizeHint()));
    // Nor can the user make it narrower than that: the top bar's controls
    // would slide over each other.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    show();
    // The first scan may open with a question: it comes up over a window
    // that is already drawn, not over an empty frame.
    FirstPaint::waitFor(this, 1000);
    AppStartup::setWindowIcon();
    // The log is opened, and on a first start created, with its folder and
    // tables, before the first scan needs it, not before the window is
    // drawn: nothing uses it sooner.
    m_log.openFile();
    // An activity log that cannot be opened or written is told once, when
    // no other box or dialog is up.
    new LogFailureNotice(&m_log, this);
    // A due update check asks its question once the first scan has ended and
    // its boxes are closed, not over them; at once when the user declined
    // the scan.
    m_appCheckAfterScan = true;
    rescan();
    if (!m_scanThread->isRunning()) checkForAppUpdateWhenDue();
}

LMX3::~LMX3()
{
    // A scan still running (the program was asked to quit meanwhile) works
    // on the manager's lists and the device library: it ends before anything
    // it uses goes away, and the manager with it.
    delete m_scanThread;
    delete m_scanDialog;
    delete m_previousSnapshots;
    delete m_currentSnapshots;
}

void LMX3::buildNavigation()
{
    QTreeWidget *tree = m_ui.treeWidgetNav;
    tree->clear();
    tree->invisibleRootItem()->setData(0, Qt::UserRole, -1);
    tree->setAnimated(true);

    QTreeWidgetItem *administration = nullptr;
    for (int tab = TabDrive; tab <= TabAbout; ++tab) {
        auto *item = new QTreeWidgetItem(QStringList(tabName(tab)));
        item->setData(0, Qt::UserRole, tab);
        if ((tab == TabSettings || tab == TabLog) && administration)
            administration->addChild(item);
        else
            tree->addTopLevelItem(item);
        if (tab == TabAdministration) administration = item;
    }
    administration->setExpanded(false);

    connect(tree, SIGNAL(itemClicked(QTreeWidgetItem *, int)), this,
            SLOT(expandItem(QTreeWidgetItem *, int)));
    connect(tree, SIGNAL(itemSelectionChanged()), this, SLOT(switchToTab()));
}

// Depth-first, pre-order search from the invisible root.
QTreeWidgetItem *LMX3::treeItemFor(int tab) const
{
    QList<QTreeWidgetItem *> pending{m_ui.treeWidgetNav->invisibleRootItem()};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (item->data(0, Qt::UserRole).toInt() == tab) return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.prepend(item->child(i));
    }
    return nullptr;
}

void LMX3::switchToTab()
{
    QTreeWidgetItem *item = m_ui.treeWidgetNav->currentItem();
    if (!item) return;
    const int tab = item->data(0, Qt::UserRole).toInt();
    if (tab >= TabDrive && tab <= TabAbout) switchToTab(TabIndex(tab));
}

void LMX3::switchToTab(TabIndex tab)
{
    // Selecting the entry would call back into switchToTab() and refresh the
    // page twice; the caller's switch is the one that counts.
    {
        const QSignalBlocker blocker(m_ui.treeWidgetNav);
        m_ui.treeWidgetNav->setCurrentItem(treeItemFor(tab));
    }
    if (tab != TabAdministration) m_ui.stackedWidget->setCurrentIndex(tab);
    refreshTab(tab);
    m_ui.frameInfo->setVisible(tab < TabAdministration);
}

void LMX3::expandItem(QTreeWidgetItem *item, int)
{
    // An entry without entries under it has nothing to open; toggling it all
    // the same runs the tree's animation, which swallows the user's next
    // click while it lasts.
    if (item->childCount() == 0) return;
    item->setExpanded(!item->isExpanded());
}

int LMX3::selectedDeviceIndex() const
{
    if (m_ui.comboDeviceList->currentIndex() < 0) return -1;
    bool ok = false;
    const int index = m_ui.comboDeviceList->currentData(Qt::UserRole).toInt(&ok);
    return ok ? index : -1;
}

void LMX3::refreshTab(TabIndex tab)
{
    selectCurrentDevice();
    updateTimestamp();
    refreshPage(tab);
}

void LMX3::refreshAllTabs()
{
    // Every page is refreshed with the same selected device: it is looked up
    // in the log once, not once for each page.
    selectCurrentDevice();
    updateTimestamp();
    for (int tab = TabDrive; tab <= TabAbout; ++tab)
        refreshPage(TabIndex(tab));
}

void LMX3::selectCurrentDevice()
{
    const int index = selectedDeviceIndex();
    m_currentDevice = index == -1 ? nullptr : m_manager->devicePointer(index);
    if (m_currentDevice)
        m_log.setDevice(m_currentDevice->dock.productId,
                        RecordTexts::fieldText(m_currentDevice->dock.name),
                        RecordTexts::fieldText(m_currentDevice->dock.serialNumber));
}

void LMX3::refreshPage(TabIndex tab)
{
    switch (tab) {
    case TabDrive: m_pageDrive->refresh(m_currentDevice); break;
    case TabProduct: m_pageProduct->refresh(m_currentDevice); break;
    case TabHpaDco: m_pageHpaDco->refresh(m_currentDevice); break;
    case TabFirmware: m_pageFirmware->refresh(m_currentDevice); break;
    case TabSettings: m_pageSettings->refresh(); break;
    case TabLog:
        // The Log page reads the whole log. Out of sight, reading it shows
        // nothing, and showing it refreshes it (switchToTab): it is read only
        // while it is the page shown.
        if (m_ui.stackedWidget->currentWidget() == m_pageLog) m_pageLog->refresh();
        break;
    case TabAdministration:
    case TabAbout: break;
    }
}

void LMX3::refresh(bool allTabs)
{
    if (allTabs) {
        refreshAllTabs();
        return;
    }
    QTreeWidgetItem *item = m_ui.treeWidgetNav->currentItem();
    if (!item) return;
    const int tab = item->data(0, Qt::UserRole).toInt();
    if (tab == TabAdministration) {
        const QSignalBlocker blocker(m_ui.treeWidgetNav);
        item->setExpanded(!item->isExpanded());
    } else if (tab >= TabDrive && tab <= TabAbout) {
        refreshTab(TabIndex(tab));
    }
}

void LMX3::refresh()
{
    refresh(false);
}

void LMX3::switchToFirmware()
{
    switchToTab(TabFirmware);
}

void LMX3::saveInfoToFile()
{
    const int type = AppSettings::reportType();
    QString selectedFilter = ReportSaveRules::selectedFilter(type);
    const QString start = ReportSaveRules::proposedPath(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), type);

    const QString fileName = SaveFileDialog::getSaveFileName(
        this, saveReportCaption(), start, ReportSaveRules::filters(), &selectedFilter);
    if (fileName.isEmpty()) return;

    const Device device = m_manager->device(selectedDeviceIndex());
    const QDateTime scanTime = m_manager->lastScanTime();
    if (!DeviceReport::save(ReportSaveRules::savesAsText(fileName), fileName, &device, &scanTime))
        QMessageBox::critical(this, saveFailedTitle(), saveFailedText());
}

void LMX3::createScanThread()
{
    m_manager = new DeviceIoManager();
    m_scanThread = new WorkerThread(m_manager);
    // Direct: the scan thread ends its own loop as soon as the scan is done,
    // without a trip through the GUI thread, which may be waiting for it.
    connect(m_manager, SIGNAL(Finished()), m_scanThread, SLOT(quit()), Qt::DirectConnection);
    connect(m_scanThread, SIGNAL(finished()), this, SLOT(rescanDone()));
}

void LMX3::rescan()
{
    if (!QuestionBox::goAhead(this, AppSettings::warnRescan(), scanQuestionTitle(),
                              scanQuestionText()))
        return;
    // The last scan's rescanDone has not come yet; a second scan would
    // rewrite the lists under it.
    if (m_scanThread->isRunning()) return;
    // Made when the first scan starts, after the window has been drawn:
    // nothing shows it sooner.
    if (!m_scanDialog) {
        m_scanDialog = new ProgressUpload(true, nullptr);
        m_scanDialog->setLabelText(scanProgressText());
        m_scanDialog->setBusy(true);
    }
    m_scanDialog->show();
    m_scanThread->start();
    QMetaObject::invokeMethod(m_manager, "Scan", Qt::QueuedConnection);
}

void LMX3::rescanDone()
{
    const int count = m_manager->deviceCount();
    for (int i = 0; i < count; ++i)
        if (ScanRules::fetchesSmartDataAfterScan(m_manager->device(i))) m_manager->getSmartData(i);
    m_ui.buttonSave->setVisible(count > 0);
    refreshDeviceList();
    updateTimestamp();
    refreshAllTabs();
    m_scanDialog->close();
    if (m_appCheckAfterScan) checkForAppUpdateWhenDue();
}

void LMX3::checkForAppUpdateWhenDue()
{
    m_appCheckAfterScan = false;
    if (appCheckDue(AppSettings::appCheckFrequency(), AppSettings::lastAppCheck(),
                    QDateTime::fromMSecsSinceEpoch(AppClock::currentMSecsSinceEpoch())))
        m_pageAbout->checkForUpdates(false);
}

void LMX3::refreshDeviceList()
{
    QComboBox *combo = m_ui.comboDeviceList;
    {
        // The products and their detection entries reach the log's file in
        // one transaction, committed before any box can keep the user waiting.
        const SqliteBatch batch(m_log);
        combo->blockSignals(true);
        combo->clear();
        const int count = m_manager->deviceCount();
        for (int i = 0; i < count; ++i) {
            const Device d = m_manager->device(i);
            m_log.addDevice(d.dock.productId, RecordTexts::fieldText(d.dock.name),
                            RecordTexts::fieldText(d.dock.serialNumber),
                            RecordTexts::fieldText(d.dock.firmwareNumber));
            combo->addItem(deviceEntryText(d), i);
        }

        takeDeviceSnapshot();
        logDeviceChanges();

        const int page = pageAfterScan(m_ui.stackedWidget->currentIndex(), count,
                                       count > 0 && m_manager->device(0).drive.present);
        if (combo->count() == 0) {
            combo->addItem(noDevicesText(), -1);
        } else if (page != -1) {
            combo->setCurrentIndex(0);
            switchToTab(TabIndex(page));
        }
        combo->blockSignals(false);
    }
    showIncompatibleDevices();
}

void LMX3::takeDeviceSnapshot()
{
    delete m_previousSnapshots;
    m_previousSnapshots = m_currentSnapshots;
    m_currentSnapshots = new QList<DeviceSnapshot>();
    for (int i = 0; i < m_manager->deviceCount(); ++i)
        m_currentSnapshots->append(DeviceSnapshot::fromDevice(m_manager->device(i)));
}

void LMX3::logDeviceChanges()
{
    // Without a previous list nothing counts as new; the window makes one
    // while it is built, so the first scan logs every device.
    if (m_currentSnapshots->isEmpty() || !m_previousSnapshots) return;

    const QList<int> changed =
        DeviceSnapshot::newOrChanged(*m_previousSnapshots, *m_currentSnapshots);
    const QDateTime scanTime = m_manager->lastScanTime();
    for (int i : changed) {
        const DeviceSnapshot &s = m_currentSnapshots->at(i);
        m_log.setDevice(s.productId, s.name, s.serial);
        // Product 55 also states its read/write mode in the entry.
        m_log.logDetection(s.driveModel, s.driveSerial, &scanTime,
                           s.productId == 55 ? &s.rwStatus : nullptr);
    }
}

void LMX3::showIncompatibleDevices()
{
    const int count = m_manager->incompatibleCount();
    if (count == 0) return;

    QString lines;
    for (int i = 0; i < count; ++i)
        lines += incompatibleDeviceText(m_manager->incompatibleDevice(i));

    QMessageBox box(QMessageBox::Warning, incompatibleDevicesTitle(), incompatibleDevicesText());
    box.setDetailedText(lines);
    box.exec();
}

void LMX3::updateTimestamp()
{
    m_ui.timestamp->setText(timestampText(m_manager->lastScanTime()));
}
