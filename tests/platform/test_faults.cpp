// Every call the library makes can be made to fail: the first N times, all
// the time, from the rig file or from the test; missing records fail too.
#include <QtTest>

#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "UserClient.h"

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void faultsFromTheRigFile_data();
    void faultsFromTheRigFile();
    void faultsFromTheTest();
    void missingRecordsFail();
    void otherDisksAndOtherTypesAreNotOpened();
    void hashTakesItsDelay();

private:
    // Opens a connection to disk2 and makes the named call once; open is
    // the opening itself.
    static host::Result Call(const std::string &call)
    {
        host::Entry driver = userclient::Driver("disk2");
        host::Connection connection = 0;
        host::Result result = host::OpenUserClient(driver, 0, &connection);
        host::ReleaseEntry(driver);
        // For "open", a successful open is closed at once and the close's result returned. A
        // failed open returns its own result for any named call.
        if (call == "open" || result != host::kSuccess)
            return call == "open" && result == host::kSuccess ? host::CloseUserClient(connection)
                                                              : result;
        if (call == "close") return host::CloseUserClient(connection);
        if (call == "begin" || call == "end") {
            const uint32_t selector = call == "begin" ? 0 : 1;
            // begin and end are scalar selectors 0 and 1, called with no inputs or outputs.
            result = host::CallScalarMethod(connection, selector, nullptr, 0, nullptr, nullptr);
        } else if (call == "identify" || call == "dockRecord" || call == "smart") {
            uint32_t selector = call == "identify" ? 2 : call == "dockRecord" ? 3 : 4;
            // Struct's null array on failure is turned into kErrorGeneral.
            result = userclient::Struct(connection, selector).isNull() ? host::kErrorGeneral
                                                                       : host::kSuccess;
        } else {
            // Every remaining name, "hash" included, falls through to selector 7.
            uint32_t selector = call == "deviceRecord" ? 5 : call == "driveRecord" ? 6 : 7;
            userclient::UwbRecord(connection, selector, &result);
        }
        // The closing result is dropped here, so only the named call's result is returned.
        host::CloseUserClient(connection);
        return result;
    }
    static QString Rig(const QString &kind, const QString &inside)
    {
        const QString records =
            kind == "dock"
                ? "<dockRecord name='D'/><identify model='M'/><smart/>"
                : "<deviceRecord/><driveRecord/><hash value='00000000000000000000000000000001'/>";
        // The extra XML goes after the records, inside the single disk2 device.
        return "<rig><device bsd='disk2' kind='" + kind + "'>" + records + inside +
               "</device></rig>";
    }

    // One state folder serves the whole class, and each loadText reuses it.
    QTemporaryDir state_;
};

void TestFaults::faultsFromTheRigFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("call");
    for (const char *call : {"open", "begin", "dockRecord", "identify", "smart", "end", "close"})
        QTest::newRow(call) << "dock" << call;
    for (const char *call :
         {"open", "begin", "deviceRecord", "driveRecord", "hash", "end", "close"})
        QTest::newRow(QByteArray("uwb ") + call) << "uwb" << call;
}

void TestFaults::faultsFromTheRigFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, call);
    // times='2' makes the first two calls fail and the third succeed.
    QVERIFY(RigFixture::loadText(Rig(kind, "<fail on='" + call + "' times='2'/>"), state_.path()));
    const std::string name = call.toStdString();
    QVERIFY(Call(name) != host::kSuccess);
    QVERIFY(Call(name) != host::kSuccess);
    QCOMPARE(Call(name), host::kSuccess);
    // Each Call makes the named call once, so three Calls count 3 for that name.
    QCOMPARE(rig::CallCount("disk2", name), 3);
    QCOMPARE(rig::OpenConnections(), 0); // a failed close ends the connection all the same

    // Reloading resets the counts. Without times, the fault holds for every call.
    QVERIFY(RigFixture::loadText(Rig(kind, "<fail on='" + call + "'/>"), state_.path()));
    for (int i = 0; i < 3; ++i)
        QVERIFY(Call(name) != host::kSuccess);
}

void TestFaults::faultsFromTheTest()
{
    QVERIFY(RigFixture::loadText(Rig("dock", ""), state_.path()));
    QCOMPARE(Call("smart"), host::kSuccess);
    // FailNext fails only the next call. With -1, as below, it fails every call, and it returns
    // false for a disk the rig lacks.
    QVERIFY(rig::FailNext("disk2", "smart"));
    QVERIFY(Call("smart") != host::kSuccess);
    QCOMPARE(Call("smart"), host::kSuccess);
    QVERIFY(rig::FailNext("disk2", "open", -1));
    QVERIFY(Call("open") != host::kSuccess);
    QVERIFY(Call("open") != host::kSuccess);
    QVERIFY(!rig::FailNext("disk9", "open"));
}

void TestFaults::missingRecordsFail()
{
    // A device with no records fails every record call, while begin, end and close still succeed.
    QVERIFY(RigFixture::loadText("<rig><device bsd='disk2' kind='dock'/></rig>", state_.path()));
    for (const char *call : {"dockRecord", "identify", "smart"})
        QVERIFY2(Call(call) != host::kSuccess, call);
    QCOMPARE(Call("begin"), host::kSuccess);
    QCOMPARE(Call("end"), host::kSuccess);
    QCOMPARE(Call("close"), host::kSuccess);
    QVERIFY(RigFixture::loadText("<rig><device bsd='disk2' kind='uwb'/></rig>", state_.path()));
    for (const char *call : {"deviceRecord", "driveRecord", "hash"})
        QVERIFY2(Call(call) != host::kSuccess, call);
}

void TestFaults::otherDisksAndOtherTypesAreNotOpened()
{
    // A fault may stand in any device, also for a call that kind never gets.
    QVERIFY(RigFixture::loadText("<rig><device bsd='disk2' kind='other'><fail on='open'/></device>"
                                 "<device bsd='disk3' kind='dock'><fail on='hash'/></device></rig>",
                                 state_.path()));
    QVERIFY(Call("open") != host::kSuccess);
    host::Entry dock = userclient::Driver("disk3");
    host::Connection connection = 0;
    // Opening with type 1 instead of 0 is refused.
    QVERIFY(host::OpenUserClient(dock, 1, &connection) != host::kSuccess);
    // A connection handle that was never opened cannot be closed.
    QVERIFY(host::CloseUserClient(0x42) != host::kSuccess);
    // Only the driver object has a user client.
    std::vector<host::Entry> entries;
    host::Result result;
    QVERIFY(host::MatchBlockStorageServices(&entries, &result));
    // entries[1] is a block-storage entry, not a driver, so the open is refused.
    QVERIFY(host::OpenUserClient(entries[1], 0, &connection) != host::kSuccess);
    for (host::Entry entry : entries)
        host::ReleaseEntry(entry);
    host::ReleaseEntry(dock);
    // Every entry and the driver handle have been released, and no connection stayed open.
    QCOMPARE(rig::OpenConnections(), 0);
}

void TestFaults::hashTakesItsDelay()
{
    QVERIFY(RigFixture::loadText(
        "<rig><device bsd='disk2' kind='uwb'>"
        "<hash value='00000000000000000000000000000001' delayMs='150'/></device></rig>",
        state_.path()));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(Call("hash"), host::kSuccess);
    // The call must not return before the rig's delayMs of 150 has passed.
    QVERIFY(timer.elapsed() >= 150);
}

QTEST_GUILESS_MAIN(TestFaults)

#include "test_faults.moc"
