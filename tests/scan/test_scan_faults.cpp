// Every fault the rig can produce, through a whole scan: what the scan
// manager keeps (devices listed or left out, their records, the automatic
// write-block test's result, the firmware hash), what the library prints,
// which calls it made, and that it leaves no connection or handle open.
#include <QtTest>

#include <QDirIterator>

#include "AppSettingsReset.h"
#include "CaptureOutput.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SleepRecorder.h"
#include "device/RecordTexts.h"
#include "records/AppSettings.h"
#include "scan/DeviceIoManager.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

const char kKnownHash[] = "59f5a2a4666921a8634399ba4ef1d89c";

// A dock of the catalog (Berth Dock 5) that this program accepts.
RigXml berthDock(const QString &bsd, const QString &serial)
{
    RigXml device = rigDock(bsd);
    device.child("dockRecord")
        .set("code", "HV023")
        .set("name", "Berth Dock 5")
        .set("productId", "0x23")
        .set("serial", serial);
    return device;
}

// The same with one volume, VOL.
RigXml dockWithVolume(const QString &writes)
{
    return berthDock("disk2", "DOCK-2").set("writes", writes).add(rigVolume("VOL"));
}

// A USB write-blocker of the catalog with a volume and a known hash, which
// the device takes that long to answer.
RigXml writeBlocker(int hashDelayMs = 0)
{
    RigXml device = clampwell("disk2");
    device.child("hash").set("value", kKnownHash).set("delayMs", hashDelayMs);
    return device;
}

// The write-blocker's device or drive record with an item marked as an error.
RigXml writeBlockerWithErrorItem(const char *record)
{
    RigXml device = clampwell("disk3");
    device.child(record).child("item", "type", "5").set("status", "0x80");
    return device;
}

// The calls the rig counted for a device, in the order a scan makes them.
QString callsOf(const QString &bsd)
{
    QStringList calls;
    for (const char *call : {"open", "begin", "dockRecord", "identify", "smart", "deviceRecord",
                             "driveRecord", "hash", "end", "close"}) {
        const int count = rig::CallCount(bsd.toStdString(), call);
        if (count) calls << QStringLiteral("%1 %2").arg(call).arg(count);
    }
    return calls.join(", ");
}

QString serialOf(const Device &d)
{
    return RecordTexts::fieldText(d.dock.serialNumber);
}

// Whether a test file of the write-block test is anywhere in the rig's
// state: on a mounted volume or on the medium of an unmounted one.
bool testFileLeft(const QString &stateDir)
{
    QDirIterator files(stateDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (files.next().contains("/TOVRATESTFILES/TOVRATESTFILE")) return true;
    return false;
}

} // namespace

class TestScanFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deviceFaults_data();
    void deviceFaults();
    void checkFaults_data();
    void checkFaults();

private:
    std::unique_ptr<RigFixture> m_rig;
    std::unique_ptr<SleepRecorder> m_sleeps;
};

void TestScanFaults::init()
{
    ResetAppSettings();
    qunsetenv("LMX_DISKUTIL");
    m_rig = std::make_unique<RigFixture>();
    m_sleeps = std::make_unique<SleepRecorder>(SleepRecorder::waitForLibraryWorkers);
}

void TestScanFaults::cleanup()
{
    // A hash read that outlasted its polls still holds its connection.
    QVERIFY(SleepRecorder::libraryWorkersEnded());
    QCOMPARE(rig::OpenConnections(), 0);
    QCOMPARE(rig::OutstandingEntries(), 0);
    m_sleeps.reset();
    m_rig.reset();
}

// ---- Faults of the registry and the driver's calls -----------------------------
// A sound dock (disk2, REF-2) and, after it, the device with the fault (disk3).

