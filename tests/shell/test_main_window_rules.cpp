// The main window's texts and decisions, without the window: the elapsed
// time and the timestamp line, the due update check, the page after a scan,
// the device combo's entries, the incompatible devices' lines and which
// devices count as new or changed after a scan.
#include <QtTest>

#include <cstring>

#include "device/Device.h"
#include "device/IncompatibleDevice.h"
#include "mainwindow/DeviceSnapshot.h"
#include "mainwindow/MainWindowRules.h"

using namespace MainWindowRules;

namespace {

// "SERIAL MODEL [rw]": a snapshot of the dock "Dock" (product 55); the model
// "-" is no drive, a drive's serial is its model with "-S"; "rw" is the
// read/write mode 1 instead of 0.
QList<DeviceSnapshot> snapshots(const QStringList &specs)
{
    QList<DeviceSnapshot> list;
    for (const QString &spec : specs) {
        // Missing fields read as empty strings, so "ABC-1 M1" has mode 0, and a spec with no model
        // at all counts as a drive whose model is empty.
        const QStringList part = spec.split(QLatin1Char(' '));
        const bool drive = part.value(1) != QLatin1String("-");
        // Every snapshot has product 55 and the dock name "Dock", so only the serial, the mode and
        // the drive tell two snapshots apart.
        list.append(DeviceSnapshot(55, QStringLiteral("Dock"), part.value(0),
                                   part.value(2) == QLatin1String("rw") ? 1 : 0, drive,
                                   drive ? part.value(1) : QString(),
                                   drive ? part.value(1) + QStringLiteral("-S") : QString()));
    }
    return list;
}

} // namespace

// Each slot pairs with its _data table and checks a free function of MainWindowRules, or
// DeviceSnapshot::newOrChanged, against fixed inputs, so no window or device is needed.
class TestMainWindowRules : public QObject {
    Q_OBJECT
private slots:
    void timeSince_data();
    void timeSince();
    void timestamp_data();
    void timestamp();
    void appCheckDue_data();
    void appCheckDue();
    void pageAfterScan_data();
    void pageAfterScan();
    void deviceEntry_data();
    void deviceEntry();
    void incompatibleLines_data();
    void incompatibleLines();
    void newOrChanged_data();
    void newOrChanged();
};

void TestMainWindowRules::timeSince_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // Counts are truncated, not rounded: 119 seconds is 1 minute and 7199 is 1 hour.
    QTest::newRow("0") << qint64(0) << "0 seconds";
    QTest::newRow("1") << qint64(1) << "1 second";
    QTest::newRow("59") << qint64(59) << "59 seconds";
    QTest::newRow("60") << qint64(60) << "1 minute";
    QTest::newRow("119") << qint64(119) << "1 minute";
    QTest::newRow("120") << qint64(120) << "2 minutes";
    QTest::newRow("3599") << qint64(3599) << "59 minutes";
    QTest::newRow("3600") << qint64(3600) << "1 hour";
    QTest::newRow("7199") << qint64(7199) << "1 hour";
    QTest::newRow("two hours") << qint64(7200) << "2 hours";
    // A time after now is not clamped; it stays in seconds and in the plural, even at -1.
    QTest::newRow("future") << qint64(-90) << "-90 seconds";
    QTest::newRow("one second ahead") << qint64(-1) << "-1 seconds";
}

void TestMainWindowRules::timeSince()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // A fixed now keeps every row independent of the clock; the scan time is now minus the row's
    // seconds.
    const QDateTime now(QDate(2024, 5, 17), QTime(14, 3, 9));
    QCOMPARE(timeSinceText(now.addSecs(-seconds), now), text);
    // An invalid scan time reads as no time at all, and this holds whatever the row.
    QCOMPARE(timeSinceText(QDateTime(), now), QStringLiteral("0 seconds")); // before any scan
}

