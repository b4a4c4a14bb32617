// Preloaded (LD_PRELOAD) into a Qt Widgets program by bench_start: reports
// the moment its main window has been painted for the first time, then ends
// the program at once, so that its peak memory is that of a started program.
//
// "Painted" is observable here: the first window-system expose or update
// request of the top-level QMainWindow during which the window (and with it
// every child) was painted and the backing store flushed to the screen. The
// probe delivers that event itself, notes the time when delivery returns and
// writes "painted <monotonic seconds> <width> <height>" to the file
// LMX_PROBE_OUT names. Dialogs of the program (such as a question it asks
// before or after that paint) are not the main window and do not count.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <time.h>
#include <unistd.h>

namespace {

QMainWindow *mainWindowOf(QObject *object)
{
    if (auto *window = qobject_cast<QMainWindow *>(object))
        return window->isWindow() ? window : nullptr;
    if (auto *surface = qobject_cast<QWindow *>(object))
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == surface) return qobject_cast<QMainWindow *>(top);
    return nullptr;
}

class PaintProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && watched == mainWindowOf(watched)) painted = true;
        if (delivering || (type != QEvent::Expose && type != QEvent::UpdateRequest)) return false;
        QMainWindow *window = mainWindowOf(watched);
        if (!window) return false;
        delivering = true;
        watched->event(event);
        delivering = false;
        if (painted) report(window);
        return true;
    }

private:
    static void report(QMainWindow *window)
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (const char *path = std::getenv("LMX_PROBE_OUT")) {
            if (FILE *out = std::fopen(path, "w")) {
                std::fprintf(out, "painted %.6f %d %d\n", double(now.tv_sec) + now.tv_nsec / 1e9,
                             window->width(), window->height());
                std::fclose(out);
            }
        }
        _exit(0);
    }

    bool painted = false;
    bool delivering = false;
};

void installProbe()
{
    qApp->installEventFilter(new PaintProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