void TestScanFaults::deviceFaults_data()
{
    QTest::addColumn<QString>("faulty");
    QTest::addColumn<QStringList>("listed"); // serials of the devices the scan kept
    QTest::addColumn<QString>(
        "drive"); // the faulty device's drive model (without its maker), when listed
    QTest::addColumn<QString>("calls"); // what the rig counted for disk3
    QTest::addColumn<QString>("out");   // what the library printed, as patterns
    QTest::addColumn<QString>("err");

    const QStringList both = {"REF-2", "DOCK-3"};
    const QStringList bothUwb = {"REF-2", "UCW-000123"};
    const QStringList sound = {"REF-2"};
    const QString dockCalls = "open 1, begin 1, dockRecord 1, identify 1, end 1, close 1";
    const QString uwbCalls = "open 1, begin 1, deviceRecord 1, driveRecord 1, end 1, close 1";
    const RigXml dock = berthDock("disk3", "DOCK-3");
    const RigXml uwb = clampwell("disk3");
    const QString openError = "^\\[UWB\\] ERROR: IOServiceOpen returned -?\\d+\\n$";

    // The registry cannot be searched: nothing is found, and it says so.
    QTest::newRow("registry: no matching description")
        << "<registry fail='matching'/>" + dock << QStringList() << ""
        << ""
        << ""
        << "^IOServiceMatching returned NULL\\.\\n$";
    QTest::newRow("registry: search fails")
        << "<registry fail='search'/>" + dock << QStringList() << ""
        << ""
        << ""
        << "^IOServiceGetMatchingServices returned 0x[0-9a-f]{8}\\.\\n$";
    QTest::newRow("parent not found")
        << RigXml(dock).set("parentFails", "true").xml() << sound << ""
        << ""
        << ""
        << "^IORegistryEntryGetParentEntry returned 0x[0-9a-f]{8}\\.\\n$";
    QTest::newRow("disk of another driver") << "<device bsd='disk3' kind='other'/>" << sound << ""
                                            << ""
                                            << ""
                                            << "";

    // Docks: left out when they cannot be opened or their record read; a
    // failed begin, end or close changes nothing; a failed IDENTIFY leaves
    // the dock without its drive's texts.
    QTest::newRow("dock: open fails") << RigXml(dock).add(rigFail("open")).xml() << sound << ""
                                      << "open 1"
                                      << ""
                                      << "";
    QTest::newRow("dock: begin fails")
        << RigXml(dock).add(rigFail("begin")).xml() << both << "WD10EZEX" << dockCalls << ""
        << "";
    QTest::newRow("dock: dock record fails")
        << RigXml(dock).add(rigFail("dockRecord")).xml() << sound << ""
        << "open 1, begin 1, dockRecord 1, end 1, close 1"
        << ""
        << "";
    QTest::newRow("dock: dock record in neither byte order")
        << RigXml(dock).remove("dockRecord").addXml("<dockRecord hex='0102'/>").xml() << sound << ""
        << "open 1, begin 1, dockRecord 1, end 1, close 1"
        << ""
        << "";
    // The library turns away a dock it cannot place in its catalog itself:
    // no incompatible entry, unlike a device the rules reject.
    RigXml unknown = dock;
    unknown.child("dockRecord").set("code", "ZZ999").set("name", "Nothing Known");
    QTest::newRow("dock: not in the catalog") << unknown.xml() << sound << ""
                                              << "open 1, begin 1, dockRecord 1, end 1, close 1"
                                              << ""
                                              << "";
    QTest::newRow("dock: identify fails")
        << RigXml(dock).add(rigFail("identify")).xml() << both << "" << dockCalls << ""
        << "";
    QTest::newRow("dock: end fails")
        << RigXml(dock).add(rigFail("end")).xml() << both << "WD10EZEX" << dockCalls << ""
        << "";
    QTest::newRow("dock: close fails")
        << RigXml(dock).add(rigFail("close")).xml() << both << "WD10EZEX" << dockCalls << ""
        << "";

    // USB write-blockers: left out unless opened and both records read and
    // parsed; once opened, always ended and closed, once.
    QTest::newRow("write-blocker: open fails")
        << RigXml(uwb).add(rigFail("open")).xml() << sound << ""
        << "open 1" << openError << "";
    QTest::newRow("write-blocker: open request fails")
        << RigXml(uwb).add(rigFail("begin")).xml() << sound << ""
        << "open 1, begin 1, end 1, close 1"
        << ""
        << "";
    QTest::newRow("write-blocker: device record fails")
        << RigXml(uwb).add(rigFail("deviceRecord")).xml() << sound << ""
        << "open 1, begin 1, deviceRecord 1, end 1, close 1"
        << ""
        << "";
    QTest::newRow("write-blocker: drive record fails")
        << RigXml(uwb).add(rigFail("driveRecord")).xml() << sound << "" << uwbCalls << ""
        << "";
    QTest::newRow("write-blocker: error item in the device record")
        << writeBlockerWithErrorItem("deviceRecord").xml() << sound << ""
        << "open 1, begin 1, deviceRecord 1, end 1, close 1"
        << ""
        << "";
    QTest::newRow("write-blocker: error item in the drive record")
        << writeBlockerWithErrorItem("driveRecord").xml() << sound << "" << uwbCalls << ""
        << "";
    QTest::newRow("write-blocker: end fails")
        << RigXml(uwb).add(rigFail("end")).xml() << bothUwb << "ST1000DM" << uwbCalls << ""
        << "";
    QTest::newRow("write-blocker: close fails")
        << RigXml(uwb).add(rigFail("close")).xml() << bothUwb << "ST1000DM" << uwbCalls << ""
        << "";
}

