#include "ProgressDialogWatch.h"

#include <QApplication>
#include <QEvent>

#include "common/ProgressUpload.h"

ProgressDialogWatch::ProgressDialogWatch()
{
    qApp->installEventFilter(this);
}

ProgressDialogWatch::~ProgressDialogWatch()
{
    qApp->removeEventFilter(this);
}

ProgressUpload *ProgressDialogWatch::current()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<ProgressUpload *>(w))
            if (dialog->isVisible()) return dialog;
    return nullptr;
}

bool ProgressDialogWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog deleted while shown is hidden by QWidget's destructor, when it
    // is no longer a ProgressUpload: the cast fails and nothing is kept.
    if (event->type() == QEvent::Hide)
        if (auto *dialog = qobject_cast<ProgressUpload *>(watched))
            hidden.append({dialog->windowTitle(), dialog->labelText(), dialog->labelHistory(),
                           dialog->value(), dialog->minimum(), dialog->maximum(),
                           dialog->isModal()});
    return false;
}
