#pragma once

#include <QObject>
#include <QTimer>

class ActivityLog;
class QWidget;

// Tells the user once a run, in a box over the main window, that the
// activity log could not be opened or written, naming its file. The box waits
// until the window is shown and no other modal window (a scan's progress
// dialog, a question, another box) has been up for a moment, so that it never
// stacks on another one, however many writes fail.
class LogFailureNotice : public QObject {
    Q_OBJECT
public:
    // Watches the log for as long as the window lives.
    LogFailureNotice(ActivityLog *log, QWidget *window);

    // How long the screen must be free of other modal windows first.
    static const int QuietMs = 300;

private slots:
    void check();

private:
    QWidget *m_window;
    QString m_path;
    QTimer m_timer;
    bool m_quiet = false; // the last check found no other modal window
    bool m_told = false;
};
