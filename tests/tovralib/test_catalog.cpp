// The device catalog: the built-in document's fixed columns, the parser's
// rules and failure texts, and every lookup rule.
#include <QtTest>

#include "Catalog.h"
#include "CatalogRecordCopy.h"
#include "FileBytes.h"

#include <set>

namespace {
// Product ids of the built-in catalog in document order. builtInDocumentColumns indexes this by
// entry position, so its 52 values must match both the entry count and the order of the devices in
// the document.
const std::vector<int> kProductIds = {0,  1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  12,  13,
                                      14, 15, 16, 17, 18, 19, 20, 22, 23,  24,  25,  26,  30,
                                      31, 32, 33, 34, 35, 36, 38, 40, 41,  42,  43,  44,  45,
                                      50, 51, 52, 53, 54, 55, 56, 57, 100, 101, 104, 200, 502};
// Ids whose entry carries an hvCode; expectedCode gives an empty code for every id not listed
// here.
const std::set<int> kWithCode = {5,  15, 16, 17, 20, 22, 23, 24, 25, 26, 31, 34,  35,  36, 40,
                                 41, 42, 43, 44, 45, 51, 52, 53, 54, 55, 57, 101, 104, 200};
const std::set<int> kLmx = {20, 23, 24, 25, 26, 51, 52, 53, 54, 55, 56, 57, 100};
// Ids flagged appTunewright; like kLmx, an id missing here must have the flag false.
const std::set<int> kTunewright = {3,  4,  5,  8,  9,  15, 16, 17, 18,  20,  23,
                                   24, 25, 26, 31, 32, 33, 34, 36, 40,  41,  43,
                                   45, 50, 51, 52, 53, 54, 55, 57, 101, 104, 502};
// Ids whose display text is non-empty; every other id must have an empty display.
const std::set<int> kWithDisplay = {15, 16, 20, 22, 23, 24, 25, 26,
                                    30, 31, 32, 33, 35, 36, 41, 104};
// The reverse of kWithDisplay: these are the only ids whose displayEsata is empty.
const std::set<int> kWithoutEsata = {44, 56, 100};

// Derives an id's expected hvCode. Ids outside kWithCode get an empty code, ids 40 to 43 share
// "HV016", and 101 shares "HV054". Any other id gets "HV" plus its value padded to three digits,
// so 5 gives "HV005" and 200 gives "HV200".
std::string expectedCode(int id)
{
    if (!kWithCode.count(id)) return {};
    if (id >= 40 && id <= 43) return "HV016";
    if (id == 101) return "HV054";
    return QString::asprintf("HV%03d", id).toStdString();
}

QByteArray device(const QByteArray &inner)
{
    return "<device>" + inner + "</device>";
}

// Builds a whole document with an XML declaration and the <catalog> root. The parser needs this
// shape: failures shows that any other root is rejected.
QByteArray catalogOf(const QByteArray &devices)
{
    return "<?xml version=\"1.0\"?><catalog>" + devices + "</catalog>";
}
} // namespace

class TestCatalog : public QObject {
    Q_OBJECT
private slots:
    // The catalog is global state, so it is cleared after each slot and no entries carry over into
    // the next test.
    void cleanup() { ClearCatalog(); }

    void builtInDocumentIsExact();
    void builtInDocumentColumns();
    void builtInNames();
    void lookups_data();
    void lookups();
    void fieldRules();
    void failures_data();
    void failures();
    void failureKeepsEarlierEntries();
    void loadFromFile();
    void flatCopy();
};

