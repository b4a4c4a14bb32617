#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

ModalAnswerer::ModalAnswerer()
{
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
    timer.start();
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
    if (!modal || modal == handled) return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        handled = box;
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        boxes.append({box->windowTitle(), box->text(), box->detailedText(), box->icon(), buttons,
                      box->defaultButton() ? box->defaultButton()->text() : QString(),
                      box->textFormat()});
        if (!buttonTexts.isEmpty()) {
            const QString text = buttonTexts.takeFirst();
            QTimer::singleShot(0, box, [box, text] {
                for (QAbstractButton *button : box->buttons())
                    if (!text.isEmpty() && button->text() == text) return button->click();
                box->close();
            });
            return;
        }
        const QMessageBox::StandardButton b =
            boxAnswers.isEmpty() ? defaultBoxAnswer : boxAnswers.takeFirst();
        QTimer::singleShot(0, box, [box, b] {
            if (QAbstractButton *button = box->button(b))
                button->click();
            else
                box->done(b);
        });
    } else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialogHandler) {
        handled = dialog;
        QTimer::singleShot(0, dialog, [dialog, handler = dialogHandler] { handler(dialog); });
    }
}
