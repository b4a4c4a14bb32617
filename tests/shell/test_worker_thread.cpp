// The one way work runs beside the GUI: a worker on a thread of its own, its
// outcome back on the owner's thread before finished(), and worker and thread
// deleted only once the thread has finished, also when the owner goes
// mid-run.
#include <QtTest>

#include <QPointer>

#include <atomic>

#include "SleepGate.h"
#include "common/WorkerThread.h"

namespace {

// Runs once per call on its thread: holds at the gate when it has one, then
// reports where it ran and says it is done.
class Worker : public QObject {
    Q_OBJECT
public:
    SleepGate *gate = nullptr;
    std::atomic<bool> *endedWithItsThread = nullptr; // set as the worker goes
    ~Worker() override
    {
        if (endedWithItsThread) *endedWithItsThread = thread()->isFinished();
    }

public slots:
    void work()
    {
        if (gate) gate->wait(0);
        emit ran(QThread::currentThread());
        emit done();
    }

signals:
    void ran(QThread *thread);
    void done();
};

} // namespace

class TestWorkerThread : public QObject {
    Q_OBJECT
private slots:
    void runsAgainAndReportsAfterItsThreadHasEnded();
    void goingMidRunWaitsForTheRun();
};

// As the scan does: one long-lived worker, started for each run, quitting its
// thread directly when done; the outcome comes before finished(), and by then
// the thread has ended.
void TestWorkerThread::runsAgainAndReportsAfterItsThreadHasEnded()
{
    auto *worker = new Worker;
    WorkerThread runner(worker);
    connect(&runner, SIGNAL(started()), worker, SLOT(work()));
    connect(worker, SIGNAL(done()), &runner, SLOT(quit()), Qt::DirectConnection);
    QStringList events;
    QList<QThread *> threads;
    connect(worker, &Worker::ran, this, [&](QThread *t) {
        threads << t;
        events << QStringLiteral("ran");
    });
    connect(&runner, &WorkerThread::finished, this, [&] {
        events << (worker->thread()->isFinished() ? QStringLiteral("finished after its thread")
                                                  : QStringLiteral("finished too soon"));
        QVERIFY(!runner.isRunning());
    });

    QVERIFY(!runner.isRunning());
    for (int run = 1; run <= 2; ++run) {
        runner.start();
        QVERIFY(runner.isRunning());
        QTRY_COMPARE(events.size(), 2 * run);
    }
    QCOMPARE(events,
             QStringList({"ran", "finished after its thread", "ran", "finished after its thread"}));
    QCOMPARE(threads.size(), 2);
    QCOMPARE(threads[0], threads[1]);
    QVERIFY(threads[0] != QThread::currentThread());
}

// As a page closed mid-run: deleting the runner while the work holds waits
// for the work to end (although the worker's quit is queued to the very
// thread that waits), and only then deletes the worker, on this thread.
void TestWorkerThread::goingMidRunWaitsForTheRun()
{
    SleepGate gate;
    std::atomic<bool> endedWithItsThread{false};
    auto *worker = new Worker;
    worker->gate = &gate;
    worker->endedWithItsThread = &endedWithItsThread;
    QPointer<Worker> alive(worker);
    auto *runner = new WorkerThread(worker);
    connect(worker, SIGNAL(done()), runner, SLOT(quit()));
    bool finished = false;
    connect(runner, &WorkerThread::finished, this, [&] { finished = true; });
    runner->start();
    QMetaObject::invokeMethod(worker, "work", Qt::QueuedConnection);
    QTRY_VERIFY(gate.entered);

    gate.openSoon();
    delete runner;
    QVERIFY(gate.left);
    QVERIFY(alive.isNull());
    QVERIFY(endedWithItsThread);
    QCoreApplication::processEvents();
    QVERIFY(!finished); // nothing of the run outlives the runner
}

QTEST_GUILESS_MAIN(TestWorkerThread)
#include "test_worker_thread.moc"
