#include "common/ProgressUpload.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QShortcut>

#include <limits>

ProgressUpload::ProgressUpload(bool busy, QWidget *parent)
    : QProgressDialog(parent, Qt::WindowFlags())
{
    setMinimumSize(300, 75);
    setMaximumSize(300, 75);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setModal(true);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("DO NOT UNPLUG DEVICE"));
    setBusy(busy);
    setFixedSize(300, 75);
    history.clear();
    // QProgressDialog shows itself a few seconds after construction, and
    // again after a value at its minimum, even when its user has closed it in
    // the meantime. This dialog appears only when its user shows it: one that
    // popped up by itself (say, while the scan question is still open, or
    // after it was declined) could never be closed.
    reset();
    setMinimumDuration(std::numeric_limits<int>::max());
    // Escape would reject the dialog and uncover the window while the work it
    // covers still runs (a scan rewriting the device list the pages read).
    // Nothing here can be cancelled: the keys are taken and dropped.
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Cancel))
        new QShortcut(key, this);
}

void ProgressUpload::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4 and the like) would uncover the
    // window just as Escape would; only the dialog's user closes it.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QProgressDialog::closeEvent(event);
}

void ProgressUpload::setBusy(bool busy)
{
    setRange(0, busy ? 0 : 100);
    if (QProgressBar *bar = findChild<QProgressBar *>()) bar->setTextVisible(!busy);
}

void ProgressUpload::setProgress(int progress, QString status)
{
    if (!status.isEmpty()) {
        setLabelText(status);
        history.append(status);
    }
    setValue(progress);
}

void ProgressUpload::setProgress(int progress, const char *status)
{
    setProgress(progress, QString::fromUtf8(status));
}

QStringList ProgressUpload::labelHistory() const
{
    return history;
}
