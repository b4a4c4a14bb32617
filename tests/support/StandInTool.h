// Runs a stand-in program (diskutil, rigctl) from LMX_TOOLS_DIR as a child
// process, on the rig that the given variables name.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ToolRun {
    int exitCode = -1; // -1 also when it crashed or did not end within 30 s
    QString out;
    QString err;
};

// An empty rigFile or state leaves LMX_RIG or LMX_RIG_STATE unset.
ToolRun RunTool(const QString &tool, const QStringList &arguments, const QString &rigFile,
                const QString &state,
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