void TestCatalog::builtInDocumentIsExact()
{
    // The size is pinned, so any edit to devices.xml must update this number as well.
    QCOMPARE(kBuiltinCatalogSize, size_t(13284));
    const QByteArray bytes(reinterpret_cast<const char *>(kBuiltinCatalog),
                           int(kBuiltinCatalogSize));
    // The two counts are equal only if every line feed has a carriage return before it.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n")); // CR LF line ends only
    QVERIFY(bytes.contains("\n\t<device>\r\n\t\t<productId>"));
    QVERIFY(bytes.contains("<catalog xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    // This reads one byte past the counted size: the embedded array carries a zero after the
    // document, so it can be passed on as a C string.
    QCOMPARE(int(kBuiltinCatalog[kBuiltinCatalogSize]), 0);

    // QFINDTESTDATA resolves the path from the test's source folder, and the comparison after it
    // requires the embedded bytes to match the file exactly.
    QFile source(QFINDTESTDATA("../../tovralib/catalog/devices.xml"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(source.readAll(), bytes);
}

void TestCatalog::builtInDocumentColumns()
{
    // A null path loads the built-in document instead of a file.
    QVERIFY(LoadCatalog(nullptr));
    QVERIFY(IsCatalogLoaded());
    const std::vector<TovraDevice> &entries = CatalogEntries();
    QCOMPARE(int(entries.size()), 52);
    // Entry i is checked against kProductIds[i], so the entries must come in document order.
    for (size_t i = 0; i < entries.size(); ++i) {
        const TovraDevice &d = entries[i];
        const int id = kProductIds[i];
        QCOMPARE(d.productId, id);
        QCOMPARE(d.hvCode, expectedCode(id));
        QCOMPARE(d.appLmx, kLmx.count(id) == 1);
        QCOMPARE(d.appTunewright, kTunewright.count(id) == 1);
        QCOMPARE(d.display.empty(), kWithDisplay.count(id) == 0);
        // The sense is inverted here: finding the id in kWithoutEsata means the field must be
        // empty.
        QCOMPARE(d.displayEsata.empty(), kWithoutEsata.count(id) == 1);
        QVERIFY(!d.names.empty());
    }
}

void TestCatalog::builtInNames()
{
    QVERIFY(LoadCatalog(nullptr));
    // Collects every name across all entries. insert reports false on a repeat, and the check then
    // fails with that name as its message.
    std::set<std::string> seen;
    for (const TovraDevice &d : CatalogEntries()) {
        for (const std::string &name : d.names) {
            QVERIFY2(seen.insert(name).second, name.c_str()); // a name names one product
            // Names come from text split on line breaks, so no CR, LF or tab may be left inside
            // one.
            QVERIFY(name.find_first_of("\r\n\t") == std::string::npos);
        }
    }
    QCOMPARE(int(FindCatalogEntryByProductId(54).productId), 54);
    for (const TovraDevice &d : CatalogEntries()) {
        if (d.productId == 54) {
            QCOMPARE(int(d.names.size()), 11);
            QVERIFY(QString::fromStdString(d.displayEsata).contains("Forensic"));
        }
        if (d.productId == 55)
            QVERIFY(QString::fromStdString(d.displayEsata).contains("Forensic DuoBerth"));
        if (d.productId == 56 || d.productId == 100) {
            QVERIFY(QString::fromStdString(d.names.front()).contains("Clampwell"));
        }
    }
}

void TestCatalog::lookups_data()
{
    // how picks the lookup function and key is its text. productId is the id argument, and
    // expected is the productId found, with -1 when nothing matches.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("expected");

    QTest::newRow("id 54") << "id" << QByteArray() << 54 << 54;
    QTest::newRow("id 11 absent") << "id" << QByteArray() << 11 << -1;
    QTest::newRow("id -1") << "id" << QByteArray() << -1 << -1;
    // A code lookup returns the first entry that has the code. HV016 is held by 16 and by 40 to
    // 43, and 16 comes first in the document.
    QTest::newRow("code HV016 -> first") << "code" << QByteArray("HV016") << 0 << 16;
    QTest::newRow("code HV054 -> first") << "code" << QByteArray("HV054") << 0 << 54;
    QTest::newRow("code case counts") << "code" << QByteArray("hv054") << 0 << -1;
    QTest::newRow("code empty") << "code" << QByteArray("") << 0 << -1;
    // A name lookup with id -1 or 0 ignores the id. With any other id, the name must belong to
    // that product, or nothing is found.
    QTest::newRow("name, id -1") << "name" << QByteArray("Forensic Berth 4") << -1 << 54;
    QTest::newRow("name, id 0") << "name" << QByteArray("Forensic Berth 4") << 0 << 54;
    QTest::newRow("name, its id") << "name" << QByteArray("FB4-U3") << 54 << 54;
    QTest::newRow("name, other id") << "name" << QByteArray("FB4-U3") << 55 << -1;
    QTest::newRow("name, id nobody has") << "name" << QByteArray("FB4-U3") << 11 << -1;
    // Product 41 shares HV016 with the earlier product 16, yet the name lookup with id 41 still
    // returns 41 itself.
    QTest::newRow("name, shared code's later id")
        << "name" << QByteArray("Capstan Duo R2") << 41 << 41;
    // Underscores in the key match spaces in the stored name.
    QTest::newRow("underscore form") << "name" << QByteArray("Forensic_Berth_4") << -1 << 54;
    // Names match case-sensitively, and the key is not trimmed, as the next row shows.
    QTest::newRow("case counts") << "name" << QByteArray("forensic berth 4") << -1 << -1;
    QTest::newRow("spaces count") << "name" << QByteArray("Forensic Berth 4 ") << -1 << -1;
    QTest::newRow("write-blocker") << "name" << QByteArray("USB Clampwell") << -1 << 100;
}

void TestCatalog::lookups()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, key);
    QFETCH(int, productId);
    QFETCH(int, expected);
    // Each row reloads the built-in document, because cleanup cleared it after the previous row.
    QVERIFY(LoadCatalog(nullptr));
    // If how names no known lookup, e keeps its default value and the row would expect -1.
    CatalogEntry e;
    if (how == "id") e = FindCatalogEntryByProductId(productId);
    if (how == "code") e = FindCatalogEntryByHvCode(key.constData());
    if (how == "name") e = FindCatalogEntry(key.constData(), productId);
    QCOMPARE(e.productId, expected);
    QCOMPARE(e.found(), expected != -1);
    // An entry that was not found carries empty strings and false flags, so its fields can be read
    // without checking found() first.
    if (!e.found()) {
        QVERIFY(e.hvCode.empty() && e.display.empty() && e.displayEsata.empty());
        QVERIFY(!e.appLmx && !e.appTunewright);
    }
    if (expected == 54) QVERIFY(e.appLmx);
}

void TestCatalog::fieldRules()
{
    // Device one splits names on CR LF and drops the empty line. Device two lists its fields in
    // another order, and "12abc" reads as its leading digits. Device three has "x9", and its names
    // split on a lone LF or CR while the inner space is kept. Device four has an empty productId.
    // The <other> element is not a device and is ignored.
    const QByteArray doc =
        catalogOf(device("<productId>7</productId><names>\r\nOne\r\n\r\nTwo\r\n</names>"
                         "<appLmx>True</appLmx><appTunewright>yes</appTunewright>") +
                  device("<names>Later</names><productId>12abc</productId><hvCode>HV012</hvCode>"
                         "<display>Shown</display><displayEsata>Other</displayEsata>"
                         "<appTunewright>t</appTunewright><appLmx></appLmx>") +
                  device("<productId>x9</productId><names>A b\nC\rD</names>") +
                  device("<productId></productId><names>E</names>") +
                  "<other><productId>5</productId></other>");
    QVERIFY(ParseCatalog(doc.constData()));
    const std::vector<TovraDevice> &e = CatalogEntries();
    // Four entries only, because the <other> element is skipped.
    QCOMPARE(int(e.size()), 4);
    QCOMPARE(e[0].productId, 7);
    QCOMPARE(e[0].names, (std::vector<std::string>{"One", "Two"}));
    // "True" counts as true and "yes" does not; device two shows that "t" is true and empty text
    // is false.
    QVERIFY(e[0].appLmx);
    QVERIFY(!e[0].appTunewright);
    QVERIFY(e[0].hvCode.empty() && e[0].display.empty() && e[0].displayEsata.empty());
    QCOMPARE(e[1].productId, 12);
    QCOMPARE(e[1].hvCode, std::string("HV012"));
    QCOMPARE(e[1].display, std::string("Shown"));
    QCOMPARE(e[1].displayEsata, std::string("Other"));
    QVERIFY(e[1].appTunewright);
    QVERIFY(!e[1].appLmx);
    // Text with no leading digit gives 0, while the empty productId below gives -1.
    QCOMPARE(e[2].productId, 0);
    QCOMPARE(e[2].names, (std::vector<std::string>{"A b", "C", "D"}));
    QCOMPARE(e[3].productId, -1);
}

void TestCatalog::failures_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("error");
    // Rows beginning "failed to parse" are matched as a prefix, because failures requires the real
    // text to go on past it.
    QTest::newRow("malformed") << QByteArray("<catalog><device></catalog>")
                               << "failed to parse device catalog";
    // An empty document fails the same way as a malformed one.
    QTest::newRow("empty") << QByteArray("") << "failed to parse device catalog";
    QTest::newRow("wrong root") << QByteArray("<devices><device/></devices>")
                                << "root element not <catalog>";
    QTest::newRow("no productId") << catalogOf(device("<names>A</names>"))
                                  << "Failed to find <productId> for <device>";
    QTest::newRow("no names") << catalogOf(device("<productId>1</productId>"))
                              << "Failed to find <names> for <device>";
    // The root is right, but no child of it is a <device>.
    QTest::newRow("no devices") << catalogOf("<product/>") << "failed to find any <device>s";
}

void TestCatalog::failures()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, error);
    // The built-in catalog is loaded first, so the next checks show that a failed parse leaves it
    // unloaded.
    QVERIFY(LoadCatalog(nullptr));
    QVERIFY(!ParseCatalog(document.constData()));
    QVERIFY(!IsCatalogLoaded());
    const QString text = QString::fromStdString(CatalogErrorText());
    // A parse error must start with the expected words and add more after them; any other error
    // must match exactly.
    if (error.startsWith("failed to parse")) {
        QVERIFY2(text.startsWith(error) && text.size() > error.size(), qPrintable(text));
    } else {
        QCOMPARE(text, error);
    }
}

