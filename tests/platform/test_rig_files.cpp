// Malformed rig files: one clear message naming the file, the line and the
// problem; then an empty rig and no state folder. Never a crash.
#include <QtTest>

#include "CaptureOutput.h"
#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"

class TestRigFiles : public QObject {
    Q_OBJECT
private slots:
    void malformed_data();
    void malformed();
    void unreadableFiles();
    void aGoodRigAfterABadOne();
};

void TestRigFiles::malformed_data()
{
    // Each row pairs rig text with a piece of the expected message. Many rows check only the tail,
    // so the file name and line are not asserted there. Text given to LoadText is named "<rig
    // text>" in its messages.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    const QString dock = "<rig>\n<device bsd='disk2' kind='dock'>\n%1\n</device>\n</rig>";
    QTest::newRow("empty") << " \n"
                           << "<rig text>:1: empty rig file, no <rig> element";
    QTest::newRow("not XML") << "<rig>\n<device"
                             << "<rig text>:2: not well-formed XML";
    QTest::newRow("two roots") << "<rig/>\n<rig/>"
                               << "<rig text>:2: a second top-level element";
    QTest::newRow("root") << "<rigs/>"
                          << "<rig text>:1: <rigs>: the root element must be <rig>";
    QTest::newRow("element") << "<rig>\n<disk/></rig>"
                             << "<rig text>:2: <disk>: unknown element";
    QTest::newRow("attribute") << dock.arg("<volume name='A' size='1'/>")
                               << "<rig text>:3: <volume>: unknown attribute 'size'";
    QTest::newRow("bsd") << "<rig><device bsd='sda' kind='dock'/></rig>"
                         << "'bsd' must be \"disk\" and a number";
    QTest::newRow("kind") << "<rig><device bsd='disk2'/></rig>"
                          << "'kind' is required";
    QTest::newRow("writes") << "<rig><device bsd='disk2' kind='dock' writes='maybe'/></rig>"
                            << "'writes' must be pass, blocked or fail";
    QTest::newRow("same disk")
        << "<rig><device bsd='disk2' kind='dock'/>\n<device bsd='disk2' kind='uwb'/></rig>"
        << ":2: <device>: a second device named 'disk2'";
    QTest::newRow("same volume")
        << "<rig><device bsd='disk2' kind='dock'><volume name='A'/></device>"
           "<device bsd='disk3' kind='dock'><volume name='A'/></device></rig>"
        << "a second volume named 'A'";
    // 70000 exceeds 65535, the largest value in 2 bytes.
    QTest::newRow("number")
        << dock.arg("<dockRecord productId='70000'/>")
        << "<rig text>:3: <dockRecord>: 'productId' is not a number of 2 byte(s)";
    // Nine characters against an 8-byte field.
    QTest::newRow("text") << dock.arg("<dockRecord code='ABCDEFGHI'/>")
                          << "'code' is longer than its 8 bytes";
    QTest::newRow("four values") << dock.arg("<dockRecord temperature='1,2,3'/>")
                                 << "'temperature' needs four comma-separated byte values";
    QTest::newRow("hex digits") << dock.arg("<dockRecord hex='ABC'/>")
                                << "'hex' must be pairs of hexadecimal digits";
    QTest::newRow("hex and fields")
        << dock.arg("<dockRecord hex='EC5A' name='X'/>") << "takes no fields";
    QTest::newRow("record of the other kind")
        << dock.arg("<hash value='00'/>") << "only a kind=\"uwb\" device has this record";
    QTest::newRow("two records") << dock.arg("<smart/><smart/>") << "only one <smart> per device";
    QTest::newRow("identify text") << dock.arg("<identify firmware='123456789'/>")
                                   << "identify firmware is longer than 8 characters";
    // 0x1000000000000 is 2 to the 48th, one above the largest six-byte value 281474976710655.
    QTest::newRow("smart raw") << dock.arg(
                                      "<smart><attribute id='9' raw='0x1000000000000'/></smart>")
                               << "'raw' must be a number from 0 to 281474976710655";
    QTest::newRow("fault") << dock.arg("<fail on='eject'/>") << "there is no call 'eject' to fail";
    QTest::newRow("volume name") << dock.arg("<volume name='../x'/>")
                                 << "'name' must be a plain folder name";
    QTest::newRow("file path") << dock.arg("<volume name='A'><file path='a/../../b'/></volume>")
                               << "<rig text>:3: <file>: 'path' must be a relative path";
    QTest::newRow("delay") << "<rig><device bsd='disk2' kind='dock' remountDelayMs='-2'/></rig>"
                           << "'remountDelayMs' must be a number from -1 to";
    // 86400001 is one above the stated upper bound of 86400000.
    QTest::newRow("button delay")
        << "<rig><device bsd='disk2' kind='uwb' buttonRemountDelayMs='86400001'/></rig>"
        << "'buttonRemountDelayMs' must be a number from -1 to 86400000";
    // 1100 hex digits are 550 payload bytes, more than the 512-byte record can take.
    QTest::newRow("items") << "<rig><device bsd='disk2' kind='uwb'><deviceRecord>"
                              "<item type='1' payload='" +
                                  QString(1100, 'A') + "'/></deviceRecord></device></rig>"
                           << "items do not fit the 512-byte record";
    // A lone 0xFF byte is never valid UTF-8. fromLatin1 keeps it as one character, and toLatin1
    // below gives the byte back.
    QTest::newRow("utf-8") << QString::fromLatin1(
                                  "<rig><device bsd='disk2' kind='uwb'><deviceRecord>"
                                  "<item type='4' text='\xff'/></deviceRecord></device></rig>")
                           << "item text is not valid UTF-8";
    // Four digits where 32 are required.
    QTest::newRow("hash value")
        << "<rig><device bsd='disk2' kind='uwb'><hash value='1234'/></device></rig>"
        << "'value' must be 32 hexadecimal digits";
}

