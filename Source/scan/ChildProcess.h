#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a helper program (diskutil, sh) to its end and collects its standard
// output; its standard error goes to ours. A child that cannot start, is
// killed by a signal or outlives its time-out has not run: ran() is false,
// whatever its exit code would have been. An overrunning child is killed
// together with the processes it started, so no pipeline is left behind.
class ChildProcess {
public:
    ChildProcess(const QString &program, const QStringList &arguments);

    // Blocks the calling thread; needs no event loop.
    void run(int timeoutMs);

    bool ran() const { return m_ran; }
    // Success: the child ran and exited with code 0.
    bool succeeded() const { return m_ran && m_exitCode == 0; }
    int exitCode() const { return m_exitCode; }
    QByteArray output() const { return m_output; }
    // The output up to its first NUL byte, as UTF-8.
    QString outputText() const;

    // One word for sh -c: the text in single quotes, each quote in it closed,
    // escaped and reopened, so that no character of it is shell syntax.
    static QString shellQuoted(const QString &text);

private:
    QString m_program;
    QStringList m_arguments;
    bool m_ran = false;
    int m_exitCode = -1;
    QByteArray m_output;
};
