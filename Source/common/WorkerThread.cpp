#include "common/WorkerThread.h"

#include <QThread>

WorkerThread::WorkerThread(QObject *worker, QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(worker)
{
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, this, &WorkerThread::started, Qt::DirectConnection);
    // Queued behind whatever the worker posted to this side before its end.
    connect(m_thread, &QThread::finished, this, &WorkerThread::threadFinished,
            Qt::QueuedConnection);
}

WorkerThread::~WorkerThread()
{
    // The worker's own request to quit may be queued to this thread, which
    // would never get to it while it waits: ask here. The work in hand ends
    // first.
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void WorkerThread::wait()
{
    m_thread->wait();
}

void WorkerThread::start()
{
    m_running = true;
    m_thread->start(QThread::InheritPriority);
}

void WorkerThread::quit()
{
    m_thread->quit();
}

void WorkerThread::threadFinished()
{
    // QThread announces finished() just before its very end.
    m_thread->wait();
    m_running = false;
    emit finished();
}