void TestRigFiles::malformed()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    QTemporaryDir parent;
    // The state folder is not created beforehand, so its absence after the call shows that a
    // failed load creates nothing.
    const QString state = parent.path() + "/state";
    // Latin-1 keeps the invalid UTF-8 byte of one case as it is.
    const std::string text = xml.toLatin1().toStdString();
    bool loaded = true;
    const QString err =
        CaptureOutput::of(stderr, [&] { loaded = rig::LoadText(text, state.toStdString()); });
    QVERIFY(!loaded);
    // Exactly one line goes to stderr, beginning with "rig: ".
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.startsWith("rig: ") && err.contains(message), qPrintable(err));
    std::vector<host::Entry> entries;
    host::Result result = -1;
    // After a failed load the rig is empty: matching still succeeds, with no entries and no
    // mounts.
    QVERIFY(host::MatchBlockStorageServices(&entries, &result));
    QVERIFY(entries.empty());
    QVERIFY(host::MountTable().empty());
    QVERIFY(!QFileInfo::exists(state));
}

void TestRigFiles::unreadableFiles()
{
    QTemporaryDir folder;
    const QString missing = folder.path() + "/missing.xml";
    QString err =
        CaptureOutput::of(stderr, [&] { QVERIFY(!rig::LoadFile(missing.toStdString())); });
    QCOMPARE(err, "rig: " + missing + ": cannot read the rig file: No such file or directory\n");
    err = CaptureOutput::of(stderr, [&] { QVERIFY(!rig::LoadFile(folder.path().toStdString())); });
    QCOMPARE(err, "rig: " + folder.path() + ": cannot read the rig file: Is a directory\n");

    // A file's messages name the file.
    const QString path =
        RigFixture::writeRig(folder.path(), "<rig>\n\n<device bsd='disk2' kind='pc'/></rig>");
    err = CaptureOutput::of(
        stderr, [&] { QVERIFY(!rig::LoadFile(path.toStdString(), folder.path().toStdString())); });
    QCOMPARE(err, "rig: " + path + ":3: <device>: 'kind' must be dock, uwb or other\n");
}

void TestRigFiles::aGoodRigAfterABadOne()
{
    QTemporaryDir state;
    // The bad load's message is captured to keep the output quiet, and its result is ignored. The
    // good load into the same state folder must still succeed afterwards.
    CaptureOutput::of(stderr, [&] { RigFixture::loadText("<rig><device/></rig>", state.path()); });
    QVERIFY(RigFixture::loadText(
        "<rig><device bsd='disk2' kind='dock'><volume name='A'/></device></rig>", state.path()));
    QCOMPARE(host::MountTable().size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestRigFiles)

#include "test_rig_files.moc"
