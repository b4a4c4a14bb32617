/*
 * Builds the main window. A navigation tree whose entries carry their tab index as user data
 * drives a stacked widget whose pages sit at those same indices, with Settings and Log nested
 * under Administration. Choosing an entry, changing the device in the combo box or calling refresh
 * reloads pages through refreshTab. The constructor builds pages and tree, shows the window,
 * offers a rescan and may start a due update check.
 */
#include "lmx3.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>

#include "AppSettings.h"
#include "Device.h"
#include "ProgressUpload.h"
#include "WidgetAbout.h"
#include "WidgetDrive.h"
#include "WidgetFirmware.h"
#include "WidgetHpaDco.h"
#include "WidgetLog.h"
#include "WidgetProduct.h"
#include "WidgetSettings.h"

namespace {

// Indexed by TabIndex from TabDrive to TabAbout; the stacked widget's pages are added in this same
// order, so a tab number is also its page index.
const char *const kTabNames[8] = {"Drive",          "Product",  "HPA/DCO Behavior",
                                  "Firmware",       "Administration", "Settings",
                                  "Log",            "About"};

} // namespace

// Whole seconds from when to now, shown in the largest unit reached, truncated: 125 s is "2
// minutes", 3600 s is "1 hour"; only a count of exactly 1 drops the plural s.
QString timeSinceText(const QDateTime &when, const QDateTime &now)
{
    const int s = int(when.secsTo(now));
    int count;
    QString text;
    if (s < 60) {
        count = s;
        text = QStringLiteral("%1 second%2");
    } else if (s < 3600) {
        count = s / 60;
        text = QStringLiteral("%1 minute%2");
    } else {
        count = s / 3600;
        text = QStringLiteral("%1 hour%2");
    }
    return text.arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Frequencies 1, 2 and 3 need at least 1, 7 and 30 calendar days since the last check; 0 and any
// other value are never due. The difference is absolute, so a stored time in the future also
// counts, and a stored 0 (the epoch) is always due.
bool LMX3::appCheckDue(int frequency, qulonglong lastCheckMs, const QDateTime &now)
{
    if (frequency == 0)
        return false;
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(qint64(lastCheckMs));
    const qint64 days = qAbs(last.daysTo(now));
    return (frequency == 1 && days >= 1) || (frequency == 2 && days >= 7)
           || (frequency == 3 && days >= 30);
}

LMX3::LMX3(QWidget *parent) : QMainWindow(parent)
{
    ui.setupUi(this);
    setWindowTitle(QStringLiteral("Lumaris - 3.0.0.4"));
    setMinimumSize(900, 630);

    // A plain list view lets the style sheet's list rules reach the popup.
    ui.comboDeviceList->setView(new QListView());

    pageDrive = new WidgetDrive(this);
    pageProduct = new WidgetProduct(nullptr, this);
    pageHpaDco = new WidgetHpaDco(nullptr, this);
    pageFirmware = new WidgetFirmware(nullptr, this);
    pageSettings = new WidgetSettings(this);
    pageLog = new WidgetLog(nullptr, this);
    pageAbout = new WidgetAbout(this);
    ui.stackedWidget->addWidget(pageDrive);
    ui.stackedWidget->addWidget(pageProduct);
    ui.stackedWidget->addWidget(pageHpaDco);
    ui.stackedWidget->addWidget(pageFirmware);
    // A bare label fills the Administration slot so later pages keep their indices; switchToTab
    // never makes it current.
    ui.stackedWidget->addWidget(new QLabel(QStringLiteral("Administration")));
    ui.stackedWidget->addWidget(pageSettings);
    ui.stackedWidget->addWidget(pageLog);
    ui.stackedWidget->addWidget(pageAbout);

    // Hidden until a scan finds a device, but counted in the window's width.
    QSizePolicy savePolicy = ui.buttonSave->sizePolicy();
    savePolicy.setRetainSizeWhenHidden(true);
    ui.buttonSave->setSizePolicy(savePolicy);
    ui.buttonSave->hide();

    buildNavigation();
    createScanThread();
    connect(ui.comboDeviceList, SIGNAL(currentIndexChanged(int)), this, SLOT(refreshAllTabs()));
    connect(ui.buttonRescan, SIGNAL(clicked()), this, SLOT(rescan()));
    connect(pageProduct, SIGNAL(checkFirmware()), this, SLOT(switchToFirmware()));
    connect(ui.buttonSave, SIGNAL(clicked()), this, SLOT(saveInfoToFile()));
    refreshDeviceList();
    switchToTab(TabAbout);
    show();
    // Wide enough for its controls, measured once shown in the application's
    // style: at larger type sizes the top bar needs more than the minimum.
    resize(size().expandedTo(minimumSizeHint()));
    rescan();

    // An update check runs only when the stored frequency and last-check time make one due.
    if (appCheckDue(AppSettings::appCheckFrequency(), AppSettings::lastAppCheck(),
                    QDateTime::currentDateTime()))
        pageAbout->checkForUpdates(false);
}

LMX3::~LMX3()
{
}

void LMX3::buildNavigation()
{
    QTreeWidget *tree = ui.treeWidgetNav;
    tree->clear();
    // The invisible root carries -1, which matches no tab, so searches and selection handlers pass
    // over it.
    tree->invisibleRootItem()->setData(0, Qt::UserRole, -1);
    tree->setAnimated(true);

    QTreeWidgetItem *administration = nullptr;
    for (int tab = TabDrive; tab <= TabAbout; ++tab) {
        auto *item = new QTreeWidgetItem(QStringList(QString::fromLatin1(kTabNames[tab])));
        item->setData(0, Qt::UserRole, tab);
        // Settings and Log go under Administration, which the loop meets before them; every other
        // entry is top level.
        if ((tab == TabSettings || tab == TabLog) && administration)
            administration->addChild(item);
        else
            tree->addTopLevelItem(item);
        if (tab == TabAdministration)
            administration = item;
    }
    administration->setExpanded(false);

    connect(tree, SIGNAL(itemClicked(QTreeWidgetItem *, int)), this,
            SLOT(expandItem(QTreeWidgetItem *, int)));
    // A selection change, from a click or the keyboard, switches the page through switchToTab().
    connect(tree, SIGNAL(itemSelectionChanged()), this, SLOT(switchToTab()));
}

// Depth-first, pre-order search from the invisible root.
QTreeWidgetItem *LMX3::treeItemFor(int tab) const
{
    QList<QTreeWidgetItem *> pending{ui.treeWidgetNav->invisibleRootItem()};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (item->data(0, Qt::UserRole).toInt() == tab)
            return item;
        // Children are prepended last to first so they are taken in tree order, before the rest of
        // the list.
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.prepend(item->child(i));
    }
    return nullptr;
}

