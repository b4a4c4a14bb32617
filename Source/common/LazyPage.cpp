#include "common/LazyPage.h"

#include <QEvent>
#include <QLayout>

void LazyPage::setVisible(bool visible)
{
    // A page shown inside a hidden window (as a stack shows the first page
    // it is given) appears only with the window, if it is still shown then.
    if (visible && (isWindow() || parentWidget()->isVisible())) ensureForm();
    QWidget::setVisible(visible);
}

void LazyPage::ensureForm()
{
    if (m_formBuilt) return;
    // Set first: building shows children, which must not build again.
    m_formBuilt = true;
    buildForm();
}

bool LazyPage::event(QEvent *event)
{
    // Appearing with its window: the children the form adds now show as
    // they would have with the page, unless the form hid them.
    if (event->type() == QEvent::Show && !m_formBuilt) {
        ensureForm();
        if (layout()) layout()->activate();
        for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
    }
    return QWidget::event(event);
}
