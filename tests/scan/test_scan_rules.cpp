// Which devices get their SMART data read once a scan has ended.
#include <QtTest>

#include "SampleDevice.h"
#include "scan/ScanRules.h"

using namespace ScanRules;

// Table-driven check of fetchesSmartDataAfterScan: each row pairs a device kind and a dock record
// version with whether a SMART read is expected after the scan.
class TestScanRules : public QObject {
    Q_OBJECT
private slots:
    void smartAfterScan_data();
    void smartAfterScan();
};

void TestScanRules::smartAfterScan_data()
{
    QTest::addColumn<bool>("uwb");
    QTest::addColumn<int>("version"); // of the dock record
    QTest::addColumn<bool>("fetched");

    QTest::newRow("dock, version 1") << false << 1 << true;
    QTest::newRow("dock, version 2") << false << 2 << true;
    // Versions 3 and 4 are expected to skip the read, while 1, 2 and an unreported version (-1)
    // expect it.
    QTest::newRow("dock, version 3") << false << 3 << false;
    QTest::newRow("dock, version 4") << false << 4 << false;
    QTest::newRow("dock, version not reported") << false << -1 << true;
    // Write-blocker rows expect no read, whether or not a version is reported.
    QTest::newRow("write-blocker") << true << 1 << false;
    QTest::newRow("write-blocker, version not reported") << true << -1 << false;
}

void TestScanRules::smartAfterScan()
{
    QFETCH(bool, uwb);
    QFETCH(int, version);
    // Only the version is changed on the sample, so rows differ just in device kind and version.
    Device d = sample::device(uwb ? sample::usbWriteBlocker() : sample::dockWithDrive());
    d.dock.version = version;
    QTEST(fetchesSmartDataAfterScan(d), "fetched");
}

QTEST_GUILESS_MAIN(TestScanRules)
#include "test_scan_rules.moc"
