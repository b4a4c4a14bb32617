/*
 * Polls on a timer for the active modal widget and answers each new one from the event loop. A
 * message box is recorded into boxes, then answered from the queued button texts first, then the
 * queued standard answers, then the default answer, with one queue entry used per box. Other modal
 * dialogs go to the dialog handler, if one is set. mHandled holds the last widget dealt with, so a
 * box still up on later ticks is not answered twice.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

ModalAnswerer::ModalAnswerer()
{
    // At 5 ms, a box is seen and answered soon after its exec starts, so tests do not wait long.
    mTimer.setInterval(5);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { poll(); });
    mTimer.start();
}

QStringList ModalAnswerer::titles() const
{
    QStringList list;
    for (const Box &box : boxes)
        list << box.title;
    return list;
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // mHandled is a QPointer, so it turns null once the handled widget is deleted.
    if (!modal || modal == mHandled) return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        mHandled = box;
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        boxes.append({box->windowTitle(), box->text(), box->detailedText(), box->icon(), buttons,
                      box->defaultButton() ? box->defaultButton()->text() : QString(),
                      box->textFormat()});
        if (!mButtonTexts.isEmpty()) {
            const QString text = mButtonTexts.takeFirst();
            // The click comes later from the event loop, with the box as context, so it is dropped
            // if the box goes first.
            QTimer::singleShot(0, box, [box, text] {
                for (QAbstractButton *button : box->buttons())
                    if (!text.isEmpty() && button->text() == text) return button->click();
                box->close();
            });
            return;
        }
        const QMessageBox::StandardButton b =
            mBoxAnswers.isEmpty() ? mDefaultBoxAnswer : mBoxAnswers.takeFirst();
        QTimer::singleShot(0, box, [box, b] {
            // button() is null when the box has no such standard button; done(b) still ends exec
            // with b as the result.
            if (QAbstractButton *button = box->button(b))
                button->click();
            else
                box->done(b);
        });
    } else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && mDialogHandler) {
        mHandled = dialog;
        QTimer::singleShot(0, dialog, [dialog, handler = mDialogHandler] { handler(dialog); });
    }
}