void LMX3::switchToTab()
{
    QTreeWidgetItem *item = ui.treeWidgetNav->currentItem();
    if (!item)
        return;
    const int tab = item->data(0, Qt::UserRole).toInt();
    if (tab >= TabDrive && tab <= TabAbout)
        switchToTab(TabIndex(tab));
}

void LMX3::switchToTab(TabIndex tab)
{
    // Selecting the entry would call back into switchToTab() and refresh the
    // page twice; the caller's switch is the one that counts.
    {
        const QSignalBlocker blocker(ui.treeWidgetNav);
        ui.treeWidgetNav->setCurrentItem(treeItemFor(tab));
    }
    // Administration has no page of its own: the previous page stays shown beneath the selected
    // group entry.
    if (tab != TabAdministration)
        ui.stackedWidget->setCurrentIndex(tab);
    refreshTab(tab);
    // The info frame shows only for the tabs before Administration: Drive, Product, HPA/DCO
    // Behavior and Firmware.
    ui.frameInfo->setVisible(tab < TabAdministration);
}

void LMX3::expandItem(QTreeWidgetItem *item, int)
{
    // Toggles on every click, so a second click on a group collapses it again.
    item->setExpanded(!item->isExpanded());
}

int LMX3::selectedDeviceIndex() const
{
    // -1 when nothing is selected or the entry's data is not a number; the placeholder entry also
    // carries -1.
    if (ui.comboDeviceList->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int index = ui.comboDeviceList->currentData(Qt::UserRole).toInt(&ok);
    return ok ? index : -1;
}

void LMX3::refreshTab(TabIndex tab)
{
    currentDevice = nullptr;
    updateTimestamp();

    // Administration and About have nothing to reload here.
    switch (tab) {
    case TabDrive:
        pageDrive->refresh(currentDevice);
        break;
    case TabProduct:
        pageProduct->refresh(currentDevice);
        break;
    case TabHpaDco:
        pageHpaDco->refresh(currentDevice);
        break;
    case TabFirmware:
        pageFirmware->refresh(currentDevice);
        break;
    case TabSettings:
        pageSettings->refresh();
        break;
    case TabLog:
        pageLog->refresh();
        break;
    case TabAdministration:
    case TabAbout:
        break;
    }
}

void LMX3::refreshAllTabs()
{
    // Reloads every page, not only the visible one; the device combo's index change lands here.
    for (int tab = TabDrive; tab <= TabAbout; ++tab)
        refreshTab(TabIndex(tab));
}

void LMX3::refresh(bool allTabs)
{
    if (allTabs) {
        refreshAllTabs();
        return;
    }
    QTreeWidgetItem *item = ui.treeWidgetNav->currentItem();
    if (!item)
        return;
    const int tab = item->data(0, Qt::UserRole).toInt();
    // Refreshing while on Administration toggles the group instead, with the tree's signals
    // blocked.
    if (tab == TabAdministration) {
        const QSignalBlocker blocker(ui.treeWidgetNav);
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
    int type = AppSettings::reportType();
    if (type != 1)
        type = 0; // a stored type the Settings page never writes means HTML
    const QString filters[2] = {QStringLiteral("HTML File (*.html)"),
                                QStringLiteral("Text File (*.txt)")};
    const QString extensions[2] = {QStringLiteral(".html"), QStringLiteral(".txt")};
    // The stored report type picks the starting filter and the proposed file's extension: type 1
    // starts on "New Device Report.txt" in the Documents folder.
    QString selectedFilter = filters[type];
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          + QDir::separator() + QStringLiteral("New Device Report")
                          + extensions[type];

    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Device Information"), start,
        QStringLiteral("HTML File (*.html);;Text File (*.txt)"), &selectedFilter);
    if (fileName.isEmpty())
        return;
}

void LMX3::createScanThread()
{
    scanDialog = new ProgressUpload(true, nullptr);
    scanDialog->setLabelText(QStringLiteral("Scanning for devices..."));
    scanDialog->setBusy(true);
}

void LMX3::rescan()
{
    // Asked only while the warning setting is on; any answer but Yes stops here.
    if (AppSettings::warnRescan()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, QStringLiteral("Please Read"),
            QStringLiteral("Scanning for Tovra products may temporarily dismount any attached hard "
                           "drives. Please ensure all data transfers have ended before "
                           "continuing.\n\nWould you like to proceed?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }
}

void LMX3::rescanDone()
{
}

void LMX3::refreshDeviceList()
{
    // The blocker keeps clearing and refilling the combo from firing refreshAllTabs for each
    // change.
    const QSignalBlocker blocker(ui.comboDeviceList);
    ui.comboDeviceList->clear();
    takeDeviceSnapshot();
    logDeviceChanges();
    // With no device listed, a placeholder entry holding -1 keeps the combo non-empty;
    // selectedDeviceIndex returns -1 for it.
    if (ui.comboDeviceList->count() == 0)
        ui.comboDeviceList->addItem(QStringLiteral("No devices found."), -1);
    showIncompatibleDevices();
}

void LMX3::takeDeviceSnapshot()
{
    // Rotates the snapshots: the older list is deleted, the current one becomes previous, and a
    // new empty list starts.
    delete previousSnapshots;
    previousSnapshots = currentSnapshots;
    currentSnapshots = new QList<DeviceSnapshot>();
}

void LMX3::logDeviceChanges()
{
}

void LMX3::showIncompatibleDevices()
{
}

void LMX3::updateTimestamp()
{
    const QDateTime scanTime;
    ui.timestamp->setText(QStringLiteral("Information last retrieved at %1 (%2 ago).")
                              .arg(scanTime.toString(QStringLiteral("h:mm AP on MMMM d, yyyy")),
                                   timeSinceText(scanTime)));
}