void TestCatalog::failureKeepsEarlierEntries()
{
    // Parsing stops at the first device without names. Devices before it stay in the list, and
    // device 4 after it is never added.
    const QByteArray doc = catalogOf(device("<productId>1</productId><names>A</names>") +
                                     device("<productId>2</productId><names>B</names>") +
                                     device("<productId>3</productId>") +
                                     device("<productId>4</productId><names>D</names>"));
    QVERIFY(!ParseCatalog(doc.constData()));
    // Only products 1 and 2 remain, and name lookups still work on them.
    QCOMPARE(int(CatalogEntries().size()), 2);
    QCOMPARE(FindCatalogEntry("B", -1).productId, 2);
    QCOMPARE(QString::fromStdString(CatalogErrorText()),
             QString("Failed to find <names> for <device>"));
}

void TestCatalog::loadFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("catalog.xml");
    QVERIFY(writeFile(path, catalogOf(device("<productId>77</productId><names>File</names>"))));
    // With a path, the catalog is read from that file instead of from the built-in document.
    QVERIFY(LoadCatalog(path.toLocal8Bit().constData()));
    QCOMPARE(FindCatalogEntry("File", 77).productId, 77);
    // The file replaces the built-in entries rather than adding to them.
    QCOMPARE(int(CatalogEntries().size()), 1);

    // A document with no devices fails, which leaves an error text to compare against later.
    QVERIFY(!ParseCatalog("<catalog/>"));
    const std::string before = CatalogErrorText();
    // Neither this successful load nor the failed file load below changes the error text.
    QVERIFY(LoadCatalog(nullptr));
    QVERIFY(!LoadCatalog(dir.filePath("missing.xml").toLocal8Bit().constData()));
    // A missing file still empties the catalog, even though it writes no error text.
    QVERIFY(!IsCatalogLoaded());          // emptied all the same
    QCOMPARE(CatalogErrorText(), before); // an unreadable file sets no text
}