void TestMainWindowRules::timestamp_data()
{
    QTest::addColumn<QDateTime>("scanTime");
    QTest::addColumn<QString>("text");

    const QDateTime now(QDate(2024, 5, 17), QTime(14, 3, 9));
    // 125 seconds before 14:03:09 is 14:01:04, shown as 2:01 PM and truncated to 2 minutes.
    QTest::newRow("afternoon") << now.addSecs(-125)
                               << "Information last retrieved at 2:01 PM on May 17, 2024 "
                                  "(2 minutes ago).";
    // From 9:30 on May 16 to 14:03:09 on May 17 is 28 h 33 min 9 s, which shows as 28 hours.
    QTest::newRow("morning, a day before") << QDateTime(QDate(2024, 5, 16), QTime(9, 30))
                                           << "Information last retrieved at 9:30 AM "
                                              "on May 16, 2024 (28 hours ago).";
    // With no scan time, the date part is empty, leaving two spaces after "at".
    QTest::newRow("before any scan")
        << QDateTime() << "Information last retrieved at  (0 seconds ago).";
}

void TestMainWindowRules::timestamp()
{
    QFETCH(QDateTime, scanTime);
    const QDateTime now(QDate(2024, 5, 17), QTime(14, 3, 9));
    QTEST(timestampText(scanTime, now), "text");
}

void TestMainWindowRules::appCheckDue_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QDateTime>("last"); // invalid: never checked
    QTest::addColumn<bool>("due");

    // Now is one minute past midnight. A daily check two minutes earlier, on the previous date, is
    // due, while one 30 seconds earlier on the same date is not, so daily goes by the calendar
    // day.
    const QDateTime now(QDate(2024, 3, 10), QTime(0, 1));
    const QDateTime never;
    QTest::newRow("never, never checked") << 0 << never << false;
    QTest::newRow("never, a year ago") << 0 << now.addDays(-365) << false;
    QTest::newRow("daily, same day") << 1 << now.addSecs(-30) << false;
    QTest::newRow("daily, just before midnight")
        << 1 << QDateTime(QDate(2024, 3, 9), QTime(23, 59)) << true;
    QTest::newRow("daily, never checked") << 1 << never << true;
    QTest::newRow("weekly, 6 days") << 2 << now.addDays(-6) << false;
    QTest::newRow("weekly, 7 days") << 2 << now.addDays(-7) << true;
    QTest::newRow("weekly, never checked") << 2 << never << true;
    // A last check 7 days ahead counts as due like one 7 days back, while 6 days either way does
    // not.
    QTest::newRow("weekly, 7 days ahead") << 2 << now.addDays(7) << true;
    QTest::newRow("weekly, 6 days ahead") << 2 << now.addDays(6) << false;
    QTest::newRow("monthly, 29 days") << 3 << now.addDays(-29) << false;
    QTest::newRow("monthly, 30 days") << 3 << now.addDays(-30) << true;
    QTest::newRow("monthly, never checked") << 3 << never << true;
    // Codes 0 and anything outside 1 to 3 are never due, even when no check was ever made.
    QTest::newRow("unknown frequency") << 4 << never << false;
    QTest::newRow("negative frequency") << -1 << never << false;
}

void TestMainWindowRules::appCheckDue()
{
    QFETCH(int, frequency);
    QFETCH(QDateTime, last);
    QFETCH(bool, due);
    const QDateTime now(QDate(2024, 3, 10), QTime(0, 1));
    // An invalid last time is passed as 0 ms, which the rule treats as never checked.
    const qulonglong lastMs = last.isValid() ? qulonglong(last.toMSecsSinceEpoch()) : 0;
    // The global qualifier reaches MainWindowRules::appCheckDue through the using-directive;
    // unqualified, the name would find this test's own slot of the same name.
    QCOMPARE(::appCheckDue(frequency, lastMs, now), due);
}

