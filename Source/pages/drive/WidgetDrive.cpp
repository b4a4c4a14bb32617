/*
 * Fills the Drive page's form from DrivePageTexts one group at a time. The form is built lazily:
 * refresh calls ensureForm first, and buildForm starts the page in the no-product state. A record
 * with a drive hides the subtitle label, names it subtitle again, and then fills the details,
 * capacity and status groups. Otherwise all three groups hide, and the same label, renamed
 * message, carries the framed text. rename restyles the label only when its object name actually
 * changes.
 */
#include "pages/drive/WidgetDrive.h"

#include "device/Device.h"
#include "pages/drive/DrivePageTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>

namespace {

// The style sheet selects the label by its object name: a new name takes
// effect once the label is polished again and its frame (the padding and
// border) measured again, which a style change makes it do.
void rename(QLabel *label, const char *name)
{
    // An unchanged name returns early, so a refresh does not re-polish the label each time.
    if (label->objectName() == QLatin1String(name)) return;
    label->setObjectName(QLatin1String(name));
    // Unpolish then polish makes the style sheet match its selectors against the new name.
    label->style()->unpolish(label);
    label->style()->polish(label);
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(label, &change);
}

void showRow(const DrivePageTexts::CapacityRow &row, QLabel *title, QLabel *sectors, QLabel *bytes,
             QLabel *percent)
{
    sectors->setText(row.sectors);
    bytes->setText(row.bytes);
    percent->setText(row.percent);
    // The title and the three values share row.shown, so a hidden row leaves no stray title
    // behind.
    for (QLabel *label : {title, sectors, bytes, percent})
        label->setVisible(row.shown);
}

} // namespace

WidgetDrive::WidgetDrive(QWidget *parent) : LazyPage(parent) {}

void WidgetDrive::buildForm()
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("Drive"));
    // A null record gives the no-product text until the first refresh arrives.
    showNoDriveMessage(nullptr);
}

WidgetDrive::~WidgetDrive() = default;

void WidgetDrive::refresh(const Device *dev)
{
    ensureForm();
    // A record without a drive leaves m_device at the last record that had one; nothing reached
    // from this branch reads it.
    if (!dev || !dev->drive.present) {
        showNoDriveMessage(dev);
        return;
    }
    m_device = dev;
    // Hiding and renaming the subtitle undoes showNoDriveMessage before the groups appear.
    m_ui.subtitle->hide();
    rename(m_ui.subtitle, "subtitle");
    showDetails();
    showCapacity();
    showStatus();
}

void WidgetDrive::showNoDriveMessage(const Device *dev)
{
    m_ui.groupCapacity->hide();
    m_ui.groupStatus->hide();
    m_ui.groupDetails->hide();
    m_ui.title->setText(QStringLiteral("Drive"));
    // The message name lets the style sheet frame the no-drive text, unlike the plain subtitle.
    rename(m_ui.subtitle, "message");
    m_ui.subtitle->setText(DrivePageTexts::noDriveMessage(dev));
    m_ui.subtitle->show();
}

void WidgetDrive::showDetails()
{
    const DrivePageTexts::Details d = DrivePageTexts::details(*m_device);
    m_ui.groupDetails->show();
    m_ui.manufacturer->setText(d.manufacturer);
    m_ui.model->setText(d.model);
    m_ui.serial->setText(d.serial);
    m_ui.fwRev->setText(d.fwRev);
    m_ui.modelTitle->setText(d.modelTitle);
    PageTexts::showLabelText(m_ui.volumes, d.volumes);
    m_ui.volumesTitle->setText(d.volumesTitle);
}

void WidgetDrive::showCapacity()
{
    const DrivePageTexts::Capacity c = DrivePageTexts::capacity(*m_device);
    m_ui.groupCapacity->show();
    showRow(c.max, m_ui.capacityMaxTitle, m_ui.capacityMaxSectors, m_ui.capacityMaxBytes,
            m_ui.capacityMaxPercent);
    showRow(c.visible, m_ui.capacityVisibleTitle, m_ui.capacityVisibleSectors,
            m_ui.capacityVisibleBytes, m_ui.capacityVisiblePercent);
    showRow(c.hpa, m_ui.hpaTitle, m_ui.hpaSectors, m_ui.hpaBytes, m_ui.hpaPercent);
    showRow(c.dco, m_ui.dcoTitle, m_ui.dcoSectors, m_ui.dcoBytes, m_ui.dcoPercent);
    showRow(c.unused, m_ui.capacityUnusedTitle, m_ui.capacityUnusedSectors,
            m_ui.capacityUnusedBytes, m_ui.capacityUnusedPercent);
    // The LED notes appear exactly where capacity hid the hpa or dco row on a dock product.
    m_ui.hpaNoSizeTitle->setVisible(c.hpaLedShown);
    m_ui.hpaNoSize->setVisible(c.hpaLedShown);
    m_ui.dcoNoSizeTitle->setVisible(c.dcoLedShown);
    m_ui.dcoNoSize->setVisible(c.dcoLedShown);
    m_ui.sectorSize->setText(c.sectorSize);
}

void WidgetDrive::showStatus()
{
    const DrivePageTexts::Status s = DrivePageTexts::status(*m_device);
    m_ui.groupStatus->setVisible(s.shown);
    // With the group hidden, none of its labels are touched.
    if (!s.shown) return;
    // Health is filled before the message branch, so it is set whether or not the other values
    // give way to the message.
    PageTexts::showLabelText(m_ui.health, s.health);
    m_ui.statusMessage->setVisible(s.messageShown);
    m_ui.statusInfo->setVisible(!s.messageShown);
    if (s.messageShown) {
        m_ui.statusMessage->setText(s.message);
        return;
    }
    PageTexts::showLabelText(m_ui.temperature, s.temperature);
    PageTexts::showLabelText(m_ui.startsStops, s.startsStops);
    PageTexts::showLabelText(m_ui.powerCycles, s.powerCycles);
    PageTexts::showLabelText(m_ui.badSectors, s.badSectors);
}
