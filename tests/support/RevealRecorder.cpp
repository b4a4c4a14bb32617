/*
 * Writes an xdg-open script into a temporary folder and puts that folder first on PATH. The script
 * appends each argument as a line to the calls file beside it. The destructor puts the old PATH
 * back.
 */
#include "RevealRecorder.h"

#include <QFile>

#include "ScriptProgram.h"

RevealRecorder::RevealRecorder() : mPath(qgetenv("PATH"))
{
    WriteScriptProgram(mFolder.filePath(QStringLiteral("xdg-open")),
                       "printf '%s\\n' \"$@\" >> '" + mFolder.filePath("calls").toUtf8() + "'");
    qputenv("PATH", mFolder.path().toUtf8() + ':' + mPath);
}

RevealRecorder::~RevealRecorder()
{
    qputenv("PATH", mPath);
}

QString RevealRecorder::calls() const
{
    QFile file(mFolder.filePath(QStringLiteral("calls")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RevealRecorder::clear()
{
    // After removal, calls() returns empty until the next call makes the file again.
    QFile::remove(mFolder.filePath(QStringLiteral("calls")));
}
