#pragma once

#include <QMessageBox>
#include <QString>

// The questions the user's settings can switch off.
namespace QuestionBox {

// A question box with Yes and No, asked only when `ask` (the setting for it)
// is on; true when the caller may go on: not asked, or answered Yes.
bool goAhead(QWidget *parent, bool ask, const QString &title, const QString &text,
             QMessageBox::StandardButton defaultButton = QMessageBox::Yes);

} // namespace QuestionBox
