/*
 * Shows the Yes/No question only when the setting asks for it; skipping it or answering Yes lets
 * the caller proceed.
 */
#include "common/QuestionBox.h"

namespace QuestionBox {

bool goAhead(QWidget *parent, bool ask, const QString &title, const QString &text,
             QMessageBox::StandardButton defaultButton)
{
    return !ask || QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                         defaultButton) == QMessageBox::Yes;
}

} // namespace QuestionBox