void TestCatalog::flatCopy()
{
    QVERIFY(ParseCatalog(
        catalogOf(device("<productId>54</productId><hvCode>HV054-LONG-CODE</hvCode><names>N</names>"
                         "<display>" +
                         QByteArray(150, 'd') +
                         "</display><displayEsata>E</displayEsata>"
                         "<appTunewright>true</appTunewright><appLmx>true</appLmx>"))
            .constData()));
    CatalogRecord record;
    // The 0x5A fill shows any byte the copy leaves alone, including a missing string terminator.
    std::memset(&record, 0x5A, sizeof record);
    // The return value is 1 when the entry was found.
    QCOMPARE(CopyCatalogRecord(FindCatalogEntryByProductId(54), &record), 1);
    QCOMPARE(record.productId, 54);
    // QByteArray reads up to a zero byte, so this also shows that the copy wrote a terminator
    // after the ninth character despite the fill.
    QCOMPARE(QByteArray(record.hvCode), QByteArray("HV054-LON")); // cut to 9
    // The 150-character display is cut to 99 characters plus a terminator.
    QCOMPARE(QByteArray(record.display), QByteArray(99, 'd'));
    QCOMPARE(QByteArray(record.displayEsata), QByteArray("E"));
    QVERIFY(record.appTunewright && record.appLmx);

    CatalogRecord untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    const CatalogRecord copy = untouched;
    // An entry that was not found returns 0. A byte-for-byte compare against the copy taken
    // beforehand then shows that no byte of the record was written.
    QCOMPARE(CopyCatalogRecord(FindCatalogEntryByProductId(11), &untouched), 0);
    QCOMPARE(std::memcmp(&untouched, &copy, sizeof copy), 0);
}

QTEST_GUILESS_MAIN(TestCatalog)
#include "test_catalog.moc"
