// What of a window's texts its boxes cut off, as a user would find it: every
// shown label and button whose text needs more room than its box has, a
// label outside the widget that holds it, and a scroll area whose contents
// are larger than its view without a scroll bar to reach them. Measured in
// the style in force, so a test applies the program's style sheet first.
//     QVERIFY2(clippedTexts(dialog).isEmpty(), qPrintable(clippedTexts(dialog).join('\n')));
#pragma once

#include <QStringList>

class QWidget;

// One line per fault, naming the widget; empty when every text shows.
QStringList clippedTexts(QWidget &top);
