// The corpus of hostile device texts (hostile-texts.txt beside this file):
// each a name and the bytes a device may report.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct HostileText {
    QString name;
    QByteArray bytes;
};

// The texts of the corpus file in file order; empty, with *error set to the
// file's name, line and problem, when the file cannot be read or a line is
// malformed.
QList<HostileText> loadHostileTexts(const QString &path, QString *error);

// The escapes of a corpus text (\xHH, \uHHHH, \n, \r, \t, \0, \\) decoded;
// false for an escape that is not one of these.
bool decodeHostileText(const QByteArray &escaped, QByteArray *bytes);
