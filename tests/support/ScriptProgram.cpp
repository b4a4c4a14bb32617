#include "ScriptProgram.h"

#include <QFile>
#include <QSaveFile>

void WriteScriptProgram(const QString &path, const QByteArray &body)
{
    // Written aside and renamed into place: a program being replaced while a
    // child still runs it keeps its old text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write("#!/bin/sh\n" + body + "\n");
    if (!file.commit()) qFatal("cannot write %s", qPrintable(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
}
