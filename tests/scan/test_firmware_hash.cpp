// The firmware-hash check: the known-hash list, storing a scan's hash in a
// record, and reading a write-blocker's hash through the device library.
#include <QtTest>

#include <QSignalSpy>

#include "DeviceInfo.h"
#include "Rig.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SleepRecorder.h"
#include "device/FirmwareHash.h"
#include "scan/UsbWbWorker.h"

using namespace FirmwareHash;

class TestFirmwareHash : public QObject {
    Q_OBJECT
private slots:
    void knownHashes_data();
    void knownHashes();
    void storeHash_data();
    void storeHash();
    void readThroughTheLibrary_data();
    void readThroughTheLibrary();

private:
    RigFixture m_rig;
};

void TestFirmwareHash::knownHashes_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("known");
    QTest::newRow("first") << "32f6ed224e9ef8cb156740e609a619c7" << true;
    QTest::newRow("second") << "59f5a2a4666921a8634399ba4ef1d89c" << true;
    QTest::newRow("third") << "d0662c0bfe8129a6905dfa85a014792f" << true;
    QTest::newRow("upper case") << "59F5A2A4666921A8634399BA4EF1D89C" << false;
    QTest::newRow("longer") << "59f5a2a4666921a8634399ba4ef1d89c0" << false;
    QTest::newRow("prefix") << "59f5a2a4666921a8634399ba4ef1d89" << false;
    QTest::newRow("zeros") << QString(32, QLatin1Char('0')) << false;
    QTest::newRow("empty") << QString() << false;
}

void TestFirmwareHash::knownHashes()
{
    QFETCH(QString, hash);
    QTEST(isKnownFirmwareHash(hash), "known");
}

void TestFirmwareHash::storeHash_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("hash") << "59f5a2a4666921a8634399ba4ef1d89c"
                          << QByteArray("59f5a2a4666921a8634399ba4ef1d89c");
    QTest::newRow("33 characters cut to 32")
        << "0123456789abcdef0123456789abcdefX" << QByteArray("0123456789abcdef0123456789abcdef");
    // A timed-out read: 32 zeros are no hash, so the record holds none.
    QTest::newRow("all zeros") << QString(32, QLatin1Char('0')) << QByteArray();
    QTest::newRow("a few zeros") << "000" << QByteArray();
    QTest::newRow("zeros, then more than fits")
        << QString(32, QLatin1Char('0')) + "1f" << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("zeros and more")
        << "0000000000000000000000000000000a" << QByteArray("0000000000000000000000000000000a");
    QTest::newRow("no half characters")
        << QString(31, QLatin1Char('a')) + QString::fromUtf8("\xc3\xa9") << QByteArray(31, 'a');
}

void TestFirmwareHash::storeHash()
{
    QFETCH(QString, hash);
    QFETCH(QByteArray, stored);
    DeviceInfo info;
    std::memset(info.dock.hashText, 'x', sizeof info.dock.hashText); // an earlier hash
    info.dock.chipIdHi = 0x11; // the field after the hash stays as it was
    storeFirmwareHash(&info, hash);
    QCOMPARE(QByteArray(info.dock.hashText), stored);
    QCOMPARE(info.dock.hashText[32], '\0');
    QCOMPARE(info.dock.chipIdHi, 0x11);
}

void TestFirmwareHash::readThroughTheLibrary_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("diskNumber");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("verified");
    const QString known = R"(<hash value="59f5a2a4666921a8634399ba4ef1d89c"/>)";
    QTest::newRow("known") << known << 3 << "59f5a2a4666921a8634399ba4ef1d89c" << true;
    QTest::newRow("unknown") << R"(<hash value="00112233445566778899aabbccddeeff"/>)" << 3
                             << "00112233445566778899aabbccddeeff" << false;
    QTest::newRow("no write-blocker on that disk") << known << 4 << "" << false;
    QTest::newRow("hash call fails")
        << known + R"(<fail on="hash"/>)" << 3 << QString(32, QLatin1Char('0')) << false;
}

void TestFirmwareHash::readThroughTheLibrary()
{
    QFETCH(QString, record);
    QFETCH(int, diskNumber);
    // A USB write-blocker on disk3 with the row's hash record.
    QVERIFY(m_rig.load(clampwell("disk3").remove("hash").addXml(record)));
    // In place of a second: until the library's reader has ended.
    SleepRecorder polls(SleepRecorder::waitForLibraryWorkers);

    // Whatever the text held before, only what the library reads reaches it.
    QString hash = QStringLiteral("stale");
    readFirmwareHash(diskNumber, &hash);
    QTEST(hash, "hash");

    UsbWbWorker worker;
    QSignalSpy complete(&worker, &UsbWbWorker::firmwareHashComplete);
    QSignalSpy progress(&worker, &UsbWbWorker::progressChanged);
    worker.calculateFirmwareHash(diskNumber);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.at(0).at(0).toString(), hash);
    QTEST(complete.at(0).at(1).toBool(), "verified");
    QCOMPARE(progress.count(), 0);
    // A failed read polls its full minute, one counted second at a time.
    if (QTest::currentDataTag() == QLatin1String("hash call fails"))
        QCOMPARE(polls.count(), 2 * 60);

    SleepRecorder::libraryWorkersEnded();
    rig::Unload();
}

QTEST_GUILESS_MAIN(TestFirmwareHash)
#include "test_firmware_hash.moc"
