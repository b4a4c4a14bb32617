#include "common/ProgressUpload.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QStyle>

#include <limits>

namespace {

// The smallest size, and how wide a status line may make the dialog before
// it wraps at that width.
constexpr int kWidth = 300;
constexpr int kHeight = 75;
constexpr int kWidestLine = 2 * kWidth;

} // namespace

ProgressUpload::ProgressUpload(bool busy, QWidget *parent)
    : QProgressDialog(parent, Qt::WindowFlags())
{
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setModal(true);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("DO NOT UNPLUG DEVICE"));
    setBusy(busy);
    setFixedSize(kWidth, kHeight);
    m_history.clear();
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

void ProgressUpload::showEvent(QShowEvent *event)
{
    // Sized afresh before Qt centres it.
    fitStatus(false);
    QProgressDialog::showEvent(event);
}

void ProgressUpload::setLabelText(const QString &text)
{
    QProgressDialog::setLabelText(text);
    if (!isVisible()) return; // sized when it shows
    // Shown, it only grows, and about its centre, so that the states of one
    // piece of work do not make it jump about.
    const QSize before = size();
    fitStatus(true);
    if (size() == before) return;
    move(pos() - QPoint((width() - before.width()) / 2, (height() - before.height()) / 2));
    // As Qt centres it again when it is next shown.
    setAttribute(Qt::WA_Moved, false);
}

// The size in which QProgressDialog's own layout gives the status line the
// room it needs: each of its lines whole, up to twice the smallest width,
// and wrapped at that width beyond it. Growing only, it keeps any room it has.
void ProgressUpload::fitStatus(bool growOnly)
{
    QLabel *label = findChild<QLabel *>();
    QProgressBar *bar = findChild<QProgressBar *>();
    if (!label || !bar) return;
    ensurePolished(); // the style sheet's fonts decide
    const QStyle *s = style();
    const int sides = s->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this) +
                      s->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this);
    label->setWordWrap(false);
    QSize text = label->sizeHint();
    int width = qMax(kWidth, text.width() + sides);
    if (width > kWidestLine) {
        label->setWordWrap(true);
        width = qMax(kWidestLine, label->minimumSizeHint().width() + sides);
        text.setHeight(label->heightForWidth(width - sides));
    }
    // The label's box is what the bar and the margins leave above them; a
    // text taller than that box at the smallest size gets a margin's room.
    const int below = s->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this) +
                      bar->sizeHint().height() +
                      s->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this);
    int box = kHeight - below;
    if (text.height() > box)
        box = text.height() + s->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    QSize fitted(width, box + below);
    if (growOnly) fitted = fitted.expandedTo(size());
    if (fitted != minimumSize() || fitted != maximumSize()) setFixedSize(fitted);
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
        m_history.append(status);
    }
    setValue(progress);
}

void ProgressUpload::setProgress(int progress, const char *status)
{
    setProgress(progress, QString::fromUtf8(status));
}

QStringList ProgressUpload::labelHistory() const
{
    return m_history;
}