void TestScanFaults::deviceFaults()
{
    QFETCH(QString, faulty);
    QFETCH(QStringList, listed);
    QFETCH(QString, drive);
    QFETCH(QString, calls);
    QFETCH(QString, out);
    QFETCH(QString, err);
    if (!m_rig->load(berthDock("disk2", "REF-2") + faulty)) QFAIL("rig not loaded");
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);

    CaptureOutput printedOut(stdout);
    CaptureOutput printedErr(stderr);
    manager.Scan();
    const QString printedError = QString::fromUtf8(printedErr.finish());
    const QString printed = QString::fromUtf8(printedOut.finish());

    QCOMPARE(finished.count(), 1);
    QStringList serials;
    for (int i = 0; i < manager.deviceCount(); ++i)
        serials << serialOf(manager.device(i));
    QCOMPARE(serials, listed);
    QCOMPARE(manager.incompatibleCount(), 0); // a fault never makes a device look foreign
    if (listed.size() == 2)
        QCOMPARE(RecordTexts::fieldText(manager.device(1).drive.disk.model), drive);
    QCOMPARE(callsOf("disk3"), calls);
    QVERIFY2(QRegularExpression(out.isEmpty() ? "^$" : out).match(printed).hasMatch(),
             qPrintable(printed));
    QVERIFY2(QRegularExpression(err.isEmpty() ? "^$" : err).match(printedError).hasMatch(),
             qPrintable(printedError));
    // Nothing found is waited out for a second, as after any empty scan.
    QCOMPARE(m_sleeps->waits(),
             listed.isEmpty() ? std::vector<uint32_t>{1000} : std::vector<uint32_t>{});
}

// ---- Faults during the checks of a detection -----------------------------------
// One device, disk2, with its volume; the write-block test and the hash read
// as the detection settings ask. Each one-second wait takes `pollMs` of real
// time here, so that a volume or hash that comes late can arrive; 0 waits
// only for the library's hash reader to end, -1 not at all.

