// The main window's scan cycle, offscreen.
#include <QtTest>

#include "Device.h"
#include "DeviceSnapshot.h"

class TestScanCycle : public QObject {
    Q_OBJECT
private slots:
    void snapshotIdentity_data();
    void snapshotIdentity();
    void snapshotFromRecord();
};

void TestScanCycle::snapshotIdentity_data()
{
    QTest::addColumn<int>("keptId");
    QTest::addColumn<QString>("keptName");
    QTest::addColumn<QString>("keptSerial");
    QTest::addColumn<int>("newId");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("newSerial");
    QTest::addColumn<bool>("same");

    // A serial counts as the same if it is equal, or if one serial is the other plus one trailing
    // character. Two extra characters, a change of case, another product id or another name each
    // make it different.
    QTest::newRow("equal") << 55 << "Dock" << "ABC123" << 55 << "Dock" << "ABC123" << true;
    QTest::newRow("new one short") << 55 << "Dock" << "ABC1234" << 55 << "Dock" << "ABC123" << true;
    QTest::newRow("new one long by one") << 55 << "Dock" << "ABC12" << 55 << "Dock" << "ABC123" << true;
    QTest::newRow("kept contains new less one")
        << 55 << "Dock" << "ABC123" << 55 << "Dock" << "ABC1234" << true;
    QTest::newRow("new one long by two")
        << 55 << "Dock" << "ABC12" << 55 << "Dock" << "ABC1234" << false;
    QTest::newRow("case counts") << 55 << "Dock" << "ABC123" << 55 << "Dock" << "abc123" << false;
    QTest::newRow("other product id") << 55 << "Dock" << "ABC123" << 56 << "Dock" << "ABC123" << false;
    QTest::newRow("other name") << 55 << "Dock" << "ABC123" << 55 << "Dock II" << "ABC123" << false;
}

void TestScanCycle::snapshotIdentity()
{
    QFETCH(int, keptId);
    QFETCH(QString, keptName);
    QFETCH(QString, keptSerial);
    QFETCH(int, newId);
    QFETCH(QString, newName);
    QFETCH(QString, newSerial);
    QFETCH(bool, same);

    // Read/write mode and drive take no part in identity.
    const DeviceSnapshot kept(keptId, keptName, keptSerial, 0, true, "M1", "S1");
    const DeviceSnapshot found(newId, newName, newSerial, 1, false, "M2", "S2");
    QCOMPARE(kept == found, same);
}

void TestScanCycle::snapshotFromRecord()
{
    Device d;
    d.dock.productId = 55;
    std::strcpy(d.dock.name, "Dock \xc3\xa9");
    std::strcpy(d.dock.serialNumber, "SER1");
    d.dock.mode = 1;
    d.drive.present = true;
    std::strcpy(d.drive.disk.model, "Model");
    // A field filled to its last byte, without terminating NUL, reads to its end.
    std::memset(d.drive.disk.serialNumber, 'Z', sizeof d.drive.disk.serialNumber);

    // The name bytes are read as UTF-8, so "Dock \xc3\xa9" becomes "Dock é".
    const DeviceSnapshot s = DeviceSnapshot::fromDevice(d);
    QCOMPARE(s.productId, 55);
    QCOMPARE(s.name, QString::fromUtf8("Dock é"));
    QCOMPARE(s.serial, QStringLiteral("SER1"));
    QCOMPARE(s.rwStatus, 1);
    QVERIFY(s.drivePresent);
    QCOMPARE(s.driveModel, QStringLiteral("Model"));
    // The full field is read, all of its sizeof bytes, with no terminating NUL needed.
    QCOMPARE(s.driveSerial, QString(int(sizeof d.drive.disk.serialNumber), 'Z'));
}

QTEST_MAIN(TestScanCycle)
#include "test_scan_cycle.moc"
