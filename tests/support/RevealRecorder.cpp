#include "RevealRecorder.h"

#include <QFile>

#include "ScriptProgram.h"

RevealRecorder::RevealRecorder() : m_path(qgetenv("PATH"))
{
    WriteScriptProgram(m_folder.filePath(QStringLiteral("xdg-open")),
                       "printf '%s\\n' \"$@\" >> '" + m_folder.filePath("calls").toUtf8() + "'");
    qputenv("PATH", m_folder.path().toUtf8() + ':' + m_path);
}

RevealRecorder::~RevealRecorder()
{
    qputenv("PATH", m_path);
}

QString RevealRecorder::calls() const
{
    QFile file(m_folder.filePath(QStringLiteral("calls")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RevealRecorder::clear()
{
    QFile::remove(m_folder.filePath(QStringLiteral("calls")));
}