void TestScanFaults::checkFaults_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("wbtest");
    QTest::addColumn<bool>("hash");
    QTest::addColumn<int>("pollMs");
    QTest::addColumn<int>("result");      // writeBlockResult
    QTest::addColumn<QString>("stored");  // the hash text in the record
    QTest::addColumn<int>("fewestWaits"); // one-second waits
    QTest::addColumn<int>("mostWaits");
    QTest::addColumn<bool>("mounted");  // VOL (or SUSPECT) after the scan
    QTest::addColumn<bool>("fileLeft"); // a test file anywhere on the rig

    // The write-block test's remount.
    QTest::newRow("mount fails twice, then succeeds")
        << dockWithVolume("pass").set("mountFailures", 2).xml() << true << false << 0 << 1 << ""
        << 0 << 0 << true << false;
    QTest::newRow("mount fails three times")
        << dockWithVolume("pass").set("mountFailures", 3).xml() << true << false << 0 << -1 << ""
        << 0 << 0 << false << true; // the file stays on the unmounted drive
    QTest::newRow("unmount fails three times")
        << dockWithVolume("pass").set("unmountFailures", 3).xml() << true << false << 0 << -1 << ""
        << 0 << 0 << true << true;
    QTest::newRow("volume back late, in time")
        << dockWithVolume("blocked").set("remountDelayMs", 1000).xml() << true << false << 600 << 2
        << "" << 1 << 4 << true << false;
    QTest::newRow("volume back late, read/write")
        << dockWithVolume("pass").set("remountDelayMs", 1000).xml() << true << false << 600 << 1
        << "" << 1 << 4 << true << false;
    QTest::newRow("volume never back")
        << dockWithVolume("blocked").set("remountDelayMs", -1).xml() << true << false << 0 << -1
        << "" << 5 << 5 << false << false;
    QTest::newRow("read-only media refusing writes")
        << dockWithVolume("fail").set("readOnlyMedia", "true").xml() << true << false << 0 << 2
        << "" << 0 << 0 << true << false;
    QTest::newRow("writes fail") << dockWithVolume("fail").xml() << true << false << 0 << -1 << ""
                                 << 0 << 0 << true << false;

    // The hash read: polled once a second up to 60 times.
    QTest::newRow("hash call fails") << writeBlocker().add(rigFail("hash")).xml() << false << true
                                     << 0 << 0 << "" << 60 << 60 << true << false;
    RigXml errorHash = writeBlocker();
    errorHash.child("hash").set("status", "0x80");
    QTest::newRow("hash item marked as an error")
        << errorHash.xml() << false << true << 0 << 0 << "" << 60 << 60 << true << false;
    QTest::newRow("hash arrives after some polls")
        << writeBlocker(1000).xml() << false << true << 50 << 0 << kKnownHash << 1 << 59 << true
        << false;
    QTest::newRow("hash slower than the polls")
        << writeBlocker(1500).xml() << false << true << -1 << 0 << "" << 60 << 60 << true << false;
    QTest::newRow("hash with end and close failing")
        << writeBlocker().add(rigFail("end")).add(rigFail("close")).xml() << false << true << 0 << 0
        << kKnownHash << 0 << 59 << true << false;
    // Both checks on a write-blocker: the test remounts it like a dock.
    QTest::newRow("write-blocker, mount fails twice")
        << writeBlocker().set("writes", "blocked").set("mountFailures", 2).xml() << true << true
        << 0 << 2 << kKnownHash << 0 << 59 << true << false;
}

void TestScanFaults::checkFaults()
{
    QFETCH(QString, device);
    QFETCH(bool, wbtest);
    QFETCH(bool, hash);
    QFETCH(int, pollMs);
    QFETCH(int, fewestWaits);
    QFETCH(int, mostWaits);
    QFETCH(bool, mounted);
    QFETCH(bool, fileLeft);
    if (!m_rig->loadShared(device)) QFAIL("rig not loaded");
    AppSettings::setDetect(hash, wbtest);
    m_sleeps->setInstead([pollMs](uint32_t ms) {
        if (ms != 1000 || pollMs < 0) return;
        if (pollMs == 0)
            SleepRecorder::waitForLibraryWorkers(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    });
    DeviceIoManager manager;
    QSignalSpy finished(&manager, &DeviceIoManager::Finished);
    manager.Scan();

    QCOMPARE(finished.count(), 1);
    QCOMPARE(manager.deviceCount(), 1);
    const Device d = manager.device(0);
    QTEST(d.writeBlockResult, "result");
    QTEST(RecordTexts::fieldText(d.dock.hashText), "stored");
    const int waits = m_sleeps->count(1000);
    QVERIFY2(waits >= fewestWaits && waits <= mostWaits, qPrintable(QString::number(waits)));
    QCOMPARE(RigFixture::mountedVolumes().size() == 1, mounted);
    QCOMPARE(testFileLeft(m_rig->stateDir()), fileLeft);
}

QTEST_GUILESS_MAIN(TestScanFaults)
#include "test_scan_faults.moc"
