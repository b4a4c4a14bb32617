// Answers the program's save-file questions (SaveFileDialog) for as long as
// it lives, in the order they come, without a dialog, and keeps what each
// question proposed. A question beyond the queued answers is cancelled.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SaveFileAnswerer {
public:
    struct Question {
        QString caption;
        QString dir;              // the folder/name proposed, as the program gave it
        QString filter;           // the filter list, ";;" between filters
        QString selectedFilter;   // the filter proposed, empty when none
        QString folder() const;   // dir's folder, absolute
        QString fileName() const; // dir's last part
        QStringList filters() const;
    };

    SaveFileAnswerer();
    ~SaveFileAnswerer();
    SaveFileAnswerer(const SaveFileAnswerer &) = delete;
    SaveFileAnswerer &operator=(const SaveFileAnswerer &) = delete;

    // The next question is answered with this path; with a filter, that
    // filter is chosen too.
    void answer(const QString &path, const QString &filter = QString());
    // The next question is cancelled.
    void cancel();

    QList<Question> questions;

private:
    struct Answer {
        QString path;
        QString filter;
    };
    QList<Answer> mAnswers;
};
