#include "mainwindow/FirstPaint.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Ends the loop at the window's expose, which the loop then delivers: the
// window paints itself while it handles it.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *surface, QEventLoop *loop) : m_surface(surface), m_loop(loop)
    {
        surface->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_surface && event->type() == QEvent::Expose && m_surface->isExposed())
            m_loop->quit();
        return false;
    }

private:
    QWindow *m_surface;
    QEventLoop *m_loop;
};

} // namespace

namespace FirstPaint {

bool waitFor(QWidget *window, int limitMs)
{
    QWindow *surface = window ? window->windowHandle() : nullptr;
    if (!surface || !window->isVisible()) return false;
    if (surface->isExposed()) return true;
    QEventLoop loop;
    ExposeWatch watch(surface, &loop);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return surface->isExposed();
}

} // namespace FirstPaint
