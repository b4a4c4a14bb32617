// Answers the application's modal boxes from a timer, in the order they come
// up, and keeps what each one said, so that GUI tests can run code that asks
// questions without anyone at the keyboard.
#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

class ModalAnswerer {
public:
    struct Box {
        QString title;
        QString text;
        QString detail;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    struct FileDialog {
        QString title;
        QString directory;
        QString fileName;     // the name proposed in the name field
        QString selectedFilter;
        QStringList filters;
    };

    ModalAnswerer()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    // Message boxes beyond the queued answers get the default answer.
    void answerBoxes(QList<QMessageBox::StandardButton> answers) { boxAnswers = answers; }
    void setDefaultBoxAnswer(QMessageBox::StandardButton b) { defaultBoxAnswer = b; }
    // The next file dialog is accepted with this path, or rejected when empty.
    void answerFileDialog(const QString &path) { fileAnswer = path; }

    QList<Box> boxes;
    QList<FileDialog> fileDialogs;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            handled = box;
            boxes.append({box->windowTitle(), box->text(), box->detailedText(), box->icon()});
            const QMessageBox::StandardButton b =
                boxAnswers.isEmpty() ? defaultBoxAnswer : boxAnswers.takeFirst();
            QTimer::singleShot(0, box, [box, b] {
                if (QAbstractButton *button = box->button(b))
                    button->click();
                else
                    box->done(b);
            });
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            handled = dialog;
            QString proposed;
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                proposed = edit->text();
            fileDialogs.append({dialog->windowTitle(), dialog->directory().absolutePath(), proposed,
                                dialog->selectedNameFilter(), dialog->nameFilters()});
            const QString path = fileAnswer;
            fileAnswer.clear();
            QTimer::singleShot(0, dialog, [dialog, path] {
                if (path.isEmpty()) {
                    dialog->reject();
                } else {
                    // Typed into the name field, as a user would: the dialog
                    // may still be settling its directory and selection.
                    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        edit->setText(path);
                    QMetaObject::invokeMethod(dialog, "accept"); // protected, but a slot
                }
            });
        }
    }

    QTimer timer;
    QPointer<QWidget> handled;
    QList<QMessageBox::StandardButton> boxAnswers;
    QMessageBox::StandardButton defaultBoxAnswer = QMessageBox::No;
    QString fileAnswer;
};

#endif
