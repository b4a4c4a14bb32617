#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

// Where the program asks the user for a file to save to: every such question
// goes through here rather than to QFileDialog directly, so that tests can
// give the answer without a dialog.
class SaveFileDialog {
public:
    // QFileDialog::getSaveFileName, or the answer set below.
    static QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                   const QString &dir = QString(),
                                   const QString &filter = QString(),
                                   QString *selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());

    // Gets the caption, folder/name, filter list and selected filter the
    // program proposes, and returns the path chosen (empty: cancelled).
    using Answer = std::function<QString(const QString &caption, const QString &dir,
                                         const QString &filter, QString *selectedFilter)>;
    // For tests: answers every question in place of the dialog while set; an
    // empty function brings the dialog back. GUI thread only.
    static void setAnswer(Answer answer);
};
