/*
 * Shows the log's failure warning once a run. The failure handler only starts the timer, and
 * check() decides on each tick whether the screen is free.
 */
#include "mainwindow/LogFailureNotice.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "pages/log/LogPageRules.h"
#include "records/ActivityLog.h"

LogFailureNotice::LogFailureNotice(ActivityLog *log, QWidget *window)
    : QObject(window), m_window(window), m_path(log->path())
{
    m_timer.setInterval(QuietMs);
    connect(&m_timer, &QTimer::timeout, this, &LogFailureNotice::check);
    // The handler stays with the log, which may outlive the notice.
    QPointer<LogFailureNotice> notice(this);
    log->setFailureHandler([notice] {
        if (notice && !notice->m_told) notice->m_timer.start();
    });
}

void LogFailureNotice::check()
{
    const bool busy = !m_window->isVisible() || QApplication::activeModalWidget() ||
                      QApplication::activePopupWidget();
    // A busy tick clears m_quiet and a free tick sets it. The box therefore comes on the second
    // free tick in a row, at least QuietMs after the screen cleared.
    if (busy || !m_quiet) {
        m_quiet = !busy;
        return;
    }
    m_timer.stop();
    m_told = true;
    QMessageBox::warning(m_window, QString::fromLatin1(LogPageRules::kLogFailedTitle),
                         LogPageRules::logFailedText(m_path));
}
