/*
 * Walks every descendant label, button and scroll area of top and returns one line per size fault.
 * A fault is text needing more room than its widget has, a label outside its parent, or scroll
 * contents larger than their viewport while the matching scroll bar is hidden. Widgets hidden
 * relative to top and empty texts are skipped.
 */
#include "ClippedTexts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Falls back to the class name so unnamed widgets still get a readable tag.
QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The room a label's text needs at the label's width: wrapped, its widest
// word and its lines at that width; unwrapped, each line as it is.
QSize neededBy(const QLabel *label)
{
    if (!label->wordWrap()) return label->sizeHint();
    return {label->minimumSizeHint().width(), label->heightForWidth(label->width())};
}

// True when w sits directly in a scroll area's viewport, where its geometry may run beyond its
// parent.
bool inScrolledView(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    const QWidget *area = parent ? parent->parentWidget() : nullptr;
    return area && qobject_cast<const QAbstractScrollArea *>(area) &&
           static_cast<const QAbstractScrollArea *>(area)->viewport() == parent;
}

} // namespace

QStringList clippedTexts(QWidget &top)
{
    QStringList faults;
    for (QLabel *label : top.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&top) || label->text().isEmpty()) continue;
        const QSize needed = neededBy(label);
        if (needed.width() > label->width() || needed.height() > label->height())
            faults << QStringLiteral("%1: needs %2, has %3")
                          .arg(nameOf(label), sizeText(needed), sizeText(label->size()));
        const QWidget *parent = label->parentWidget();
        // Geometry is in parent coordinates, so a label 100 wide at x 50 in a parent 120 wide ends
        // at 150 and is reported.
        if (parent && !inScrolledView(label) && !parent->rect().contains(label->geometry()))
            faults << QStringLiteral("%1: outside %2").arg(nameOf(label), nameOf(parent));
    }
    for (QAbstractButton *button : top.findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(&top) || button->text().isEmpty()) continue;
        // Width must match the full size hint, but height only the minimum hint, so a button may
        // be shorter than it prefers.
        const QSize needed = button->sizeHint();
        if (needed.width() > button->width() ||
            button->minimumSizeHint().height() > button->height())
            faults << QStringLiteral("%1: needs %2, has %3")
                          .arg(nameOf(button), sizeText(needed), sizeText(button->size()));
    }
    for (QScrollArea *area : top.findChildren<QScrollArea *>()) {
        const QWidget *contents = area->widget();
        if (!area->isVisibleTo(&top) || !contents) continue;
        const QSize view = area->viewport()->size();
        if (contents->width() > view.width() && !area->horizontalScrollBar()->isVisibleTo(&top))
            faults << QStringLiteral("%1: wider than its view, no scroll bar").arg(nameOf(area));
        if (contents->height() > view.height() && !area->verticalScrollBar()->isVisibleTo(&top))
            faults << QStringLiteral("%1: taller than its view, no scroll bar").arg(nameOf(area));
    }
    return faults;
}