void TestMainWindowRules::pageAfterScan_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("devices");
    QTest::addColumn<bool>("drive"); // the first device has one
    // Only a scan that finds a device while About is shown moves the window: to Drive when the
    // first device has a drive, to Product otherwise. From any other page it stays.
    QTest::addColumn<int>("page");   // -1: the window stays

    QTest::newRow("from About, drive") << int(TabAbout) << 2 << true << int(TabDrive);
    QTest::newRow("from About, no drive") << int(TabAbout) << 1 << false << int(TabProduct);
    QTest::newRow("from About, no device") << int(TabAbout) << 0 << false << -1;
    QTest::newRow("from Drive") << int(TabDrive) << 2 << true << -1;
    QTest::newRow("from Firmware, no drive") << int(TabFirmware) << 1 << false << -1;
    QTest::newRow("from Log") << int(TabLog) << 1 << true << -1;
}

void TestMainWindowRules::pageAfterScan()
{
    QFETCH(int, shown);
    QFETCH(int, devices);
    QFETCH(bool, drive);
    // Qualified for the same reason as appCheckDue: the slot pageAfterScan would hide the free
    // function.
    QTEST(::pageAfterScan(shown, devices, drive), "page");
}

void TestMainWindowRules::deviceEntry_data()
{
    QTest::addColumn<bool>("dock");
    QTest::addColumn<bool>("drive");
    QTest::addColumn<int>("volumeCount");
    QTest::addColumn<QString>("entry");

    QStringList volumes;
    // The expected text for a count past the table is built from 32 names, the number the volume
    // table holds.
    for (int i = 0; i < 32; ++i)
        volumes << QStringLiteral("V");
    const QString all32 = volumes.join(QStringLiteral(", ")); // the table holds 32
    // The dock name's non-ASCII bytes must reach the entry as the same text the expected QString
    // reads from them.
    QTest::newRow("dock and two volumes") << true << true << 2 << "Dock \xc3\xa9 | V, V";
    QTest::newRow("drive without volumes") << true << true << 0 << "Dock \xc3\xa9 | ";
    QTest::newRow("dock without drive") << true << false << 2 << "Dock \xc3\xa9";
    QTest::newRow("drive without dock") << false << true << 1 << "V";
    // Without a dock the entry is the volume list alone, and with neither dock nor drive it is
    // empty.
    QTest::newRow("neither") << false << false << 1 << "";
    // A count of 40 is capped at the table's 32 entries, and a negative count lists none.
    QTest::newRow("count past the table") << true << true << 40 << "Dock \xc3\xa9 | " + all32;
    QTest::newRow("negative count") << true << true << -1 << "Dock \xc3\xa9 | ";
}

void TestMainWindowRules::deviceEntry()
{
    QFETCH(bool, dock);
    QFETCH(bool, drive);
    QFETCH(int, volumeCount);
    Device d;
    d.dock.present = dock;
    std::strcpy(d.dock.name, "Dock \xc3\xa9");
    d.drive.present = drive;
    d.drive.disk.volumeCount = volumeCount;
    // Every volume slot carries a name, so the count alone decides how many names appear.
    for (VolumeElt &v : d.drive.disk.volumes)
        std::strcpy(v.name, "V");
    QTEST(deviceEntryText(d), "entry");
}

