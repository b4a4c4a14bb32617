/*
 * Runs the Log page: a device combo filled from ActivityLog, a plain-text view of the chosen
 * entries, and Clear and Save buttons that ask for their scope. refresh rebuilds the combo with
 * signals blocked, then calls updateLog for the current index. updateLog shows the entries, the
 * log-failure text or the empty text. showText keeps the exact shown text and whether it is the
 * failure text, which saveLog uses for the selected device. Id -1 means all devices throughout.
 */
#include "pages/log/WidgetLog.h"

#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "common/SaveFileDialog.h"
#include "pages/log/LogPageRules.h"
#include "records/ActivityLog.h"
#include "records/WholeFileSave.h"

namespace {

enum class Scope { None, SelectedDevice, AllDevices };

// Asks the page's three-button question: "Selected Device", "All Devices" and
// the given way out, which closing the box also takes.
Scope askScope(const char *title, const char *text, const char *wayOut, bool wayOutIsDefault)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QString::fromLatin1(title));
    box.setText(QString::fromLatin1(text));
    QPushButton *selected =
        box.addButton(QString::fromLatin1(LogPageRules::kSelectedDevice), QMessageBox::AcceptRole);
    QPushButton *all = box.addButton(QString::fromLatin1(LogPageRules::kAllDevicesButton),
                                     QMessageBox::AcceptRole);
    QPushButton *out = box.addButton(QString::fromUtf8(wayOut), QMessageBox::RejectRole);
    box.setEscapeButton(out);
    // Clearing passes true, so Enter lands on the way out. Saving passes false and leaves the
    // default button to QMessageBox.
    if (wayOutIsDefault) box.setDefaultButton(out);
    box.exec();
    // The clicked button is compared by pointer, so the way out, Escape or closing the box all
    // fall through to None.
    if (box.clickedButton() == selected) return Scope::SelectedDevice;
    if (box.clickedButton() == all) return Scope::AllDevices;
    return Scope::None;
}

} // namespace

WidgetLog::WidgetLog(ActivityLog *log, QWidget *parent) : LazyPage(parent), m_log(log) {}

void WidgetLog::buildForm()
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("Log"));
    // A plain list view lets the style sheet's list rules reach the popup.
    m_ui.device->setView(new QListView());
    m_ui.log->setStyleSheet(QStringLiteral("font-size: 10pt;"));
    // These are string-based connections: a slot name that does not match the header fails only at
    // run time, with a warning.
    connect(m_ui.device, SIGNAL(currentIndexChanged(int)), this, SLOT(updateLog(int)));
    connect(m_ui.buttonClear, SIGNAL(clicked()), this, SLOT(deleteLog()));
    connect(m_ui.buttonSave, SIGNAL(clicked()), this, SLOT(saveLog()));
}

void WidgetLog::reset()
{
    ensureForm();
    // The default failure flag also clears m_showsFailure, so a later save of the selected device
    // is not refused.
    showText(LogPageRules::viewText({}));
}

void WidgetLog::refresh()
{
    ensureForm();
    loadDevices();
    // The combo's signals were blocked while it was refilled, so this call is the only update.
    // Refilling makes the first item, all devices, current, so each refresh returns the view to
    // all devices.
    updateLog(m_ui.device->currentIndex());
}

void WidgetLog::loadDevices()
{
    // Keeps clear and addItem from calling updateLog once per change. The earlier blocked state is
    // restored, rather than signals simply being unblocked.
    const bool blocked = m_ui.device->blockSignals(true);
    m_ui.device->clear();
    QList<QPair<QString, int>> devices;
    m_log->devices(&devices);
    for (const QPair<QString, int> &item : LogPageRules::comboItems(devices))
        m_ui.device->addItem(item.first, item.second);
    m_ui.device->blockSignals(blocked);
}

int WidgetLog::deviceIdAt(int index) const
{
    // addItem stored the id under Qt::UserRole. An index with no item, such as -1 from an empty
    // combo, gives an invalid QVariant and so -1, all devices.
    const QVariant id = m_ui.device->itemData(index, Qt::UserRole);
    return id.isValid() ? id.toInt() : -1;
}

