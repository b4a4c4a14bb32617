// The small framework under the device library: singleton lifetime, the
// worker thread's ownership rules, the format rings, the console log and the
// byte-order helpers.
#include <QtTest>

#include "CaptureOutput.h"
#include "hvByteOrder.h"
#include "hvFormat.h"
#include "hvLog.h"
#include "hvSingleton.h"
#include "hvWorkerThread.h"

#include <atomic>
#include <string>

namespace {
// Tests the support code beneath the device library: a singleton base, a worker thread class,
// rings of format buffers, levelled console logging and byte-order helpers. Counted tracks live
// and total instances through these two globals. singletonLifetime expects both to start at 0, so
// it relies on no Counted being created before it. GatedWorker spins in run until a test opens its
// gate, which lets the test fix the moment a run ends, and it keeps a live-worker count. waitFor
// polls a condition for up to about five seconds.
int gLiving = 0;
int gCreated = 0;

class Counted : public hvSingleton<Counted> {
public:
    Counted()
    {
        ++gLiving;
        ++gCreated;
    }
    ~Counted() override { --gLiving; }
};

// The count is atomic because a worker handed over with DeleteWhenFinished may be destroyed by its
// own thread while the test reads the count.
std::atomic<int> gWorkersAlive{0};

// Runs until released, so tests decide when the work ends.
class GatedWorker : public hvWorkerThread {
public:
    explicit GatedWorker(int32_t result) : mResultToGive(result) { ++gWorkersAlive; }
    ~GatedWorker() override
    {
        Join();
        --gWorkersAlive;
    }
    int32_t run() override
    {
        while (!mGate.load())
            QThread::msleep(1);
        return mResultToGive;
    }
    std::atomic<bool> mGate{false};

private:
    int32_t mResultToGive;
};

// Tries up to 5000 times with 1 ms sleeps, then evaluates once more so the result reflects the
// final state.
bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 5000 && !condition(); ++i)
        QThread::msleep(1);
    return condition();
}
} // namespace

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    void singletonLifetime();
    void workerRunsOnceAndKeepsResult();
    void workerHandedOverFreesItself();
    void workerDeletedAtOnceWhenDone();
    void formatRingWrapsAfterEight();
    void formatRingCutsLongTexts();
    void logPrefixes_data();
    void logPrefixes();
    void wideLogKeepsByteOutputWorking();
    void byteOrder();
};

void TestFoundation::singletonLifetime()
{
    Counted *first = Counted::GetInstance();
    QCOMPARE(Counted::GetInstance(), first);
    QCOMPARE(gLiving, 1);
    Counted::DestroyInstance();
    Counted::DestroyInstance(); // harmless without an instance
    QCOMPARE(gLiving, 0);
    QCOMPARE(gCreated, 1);
    // A request after destruction builds a fresh instance, so gCreated reaches 2.
    Counted::GetInstance();
    QCOMPARE(gCreated, 2);
    QCOMPARE(gLiving, 1);
    Counted::DestroyInstance();
}

void TestFoundation::workerRunsOnceAndKeepsResult()
{
    GatedWorker worker(42);
    QCOMPARE(worker.IsFinished(), false);
    // Before any run, the result reads 0.
    QCOMPARE(worker.Result(), 0);
    QVERIFY(worker.Start());
    QVERIFY(!worker.Start()); // one run per object
    QCOMPARE(worker.IsFinished(), false);
    worker.mGate = true;
    QVERIFY(waitFor([&] { return worker.IsFinished(); }));
    QCOMPARE(worker.Result(), 42);
}

void TestFoundation::workerHandedOverFreesItself()
{
    GatedWorker *worker = new GatedWorker(1);
    QVERIFY(worker->Start());
    // The gate is reached through a reference taken now, because once the gate opens the worker
    // frees itself and the pointer must not be used again.
    std::atomic<bool> &gate = worker->mGate;
    worker->DeleteWhenFinished(); // still running: the thread owns it now
    QCOMPARE(gWorkersAlive.load(), 1);
    gate = true;
    // RunningCount reaching 0 shows the thread has ended, and the alive count shows that the
    // thread deleted the worker.
    QVERIFY(waitFor([] { return hvWorkerThread::RunningCount() == 0; }));
    QCOMPARE(gWorkersAlive.load(), 0);
}