void TestMainWindowRules::incompatibleLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("text");

    QTest::newRow("not the maker's")
        << "Berth"
        << "X-1" << int(IncompatibleDevice::kNotMakersDevice)
        << "Berth (X-1)\nProduct ID: 54\nReason: Non-Tovra device.\n\n";
    QTest::newRow("not in the catalog")
        << "Berth"
        << "X-1" << int(IncompatibleDevice::kNotInCatalog)
        << "Berth (X-1)\nProduct ID: 54\nReason: Unrecognized Tovra product.\n\n";
    QTest::newRow("for another program, no serial")
        << "Quay"
        << "" << int(IncompatibleDevice::kNotHandledHere)
        << "Quay \nProduct ID: 54\nReason: Product not supported by LMX. Try using Tovra "
           "Tunewright.\n\n";
    QTest::newRow("no name or vendor to judge by")
        << ""
        << "" << int(IncompatibleDevice::kNoReason)
        << " \nProduct ID: 54\nReason: Reason unknown.\n\n";
    QTest::newRow("accepted is no reason to reject")
        << "Berth"
        << "X-1" << int(IncompatibleDevice::kAccepted)
        << "Berth (X-1)\nProduct ID: 54\nReason: Reason unknown.\n\n";
    QTest::newRow("unknown code") << "Berth"
                                  << "X-1" << 4
                                  << "Berth (X-1)\nProduct ID: 54\nReason: Reason unknown.\n\n";
    // A device's texts are shown as they are, never read as placeholders.
    QTest::newRow("placeholders in the name")
        << "%2 %3 %4"
        << "%1" << int(IncompatibleDevice::kNotMakersDevice)
        << "%2 %3 %4 (%1)\nProduct ID: 54\nReason: Non-Tovra device.\n\n";
}

void TestMainWindowRules::incompatibleLines()
{
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(int, reason);
    IncompatibleDevice d;
    d.name = name;
    d.serial = serial;
    // The product ID is the same in every row, since only name, serial and reason vary.
    d.productId = 54;
    d.reason = reason;
    QTEST(incompatibleDeviceText(d), "text");
}

void TestMainWindowRules::newOrChanged_data()
{
    QTest::addColumn<QStringList>("previous");
    QTest::addColumn<QStringList>("current");
    // The result lists indices into the current scan, not the previous one.
    QTest::addColumn<QList<int>>("changed");

    const QStringList two = {"ABC-1 M1", "XYZ-2 M2"};
    QTest::newRow("first scan: all new") << QStringList() << two << QList<int>{0, 1};
    QTest::newRow("same devices") << two << two << QList<int>();
    QTest::newRow("other order") << two << QStringList{"XYZ-2 M2", "ABC-1 M1"} << QList<int>();
    // The read/write mode alone does not make a device changed.
    QTest::newRow("read/write switch only")
        << two << QStringList{"ABC-1 M1 rw", "XYZ-2 M2"} << QList<int>();
    // A current serial that is a kept serial with its last character missing still matches it, and
    // the same drive means unchanged.
    QTest::newRow("serial read one short")
        << two << QStringList{"ABC-1 M1", "XYZ- M2"} << QList<int>();
    QTest::newRow("drive swapped") << two << QStringList{"ABC-1 M1", "XYZ-2 M3"} << QList<int>{1};
    // Losing the drive counts as a change, like a different model.
    QTest::newRow("drive unplugged") << two << QStringList{"ABC-1 -", "XYZ-2 M2"} << QList<int>{0};
    // A device that disappears is not reported; only devices in the current list can be.
    QTest::newRow("device gone") << two << QStringList{"XYZ-2 M2"} << QList<int>();
    // The added device is index 1 because indices follow the current order.
    QTest::newRow("device added") << two << QStringList{"ABC-1 M1", "QRS-3 M3", "XYZ-2 M2"}
                                  << QList<int>{1};
    // The first kept device that matches decides, even when a later one
    // would match with the same drive.
    QTest::newRow("first match decides")
        << QStringList{"ABC1234 M1", "ABC123 M2"} << QStringList{"ABC123 M2"} << QList<int>{0};
}

void TestMainWindowRules::newOrChanged()
{
    QFETCH(QStringList, previous);
    QFETCH(QStringList, current);
    // Both spec lists go through the same helper, so every difference is one the spec format can
    // express.
    QTEST(DeviceSnapshot::newOrChanged(snapshots(previous), snapshots(current)), "changed");
}

QTEST_MAIN(TestMainWindowRules)
#include "test_main_window_rules.moc"
