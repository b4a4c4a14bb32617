// Watches the program's progress dialogs (ProgressUpload) for as long as it
// lives and keeps what each one showed when it was hidden, so that tests can
// check a dialog that its user closes and deletes within the run under test
// (a write-block test's dialog runs modally and is gone when the run returns).
//     ProgressDialogWatch dialogs;
//     page.testWriteBlock();
//     QCOMPARE(dialogs.hidden.at(0).history, ...);
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ProgressUpload;

class ProgressDialogWatch : public QObject {
public:
    struct Seen {
        QString title;
        QString label;       // the label when it was hidden
        QStringList history; // every status given to setProgress, in order
        int value = 0;
        int minimum = 0;
        int maximum = 0;
        bool modal = false;
    };

    ProgressDialogWatch();
    ~ProgressDialogWatch() override;

    // The progress dialog on screen now, or null.
    static ProgressUpload *current();

    QList<Seen> hidden;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
