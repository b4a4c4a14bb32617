/*
 * Runs a helper program to its end and keeps its standard output. A second process group lets a
 * time-out kill the child and everything it started. The child's start and its end share one time
 * budget. ran() is set only after a normal exit within that budget.
 */
#include "scan/ChildProcess.h"

#include <QElapsedTimer>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace {

// Starts the child in a process group of its own, so that a time-out can
// end the child and everything it started at once.
class GroupProcess : public QProcess {
public:
    void killGroup()
    {
        const qint64 id = processId();
        // A negative id sends SIGKILL to every process in the group the child leads; the plain
        // kill() then also signals the child itself.
        if (id > 0) ::kill(-static_cast<pid_t>(id), SIGKILL);
        kill();
    }

protected:
    // Runs in the child before exec; setpgid(0, 0) makes it leader of a new group whose id is its
    // own pid.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

} // namespace

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments)
    : m_program(program), m_arguments(arguments)
{
}

void ChildProcess::run(int timeoutMs)
{
    m_ran = false;
    m_exitCode = -1;
    m_output.clear();

    GroupProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(m_program, m_arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) {
        process.killGroup();
        process.waitForFinished(1000);
        return;
    }
    // The time spent starting is taken from the budget: with 5000 ms and a start that took 300,
    // 4700 ms are left; qMax keeps it from going negative.
    const int left = qMax(0, timeoutMs - static_cast<int>(clock.elapsed()));
    // waitForFinished also returns false for a child that already ended, so the state check tells
    // that case from a time-out.
    if (!process.waitForFinished(left) && process.state() != QProcess::NotRunning) {
        process.killGroup();
        process.waitForFinished(1000);
        return;
    }
    // Read before the exit status is checked, so a child killed by a signal still leaves its
    // output while ran() stays false.
    m_output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit) return;
    m_exitCode = process.exitCode();
    m_ran = true;
}

QString ChildProcess::outputText() const
{
    // Output "abc\0def" gives "abc".
    const int nul = m_output.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? m_output : m_output.left(nul));
}

QString ChildProcess::shellQuoted(const QString &text)
{
    QString quoted = text;
    // it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
