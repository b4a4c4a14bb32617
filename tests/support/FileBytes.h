// Whole-file reads and writes for tests that check what the program saved.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes, or "<no file>" when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Writes the bytes as the file's whole content; false when that fails.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
