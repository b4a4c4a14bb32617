// The registry walk: entries in file order, parents, the driver class,
// property searches up and down, failures, handles.
#include <QtTest>

#include "Host.h"
#include "Rig.h"
#include "RigFixture.h"
#include "UserClient.h"

class TestRegistry : public QObject {
    Q_OBJECT
private slots:
    // Loads the four-device rig shared by the tests. Tests that load another rig call this again
    // at their end, so the tests that follow find it in place.
    void initTestCase();
    void entriesParentsAndClasses();
    void propertySearches();
    void searchFailures();
    void registryFailures();
    void handlesOfAnEarlierRigAreNoEntries();

private:
    // Gives an empty list when matching fails or its result is not kSuccess. The caller must
    // release each entry it gets.
    std::vector<host::Entry> Entries()
    {
        std::vector<host::Entry> entries;
        host::Result result = -1;
        if (!host::MatchBlockStorageServices(&entries, &result) || result != host::kSuccess)
            entries.clear();
        return entries;
    }
    // Returns 0 when no parent can be given, so callers test for 0. A nonzero parent must be
    // released.
    host::Entry Parent(host::Entry entry)
    {
        host::Entry parent = 0;
        return host::GetParentEntry(entry, &parent) == host::kSuccess ? parent : 0;
    }

    QTemporaryDir state_;
};

void TestRegistry::initTestCase()
{
    // disk4 is of kind other and has no idProduct. disk5 is set up so that asking for its parent
    // fails.
    QVERIFY(RigFixture::loadText(
        "<rig>"
        "<device bsd='disk2' kind='dock' idVendor='0x2B4D' idProduct='0x1234' interconnect='FireWire'/>"
        "<device bsd='disk3' kind='uwb' idVendor='0x2B4D' idProduct='0x0056' interconnect='USB'/>"
        "<device bsd='disk4' kind='other' idVendor='0x1111' interconnect='SATA'/>"
        "<device bsd='disk5' kind='dock' parentFails='true'/>"
        "</rig>",
        state_.path()));
}

void TestRegistry::entriesParentsAndClasses()
{
    // Entries come back in rig-file order. Only the parents of disk2 (dock) and disk3 (uwb) are of
    // the driver class. The entries themselves never are, and disk5's missing parent, 0, conforms
    // to nothing.
    const std::vector<host::Entry> entries = Entries();
    QCOMPARE(entries.size(), size_t(4));
    const char *bsd[] = {"disk2", "disk3", "disk4", "disk5"};
    const bool driver[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i) {
        std::string name;
        QVERIFY(host::SearchText(entries[i], "BSD Name", host::Search::SelfAndChildren, &name));
        QCOMPARE(name, std::string(bsd[i]));
        QVERIFY(!host::ConformsTo(entries[i], host::kDriverClass));
        host::Entry parent = Parent(entries[i]);
        QCOMPARE(parent != 0, i < 3); // disk5's parent cannot be given
        QCOMPARE(host::ConformsTo(parent, host::kDriverClass), driver[i]);
        if (parent) host::ReleaseEntry(parent);
        host::ReleaseEntry(entries[i]);
    }
    host::Entry parent = 7;
    QCOMPARE(host::GetParentEntry(entries[3], &parent), host::kErrorNotFound);
    // Every entry and parent taken in the loop was released, so the rig counts none outstanding.
    QCOMPARE(rig::OutstandingEntries(), 0);
}

void TestRegistry::propertySearches()
{
    const std::vector<host::Entry> entries = Entries();
    // Parent of disk2's storage entry: the dock's driver, which carries the ids in this rig.
    host::Entry dock = Parent(entries[0]);
    int64_t number = 0;
    std::string text;
    // Numbers and the interconnect are found from the driver through its parents.
    QVERIFY(host::SearchNumber(dock, "idVendor", host::Search::SelfAndParents, &number));
    QCOMPARE(number, int64_t(0x2B4D));
    QVERIFY(host::SearchNumber(dock, "idProduct", host::Search::SelfAndParents, &number));
    QCOMPARE(number, int64_t(0x1234));
    QVERIFY(host::SearchDictionaryText(dock, "Protocol Characteristics", "Physical Interconnect",
                                       host::Search::SelfAndParents, &text));
    QCOMPARE(text, std::string("FireWire"));
    // The BSD name lies below the driver, not above it.
    QVERIFY(host::SearchText(dock, "BSD Name", host::Search::SelfAndChildren, &text));
    QCOMPARE(text, std::string("disk2"));
    // Searching upwards from the driver never reaches the BSD name. Searching downwards from the
    // storage entry misses the driver's idVendor above it.
    QVERIFY(!host::SearchText(dock, "BSD Name", host::Search::SelfAndParents, &text));
    QVERIFY(!host::SearchNumber(entries[0], "idVendor", host::Search::SelfAndChildren, &number));
    host::ReleaseEntry(dock);
    for (host::Entry entry : entries)
        host::ReleaseEntry(entry);
}