void TestFoundation::workerDeletedAtOnceWhenDone()
{
    GatedWorker *never = new GatedWorker(0);
    // DeleteWhenFinished deletes an unstarted worker, or one that has already finished, at once.
    never->DeleteWhenFinished(); // never started
    QCOMPARE(gWorkersAlive.load(), 0);

    GatedWorker *done = new GatedWorker(0);
    done->mGate = true;
    QVERIFY(done->Start());
    QVERIFY(waitFor([&] { return done->IsFinished(); }));
    done->DeleteWhenFinished();
    QCOMPARE(gWorkersAlive.load(), 0);
}

void TestFoundation::formatRingWrapsAfterEight()
{
    // The ring has eight slots: the next seven calls return other buffers and leave "1" intact,
    // and the ninth call reuses the first slot.
    const char *first = FormatToRing("%d", 1);
    for (int i = 2; i <= 8; ++i)
        QVERIFY(FormatToRing("%d", i) != first);
    QCOMPARE(QByteArray(first), QByteArray("1")); // still alive after 7 more
    QCOMPARE(FormatToRing("%d", 9), first);

    const wchar_t *firstW = FormatToRingW(L"%d", 1);
    for (int i = 2; i <= 8; ++i)
        FormatToRingW(L"%d", i);
    QCOMPARE(FormatToRingW(L"%d", 9), firstW);
}

void TestFoundation::formatRingCutsLongTexts()
{
    const std::string longText(600, 'x');
    // Narrow output is cut to 510 characters, while wide output is cut to 509.
    QCOMPARE(std::strlen(FormatToRing("%s", longText.c_str())), size_t(510));
    const std::wstring longW(600, L'x');
    QCOMPARE(std::wcslen(FormatToRingW(L"%ls", longW.c_str())), size_t(509));
    QCOMPARE(QString::fromWCharArray(FormatToRingW(L"%d-%ls", 7, L"ok")), QString("7-ok"));
}

void TestFoundation::logPrefixes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("fatal") << 0 << QByteArray("[UWB] FATAL: text\n");
    QTest::newRow("error") << 1 << QByteArray("[UWB] ERROR: text\n");
    QTest::newRow("warning") << 2 << QByteArray("[UWB] WARNING: text\n");
    QTest::newRow("info") << 3 << QByteArray("[UWB] INFO: text\n");
    QTest::newRow("trace") << 4 << QByteArray("[UWB] TRACE: text\n");
    // Levels 0 to 4 carry a prefix, and levels outside that range print the bare text.
    QTest::newRow("level 7") << 7 << QByteArray("text\n");
    QTest::newRow("level -1") << -1 << QByteArray("text\n");
}

void TestFoundation::logPrefixes()
{
    QFETCH(int, level);
    QFETCH(QByteArray, line);
    CaptureOutput narrow(stdout);
    UwbLog(level, "text");
    QCOMPARE(narrow.finish(), line);
    CaptureOutput wide(stdout);
    // The wide logger must produce the same bytes as the narrow one.
    UwbLogW(level, L"text");
    QCOMPARE(wide.finish(), line);
}

void TestFoundation::wideLogKeepsByteOutputWorking()
{
    CaptureOutput out(stdout);
    // The wide text reaches stdout as UTF-8, with é written as C3 A9, and narrow printf output
    // after it still appears.
    UwbLogW(kUwbInfo, L"caf\u00e9");
    std::printf("after\n");
    QCOMPARE(out.finish(), QByteArray("[UWB] INFO: caf\xc3\xa9\nafter\n"));
}

void TestFoundation::byteOrder()
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    QCOMPARE(ReadBigEndian16(bytes), uint16_t(0x0102));
    QCOMPARE(ReadLittleEndian16(bytes), uint16_t(0x0201));
    QCOMPARE(ReadLittleEndian32(bytes), 0x04030201u);
    QCOMPARE(ReadLittleEndian64(bytes), uint64_t(0x0807060504030201ull));
    QCOMPARE(Swap16(0x0102), uint16_t(0x0201));
    QCOMPARE(Swap32(0x01020304u), 0x04030201u);
    QCOMPARE(Swap64(0x0102030405060708ull), uint64_t(0x0807060504030201ull));
    // The host check is compared with the compiler's predefined byte-order macros.
    QCOMPARE(IsBigEndianHost(), __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
    QCOMPARE(IsLittleEndianHost(), !IsBigEndianHost());
}

QTEST_GUILESS_MAIN(TestFoundation)
#include "test_foundation.moc"
