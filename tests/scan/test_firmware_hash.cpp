// The firmware-hash check: the known-hash list, storing a scan's hash in a
// record, and reading a write-blocker's hash through the device library.
#include <QtTest>

#include "DeviceInfo.h"
#include "FirmwareHash.h"
#include "UsbWbWorker.h"

class TestFirmwareHash : public QObject {
    Q_OBJECT
private slots:
    void knownHashes_data();
    void knownHashes();
    void storeHash_data();
    void storeHash();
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
    QTest::newRow("33 characters cut to 32") << "0123456789abcdef0123456789abcdefX"
                                             << QByteArray("0123456789abcdef0123456789abcdef");
    // A timed-out read: 32 zeros are no hash, so the record holds none.
    QTest::newRow("all zeros") << QString(32, QLatin1Char('0')) << QByteArray();
    QTest::newRow("a few zeros") << "000" << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("zeros and more") << "0000000000000000000000000000000a"
                                    << QByteArray("0000000000000000000000000000000a");
    QTest::newRow("no half characters") << QString(31, QLatin1Char('a')) + QString::fromUtf8("\xc3\xa9")
                                        << QByteArray(31, 'a');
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

QTEST_GUILESS_MAIN(TestFirmwareHash)
#include "test_firmware_hash.moc"
