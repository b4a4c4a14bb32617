/*
 * Runs a tool from LMX_TOOLS_DIR with the given environment. Both rig variables are removed first
 * and only the non-empty ones are set again, so an inherited rig never leaks into a run.
 */
#include "StandInTool.h"

#include <QProcess>

ToolRun RunTool(const QString &tool, const QStringList &arguments, const QString &rigFile,
                const QString &state, QProcessEnvironment environment)
{
    environment.remove("LMX_RIG");
    environment.remove("LMX_RIG_STATE");
    if (!rigFile.isEmpty()) environment.insert("LMX_RIG", rigFile);
    if (!state.isEmpty()) environment.insert("LMX_RIG_STATE", state);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("LMX_TOOLS_DIR") + "/" + tool, arguments);
    ToolRun run;
    // A run that fails to start or does not end within 30 seconds returns the default: exit code
    // -1 and no output.
    if (!process.waitForFinished(30000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
