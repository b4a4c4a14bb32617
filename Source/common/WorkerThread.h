#pragma once

#include <QObject>

class QThread;

// One worker object on a thread of its own, the way every piece of long work
// runs beside the GUI: the worker (created without a parent) is moved to a
// new thread at once; its owner connects the worker's signals, starts the
// thread and queues the work by slot name, and the worker's completion signal
// quits the thread. Worker and thread are deleted together, and never while
// the thread may still run: deleting this object quits the thread and waits
// for it first, so closing a page or the window mid-run waits for the run.
// A long-lived worker may be started again once finished() has come.
class WorkerThread : public QObject {
    Q_OBJECT
public:
    explicit WorkerThread(QObject *worker, QObject *parent = nullptr);
    ~WorkerThread() override;

    // From start() until finished() has been emitted: a run is under way, or
    // its outcome is still on its way to the owner.
    bool isRunning() const { return m_running; }
    // Blocks until the thread has finished (at once when it is not running).
    void wait();

public slots:
    // Starts the thread with the inherited priority.
    void start();
    // Asks the thread's event loop to end once the work in hand is done. Safe
    // from any thread, so a worker may quit its own thread directly.
    void quit();

signals:
    // On the worker's thread, as the thread starts: work connected to it runs
    // there at once.
    void started();
    // On the owner's thread once the thread has finished, after everything
    // the worker sent before it: its outcome may be read and the whole
    // deleted.
    void finished();

private:
    void threadFinished();

    QThread *m_thread;
    QObject *m_worker;
    bool m_running = false;
};
