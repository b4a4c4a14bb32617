// The texts a C++ source file hands to named calls, read from the source, so
// that a test can check every text the program gives some widget, including
// ones added later, without listing them by hand:
//     textsOfCalls(path, {"setLabelText"}, {{"hashProgressText", hashProgressText()}}, &unknown)
// gives the string literals among the calls' arguments (adjacent literals
// joined, as the compiler joins them), the text constants they name
// (const char kName[] = "..."), and the values of the text functions given.
// A call of another function whose name ends in "Text" is added to unknown,
// so that a text the reading cannot see fails the test rather than pass it by.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

QStringList textsOfCalls(const QString &path, const QStringList &calls,
                         const QHash<QString, QString> &textFunctions, QStringList *unknown);
