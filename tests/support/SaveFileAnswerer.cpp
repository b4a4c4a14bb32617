/*
 * Installs a callback in SaveFileDialog that logs each question and hands out the next queued
 * answer in order. An empty queue or a queued cancel gives an empty path. The destructor clears
 * the callback again.
 */
#include "SaveFileAnswerer.h"

#include "common/SaveFileDialog.h"

#include <QFileInfo>

QString SaveFileAnswerer::Question::folder() const
{
    return QFileInfo(dir).absolutePath();
}

QString SaveFileAnswerer::Question::fileName() const
{
    return QFileInfo(dir).fileName();
}

QStringList SaveFileAnswerer::Question::filters() const
{
    return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

SaveFileAnswerer::SaveFileAnswerer()
{
    SaveFileDialog::setAnswer([this](const QString &caption, const QString &dir,
                                     const QString &filter, QString *selectedFilter) {
        // The proposed filter is read here, before the answer below may overwrite it.
        questions.append({caption, dir, filter, selectedFilter ? *selectedFilter : QString()});
        const Answer next = mAnswers.isEmpty() ? Answer() : mAnswers.takeFirst();
        // A filter is written back only with a non-empty path and a caller-supplied slot, so a
        // cancel leaves the proposed filter as it was.
        if (!next.path.isEmpty() && !next.filter.isEmpty() && selectedFilter)
            *selectedFilter = next.filter;
        return next.path;
    });
}

SaveFileAnswerer::~SaveFileAnswerer()
{
    SaveFileDialog::setAnswer({});
}

void SaveFileAnswerer::answer(const QString &path, const QString &filter)
{
    mAnswers.append(Answer{path, filter});
}

void SaveFileAnswerer::cancel()
{
    mAnswers.append(Answer());
}
