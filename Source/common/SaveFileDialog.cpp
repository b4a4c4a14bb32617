/*
 * Keeps one function-local static answer: while it holds a callable, every save-file question goes
 * to it instead of QFileDialog, without the parent or options, and an empty one brings the dialog
 * back.
 */
#include "common/SaveFileDialog.h"

namespace {

SaveFileDialog::Answer &answerInUse()
{
    static SaveFileDialog::Answer answer;
    return answer;
}

} // namespace

QString SaveFileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter, QString *selectedFilter,
                                        QFileDialog::Options options)
{
    if (const Answer &answer = answerInUse()) return answer(caption, dir, filter, selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

void SaveFileDialog::setAnswer(Answer answer)
{
    answerInUse() = std::move(answer);
}