void TestRegistry::searchFailures()
{
    const std::vector<host::Entry> entries = Entries();
    // disk4's parent lacks idProduct, and its texts and numbers are under different keys.
    host::Entry other = Parent(entries[2]);
    host::Entry bare = Parent(entries[0]);
    int64_t number = 42;
    std::string text = "unchanged";
    // disk4 has no idProduct; nothing has a number under a text's key.
    QVERIFY(!host::SearchNumber(other, "idProduct", host::Search::SelfAndParents, &number));
    QVERIFY(!host::SearchNumber(other, "BSD Name", host::Search::SelfAndChildren, &number));
    QVERIFY(!host::SearchText(other, "idVendor", host::Search::SelfAndParents, &text));
    QVERIFY(!host::SearchDictionaryText(other, "Protocol Characteristics", "Other Key",
                                        host::Search::SelfAndParents, &text));
    // Failed searches leave their outputs untouched, so the preset 42 and "unchanged" survive.
    QCOMPARE(number, int64_t(42));
    QCOMPARE(text, std::string("unchanged"));
    host::ReleaseEntry(other);
    host::ReleaseEntry(bare);
    for (host::Entry entry : entries)
        host::ReleaseEntry(entry);

    // A device without ids or interconnect: every search fails.
    QTemporaryDir state;
    // This load replaces the shared rig. The initTestCase call at the end restores it for the
    // following tests.
    QVERIFY(RigFixture::loadText("<rig><device bsd='disk7' kind='dock'/></rig>", state.path()));
    host::Entry driver = userclient::Driver("disk7");
    QVERIFY(driver);
    QVERIFY(!host::SearchNumber(driver, "idVendor", host::Search::SelfAndParents, &number));
    QVERIFY(!host::SearchDictionaryText(driver, "Protocol Characteristics", "Physical Interconnect",
                                        host::Search::SelfAndParents, &text));
    int32_t blockSize = 0;
    // This device sets no blockSize, so no media block size is reported.
    QVERIFY(!host::MediaBlockSize("disk7", &blockSize));
    host::ReleaseEntry(driver);
    initTestCase();
}

void TestRegistry::registryFailures()
{
    QTemporaryDir state;
    std::vector<host::Entry> entries;
    host::Result result = 0;
    // fail='matching' makes the matching call itself return false.
    QVERIFY(RigFixture::loadText(
        "<rig><registry fail='matching'/><device bsd='disk2' kind='dock'/></rig>", state.path()));
    QVERIFY(!host::MatchBlockStorageServices(&entries, &result));
    QVERIFY(RigFixture::loadText(
        "<rig><registry fail='search'/><device bsd='disk2' kind='dock'/></rig>", state.path()));
    // fail='search' lets the call return true but with a result other than kSuccess.
    QVERIFY(host::MatchBlockStorageServices(&entries, &result));
    QVERIFY(result != host::kSuccess);
    // A host without the maker's driver: an empty, successful search.
    rig::Unload();
    result = -1;
    // With no rig loaded, matching succeeds and finds nothing, and the mount table is empty too.
    QVERIFY(host::MatchBlockStorageServices(&entries, &result));
    QCOMPARE(result, host::kSuccess);
    QVERIFY(entries.empty());
    QVERIFY(host::MountTable().empty());
    initTestCase();
}

void TestRegistry::handlesOfAnEarlierRigAreNoEntries()
{
    // A handle from the current load. Reloading the rig must make it resolve to nothing, even
    // though the new rig again has a disk2.
    host::Entry driver = userclient::Driver("disk2");
    QVERIFY(host::ConformsTo(driver, host::kDriverClass));
    initTestCase();
    QVERIFY(!host::ConformsTo(driver, host::kDriverClass));
    host::Entry parent = 0;
    QCOMPARE(host::GetParentEntry(driver, &parent), host::kErrorNotFound);
    host::Connection connection = 0;
    // Opening a user client on the stale handle also fails.
    QVERIFY(host::OpenUserClient(driver, 0, &connection) != host::kSuccess);
    QVERIFY(!host::ConformsTo(0, host::kDriverClass));
}

QTEST_GUILESS_MAIN(TestRegistry)

#include "test_registry.moc"
