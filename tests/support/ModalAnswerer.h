// Answers the application's message boxes from a timer, in the order they
// come up, and keeps what each one said, so that GUI tests can run code that
// asks questions without anyone at the keyboard. (Save-file questions are
// answered by SaveFileAnswerer.)
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class ModalAnswerer {
public:
    struct Box {
        QString title;
        QString text;
        QString detail;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;   // every button's text
        QString defaultButton; // the default button's text, empty when none is set
        Qt::TextFormat textFormat = Qt::AutoText; // how the box reads its text
    };

    ModalAnswerer();
    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

    // Message boxes beyond the queued answers get the default answer.
    void answerBoxes(QList<QMessageBox::StandardButton> answers) { mBoxAnswers = answers; }
    void setDefaultBoxAnswer(QMessageBox::StandardButton b) { mDefaultBoxAnswer = b; }
    // Boxes with buttons of their own texts: the next boxes are answered by
    // clicking the button with these texts, in order, before any queued
    // standard answer. An empty text closes the box without a click, as its
    // window's close button would.
    void clickButtons(QStringList texts) { mButtonTexts = texts; }

    // Modal dialogs other than message boxes (the program's own dialogs,
    // progress dialogs) are given to this handler, once each as they come
    // up, from the event loop; the handler closes those it wants closed.
    void handleDialogs(std::function<void(QDialog *)> handler) { mDialogHandler = handler; }

    QList<Box> boxes;
    // The titles of the boxes so far, in order.
    QStringList titles() const;

private:
    void poll();

    QTimer mTimer;
    QPointer<QWidget> mHandled;
    QList<QMessageBox::StandardButton> mBoxAnswers;
    QStringList mButtonTexts;
    QMessageBox::StandardButton mDefaultBoxAnswer = QMessageBox::No;
    std::function<void(QDialog *)> mDialogHandler;
};