void WidgetLog::updateLog(int selectedDevice)
{
    ensureForm();
    QStringList lines;
    m_log->entries(&lines, deviceIdAt(selectedDevice));
    if (!lines.isEmpty())
        showText(LogPageRules::viewText(lines));
    else if (m_log->failed()) // not an empty log: one that cannot be read
        showText(LogPageRules::logFailedText(m_log->path()), true);
    else
        reset();
}

// Log lines carry device and drive texts: they go in as plain text, all at
// once, never as markup, and the newest line is in view.
void WidgetLog::showText(const QString &text, bool failure)
{
    m_shownText = text;
    m_showsFailure = failure;
    m_ui.log->setPlainText(text);
    // Entries come newest first, so moving to the start keeps the newest line in view.
    m_ui.log->moveCursor(QTextCursor::Start);
    m_ui.log->ensureCursorVisible();
}

void WidgetLog::deleteLog()
{
    ensureForm();
    const int id = deviceIdAt(m_ui.device->currentIndex());
    // With all devices selected there is no scope to choose, so a plain Yes/No box asks, with No
    // as the default.
    if (id == -1) {
        const QMessageBox::StandardButton answer =
            QMessageBox::question(this, QString::fromLatin1(LogPageRules::kClearTitle),
                                  QString::fromLatin1(LogPageRules::kClearAllQuestion),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
        m_log->clearLog(-1);
    } else {
        // Clearing cannot be undone: a stray Enter keeps the log.
        const Scope scope = askScope(LogPageRules::kClearTitle, LogPageRules::kClearOneQuestion,
                                     LogPageRules::kCancel, true);
        switch (scope) {
        case Scope::SelectedDevice: m_log->clearLog(id); break;
        case Scope::AllDevices: m_log->clearLog(-1); break;
        case Scope::None: return;
        }
    }
    // The combo is rebuilt from the log, so a device that devices() no longer reports drops out,
    // and the view goes back to the first item.
    loadDevices();
    updateLog(m_ui.device->currentIndex());
    // A log that cannot be written keeps its entries; the page must not
    // leave the user thinking otherwise.
    if (m_log->failed())
        QMessageBox::critical(this, QString::fromLatin1(LogPageRules::kClearFailedTitle),
                              QString::fromLatin1(LogPageRules::kClearFailedText));
}

void WidgetLog::saveLog()
{
    ensureForm();
    // With all devices selected, no question is asked and the whole log is saved.
    Scope scope = Scope::AllDevices;
    if (deviceIdAt(m_ui.device->currentIndex()) != -1) {
        scope = askScope(LogPageRules::kSaveTitle, LogPageRules::kSaveQuestion,
                         LogPageRules::kDontSave, false);
        if (scope == Scope::None) return;
    }

    QByteArray bytes;
    // A log that cannot be read is not saved as an empty one.
    bool unreadable = false;
    if (scope == Scope::SelectedDevice) {
        // The selected device's file is the text the view was given, not a fresh read, so it
        // matches what the user saw.
        bytes = LogPageRules::selectedDeviceFile(m_shownText);
        unreadable = m_showsFailure;
    } else {
        QStringList lines;
        // The whole log is read fresh with id -1, whatever the view shows.
        m_log->entries(&lines, -1);
        bytes = LogPageRules::allDevicesFile(lines);
        // Only an empty list from a failed log is refused. An empty but readable log saves as an
        // empty file.
        unreadable = lines.isEmpty() && m_log->failed();
    }
    if (unreadable) {
        saveFailed();
        return;
    }

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = SaveFileDialog::getSaveFileName(
        this, QString::fromLatin1(LogPageRules::kSaveTitle),
        LogPageRules::defaultSavePath(documents), QString::fromLatin1(LogPageRules::kSaveFilter));
    // An empty path ends the save quietly, with nothing written and no box shown.
    if (path.isEmpty()) return;
    // Only a false result from saveWholeFile raises the failure box here.
    if (!WholeFileSave::saveWholeFile(path, bytes)) saveFailed();
}

void WidgetLog::saveFailed()
{
    QMessageBox::critical(this, QString::fromLatin1(LogPageRules::kSaveFailedTitle),
                          QString::fromLatin1(LogPageRules::kSaveFailedText));
}
