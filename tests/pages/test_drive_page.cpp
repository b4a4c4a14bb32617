// The Drive page: its texts and decisions on records built here, then the
// page itself offscreen.
#include <QtTest>

#include <QGroupBox>
#include <QLabel>

#include "SampleDevice.h"
#include "WidgetLookup.h"
#include "common/PageTexts.h"
#include "device/Device.h"
#include "pages/drive/DrivePageTexts.h"
#include "pages/drive/WidgetDrive.h"

// Registers Device with Qt's meta-type system so that it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Device)

namespace PageTexts {
// Lets QCOMPARE print a value that differs.
char *toString(const LabelText &v)
{
    // QTest::toString returns a newly allocated C string, which QTest frees once it has printed
    // it. Showing the format beside the text makes a plain-versus-rich mismatch as visible as a
    // mismatch in wording.
    return QTest::toString(QString("%1 (%2)").arg(v.text, v.rich ? "rich" : "plain"));
}
} // namespace PageTexts

namespace {

using PageTexts::LabelText;
// The tests use the largest 64-bit value to mean an unknown count. For example, percentOf(500,
// Unknown) is expected to give -1, and a capacity cell built from it is expected to show "---".
const uint64_t Unknown = UINT64_MAX;
// Degrees.arg(38) gives the temperature text the page is expected to show, such as "38 °C".
const QString Degrees = QStringLiteral("%1 \u00b0C");

// "~" in a table stands for the grey Unavailable, any other text for itself
// as plain text.
LabelText expected(const QString &text)
{
    return text == "~" ? LabelText::unavailable() : LabelText::plain(text);
}

// The sample dock with its drive, changed by the case.
Device dock(const std::function<void(Device &)> &change = {})
{
    // Each call builds a new sample record and applies the change to that copy only, so a lambda
    // in one data row cannot leak into any other row.
    Device d = sample::device(sample::dockWithDrive());
    if (change) change(d);
    return d;
}

// Same as dock(), but built from the USB write-blocker sample, which has one mounted volume and no
// status.
Device writeBlocker(const std::function<void(Device &)> &change = {})
{
    Device d = sample::device(sample::usbWriteBlocker());
    if (change) change(d);
    return d;
}

// A drive whose dock reports none of the five status values.
void noStatus(Device &d)
{
    // A value of -1 at index 0 of temperature and health, and UINT32_MAX in every counter, are the
    // values the tests treat as not reported.
    d.drive.temperature[0] = -1;
    d.drive.health[0] = -1;
    for (uint32_t &v : d.drive.driveValues)
        v = UINT32_MAX;
}

// Arguments run in table order: max, visible, HPA, DCO, all counted in sectors.
void capacities(Device &d, uint64_t max, uint64_t visible, uint64_t hpa, uint64_t dco)
{
    d.drive.maxCapacity = max;
    d.drive.visibleCapacity = visible;
    d.drive.hpaSize = hpa;
    d.drive.dcoSize = dco;
}

// The labels of one capacity row as "sectors bytes percent".
QString cells(QWidget &page, const char *row)
{
    // Cell labels are named by their row prefix plus the column. For example, "capacityMax" gives
    // "capacityMaxSectors", "capacityMaxBytes" and "capacityMaxPercent".
    QStringList texts;
    for (const char *column : {"Sectors", "Bytes", "Percent"})
        texts << child<QLabel>(page, (QByteArray(row) + column).constData())->text();
    return texts.join(' ');
}

} // namespace

// QTest runs each slot ending in _data first and feeds its rows to the slot of the same name. The
// first group checks DrivePageTexts on records alone; the second group, from pageStates on, drives
// a real WidgetDrive.
class TestDrivePage : public QObject {
    Q_OBJECT
private slots:
    void noDriveMessage_data();
    void noDriveMessage();
    void details_data();
    void details();
    void percent_data();
    void percent();
    void capacityCells_data();
    void capacityCells();
    void capacityRows_data();
    void capacityRows();
    void status_data();
    void status();

    // These slots build the widget itself and look up its children by object name, so renaming a
    // child in the page breaks them.
    void pageStates();
    void pageShownWithItsWindow();
    void pageShowsTextsLiterally();
    void pageFillsTheTable();
    void pageStatus();
    void messageTakesTheMessageStyle();
};

// Both a missing record and a record whose dock part is absent are expected to give the "no
// products" text. Only a dock that is present but has no drive gives the "could not find a drive"
// text.
void TestDrivePage::noDriveMessage_data()
{
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<Device>("record");
    QTest::addColumn<bool>("productFound");

    QTest::newRow("no record") << false << Device() << false;
    QTest::newRow("no dock part") << true << dock([](Device &d) { d.dock.present = false; })
                                  << false;
    QTest::newRow("dock without drive")
        << true << sample::device(sample::dockWithoutDrive()) << true;
}

void TestDrivePage::noDriveMessage()
{
    QFETCH(bool, hasRecord);
    QFETCH(Device, record);
    QFETCH(bool, productFound);

    // A null pointer stands for "no record at all", which is distinct from a record with nothing
    // in it.
    const QString text = DrivePageTexts::noDriveMessage(hasRecord ? &record : nullptr);
    QCOMPARE(text,
             productFound
                 ? QString("<p>Could not find a drive connected to the device.</p><p>Make sure "
                           "that the drive is formatted and mounted successfully with a drive "
                           "letter before rescanning.</p>")
                 : QString("<p>No Tovra products with drives could be found.<p><p>Connect a drive "
                           "to a Tovra product to view drive information.</p>"));
}

// Each row gives the four detail texts, the caption over the model, the joined volume names ("~"
// means Unavailable) and the caption over the volumes.
void TestDrivePage::details_data()
{
    QTest::addColumn<Device>("record");
    QTest::addColumn<QStringList>("texts"); // manufacturer, model, serial, firmware
    QTest::addColumn<QString>("modelTitle");
    QTest::addColumn<QString>("volumes");
    QTest::addColumn<QString>("volumesTitle");

    // The dock sample lists two volumes joined by a newline and keeps "Model:" and the plural
    // caption. The write-blocker gets "Product:" and the singular caption for its one volume.
    QTest::newRow("dock, two volumes")
        << dock() << QStringList{"ACME", "ACME HD500", "Z1X2C3", "FW01"} << "Model:"
        << "Evidence\nData"
        << "Mounted Volumes:";
    QTest::newRow("write-blocker, one volume")
        << writeBlocker() << QStringList{"ACME", "ACME SSD", "S9", "1.0"} << "Product:"
        << "USB Disk"
        << "Mounted Volume:";
    // With no volumes the list turns into Unavailable, yet the caption stays plural. Empty vendor
    // and firmware texts stay empty strings; they are not replaced by Unavailable.
    QTest::newRow("no volume, empty texts") << dock([](Device &d) {
        d.drive.disk.volumeCount = 0;
        sample::setText(d.drive.disk.vendor, "");
        sample::setText(d.drive.disk.firmware, "");
    }) << QStringList{"", "ACME HD500", "Z1X2C3", ""}
                                            << "Model:"
                                            << "~"
                                            << "Mounted Volumes:";
    // Texts from the drive are never markup, and a line break inside a name
    // cannot pass for a second volume.
    QTest::newRow("hostile texts") << dock([](Device &d) {
        // Each of these texts is expected back unchanged: neither tags nor "&amp;" are interpreted
        // or escaped.
        sample::setText(d.drive.disk.vendor, "<img src=x>");
        sample::setText(d.drive.disk.model, "<b>X</b>");
        sample::setText(d.drive.disk.serialNumber, "&amp; 1");
        sample::setText(d.drive.disk.volumes[0].name, "<i>V</i>");
        // Every break character in this name is expected to become its own one-character mark.
        // "A\nB\r…C" therefore reads A, mark, B, mark, mark, C, and stays on one line.
        sample::setText(d.drive.disk.volumes[1].name, "A\nB\r\xe2\x80\xa8"
                                                      "C");
    }) << QStringList{"<img src=x>", "<b>X</b>", "&amp; 1", "FW01"}
                                   << "Model:"
                                   << "<i>V</i>\nA\u21b5B\u21b5\u21b5C"
                                   << "Mounted Volumes:";
    // Fields filled to their last byte read to their end and no further.
    QTest::newRow("full fields") << dock([](Device &d) {
        // memset leaves these fields with no terminator. The expected lengths, 41 and 32, match
        // the field sizes, so reading must stop at the field's end.
        std::memset(d.drive.disk.model, 'M', sizeof d.drive.disk.model);
        std::memset(d.drive.disk.volumes[0].name, 'N', sizeof d.drive.disk.volumes[0].name);
        // A count of 1 also selects the singular "Mounted Volume:" caption.
        d.drive.disk.volumeCount = 1;
    }) << QStringList{"ACME", QString(41, 'M'), "Z1X2C3", "FW01"}
                                 << "Model:" << QString(32, 'N') << "Mounted Volume:";
    // A count of 1000 is clamped to the 32 entries the table holds, so names V0 to V31 are listed
    // and nothing beyond them.
    QTest::newRow("count past the table") << dock([](Device &d) {
        for (int i = 0; i < 32; ++i)
            sample::setText(d.drive.disk.volumes[i].name, QString("V%1").arg(i));
        d.drive.disk.volumeCount = 1000;
    }) << QStringList{"ACME", "ACME HD500", "Z1X2C3", "FW01"}
                                          << "Model:" <<
        [] {
            QStringList names;
            for (int i = 0; i < 32; ++i)
                names << QString("V%1").arg(i);
            return names.join('\n');
        }() << "Mounted Volumes:";
    // A negative count is treated like zero: Unavailable, with the plural caption kept.
    QTest::newRow("negative count")
        << dock([](Device &d) { d.drive.disk.volumeCount = -3; })
        << QStringList{"ACME", "ACME HD500", "Z1X2C3", "FW01"} << "Model:"
        << "~"
        << "Mounted Volumes:";
}

void TestDrivePage::details()
{
    QFETCH(Device, record);
    QFETCH(QStringList, texts);
    QFETCH(QString, modelTitle);
    QFETCH(QString, volumes);
    QFETCH(QString, volumesTitle);

    const DrivePageTexts::Details d = DrivePageTexts::details(record);
    // Comparing the four texts as one list makes a failure print all of them together.
    QCOMPARE((QStringList{d.manufacturer, d.model, d.serial, d.fwRev}), texts);
    QCOMPARE(d.modelTitle, modelTitle);
    QCOMPARE(d.volumes, expected(volumes));
    QCOMPARE(d.volumesTitle, volumesTitle);
}

// percentOf rounds half up and returns -1 whenever no percentage can be given. For example, 995 of
// 1000 is 99.5, which gives 100; 5 of 1000 is 0.5, which gives 1; 4 of 1000 is 0.4, which gives 0.
void TestDrivePage::percent_data()
{
    QTest::addColumn<quint64>("part");
    QTest::addColumn<quint64>("max");
    QTest::addColumn<int>("percent");

    QTest::newRow("999 of 1000") << quint64(999) << quint64(1000) << 100;
    QTest::newRow("994 of 1000") << quint64(994) << quint64(1000) << 99;
    QTest::newRow("995 of 1000: half up") << quint64(995) << quint64(1000) << 100;
    QTest::newRow("5 of 1000: half up") << quint64(5) << quint64(1000) << 1;
    QTest::newRow("4 of 1000") << quint64(4) << quint64(1000) << 0;
    QTest::newRow("none") << quint64(0) << quint64(1000) << 0;
    // 7814037168 sectors of 512 bytes come to about 4.0 × 10^12 bytes. Equal part and max must
    // still give exactly 100 at that size.
    QTest::newRow("all of a 4 TB drive") << quint64(7814037168) << quint64(7814037168) << 100;
    // Shares above the maximum are not capped, so 1500 of 1000 gives 150.
    QTest::newRow("more than max") << quint64(1500) << quint64(1000) << 150;
    QTest::newRow("max unknown") << quint64(500) << quint64(Unknown) << -1;
    QTest::newRow("part unknown") << quint64(Unknown) << quint64(1000) << -1;
    QTest::newRow("max 0") << quint64(0) << quint64(0) << -1;
    // 2^40 of 1 is about 1.1 × 10^14 percent, far beyond what an int holds, so -1 is expected.
    QTest::newRow("share too large for an int") << (quint64(1) << 40) << quint64(1) << -1;
    // Here part times 100 does not fit in 64 bits, yet the expected answer is -1 and not a wrapped
    // value.
    QTest::newRow("largest count over 1") << quint64(Unknown - 1) << quint64(1) << -1;
}

void TestDrivePage::percent()
{
    QFETCH(quint64, part);
    QFETCH(quint64, max);
    QFETCH(int, percent);
    QCOMPARE(DrivePageTexts::percentOf(part, max), percent);
}

// The dock sample has 1000 max, 500 visible, 100 HPA and 50 DCO sectors. Unused is 1000 − 500 −
// 100 − 50 = 350, bytes are sectors × 512, and percents are of max, so the max row itself shows
// "---". With an unusable sector size, sectors and percents remain while bytes show "---". At max
// 2^60, 2^60 × 512 passes 64 bits and so shows "---". The unused count 2^60 − 2^50 is
// 1151795604700004352, which rounds to 100%.
void TestDrivePage::capacityCells_data()
{
    QTest::addColumn<Device>("record");
    // "sectors bytes percent" of max, visible, HPA, DCO and unused
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("sectorSize");

    QTest::newRow("dock with areas")
        << dock()
        << QStringList{"1000 512000 ---", "500 256000 50%", "100 51200 10%", "50 25600 5%",
                       "350 179200 35%"}
        << "1 sector = 512 bytes";
    // 999 of 1000 rounds to 100% and 1 of 1000 to 0%. Unused comes to 1000 − 999 − 1 − 0 = 0.
    QTest::newRow("999 of 1000") << dock([](Device &d) {
        capacities(d, 1000, 999, 1, 0);
    }) << QStringList{"1000 512000 ---", "999 511488 100%", "1 512 0%", "0 0 0%", "0 0 0%"}
                                 << "1 sector = 512 bytes";
    // 994 gives 99%, while the DCO share of 5, which is 0.5%, rounds up to 1%.
    QTest::newRow("994 and 995 of 1000")
        << dock([](Device &d) { capacities(d, 1000, 994, 1, 5); })
        << QStringList{"1000 512000 ---", "994 508928 99%", "1 512 0%", "5 2560 1%", "0 0 0%"}
        << "1 sector = 512 bytes";
    // Without max, no percent can be computed and unused cannot be derived, yet the known sector
    // and byte counts still show.
    QTest::newRow("max unknown") << dock([](Device &d) { d.drive.maxCapacity = Unknown; })
                                 << QStringList{"--- --- ---", "500 256000 ---", "100 51200 ---",
                                                "50 25600 ---", "--- --- ---"}
                                 << "1 sector = 512 bytes";
    // A max of 0 keeps the zero counts but gives "---" for every percent, because percentOf(…, 0)
    // is -1.
    QTest::newRow("max 0") << dock([](Device &d) { capacities(d, 0, 0, 0, 0); })
                           << QStringList{"0 0 ---", "0 0 ---", "0 0 ---", "0 0 ---", "0 0 ---"}
                           << "1 sector = 512 bytes";
    // Visible from the mounted volumes: 1024000 bytes in 512-byte sectors.
    QTest::newRow("write-blocker") << writeBlocker()
                                   << QStringList{"4000 2048000 ---", "2000 1024000 50%",
                                                  "--- --- ---", "--- --- ---", "--- --- ---"}
                                   << "1 sector = 512 bytes";
    // Bytes scale with the sector size: 1000 × 4096 = 4096000. Percents stay the same, since they
    // come from sectors alone.
    QTest::newRow("4096-byte sectors")
        << dock([](Device &d) { d.drive.blockSize = 4096; })
        << QStringList{"1000 4096000 ---", "500 2048000 50%", "100 409600 10%", "50 204800 5%",
                       "350 1433600 35%"}
        << "1 sector = 4096 bytes";
    // A sector size that is no size: every byte count unknown, never 0.
    for (const uint32_t size : {0u, 0xFFFFFFFFu, 0x80000000u})
        QTest::addRow("sector size %x", size)
            << dock([size](Device &d) { d.drive.blockSize = size; })
            << QStringList{"1000 --- ---", "500 --- 50%", "100 --- 10%", "50 --- 5%", "350 --- 35%"}
            << "1 sector = --- bytes";
    // A product past 64 bits is no size at all, not a wrapped one.
    QTest::newRow("bytes past 64 bits")
        << dock([](Device &d) { capacities(d, uint64_t(1) << 60, uint64_t(1) << 50, 0, 0); })
        << QStringList{"1152921504606846976 --- ---", "1125899906842624 576460752303423488 0%",
                       "0 0 0%", "0 0 0%", "1151795604700004352 --- 100%"}
        << "1 sector = 512 bytes";
}

void TestDrivePage::capacityCells()
{
    QFETCH(Device, record);
    QFETCH(QStringList, rows);
    QFETCH(QString, sectorSize);

    const DrivePageTexts::Capacity c = DrivePageTexts::capacity(record);
    QStringList got;
    // Rows are collected in table order, max to unused, to match the expected list entry by entry.
    for (const DrivePageTexts::CapacityRow &r : {c.max, c.visible, c.hpa, c.dco, c.unused})
        got << r.sectors + ' ' + r.bytes + ' ' + r.percent;
    QCOMPARE(got, rows);
    QCOMPARE(c.sectorSize, sectorSize);
}

// Each row lists the table rows expected on show. An unknown area swaps its own row for its LED
// note ("hpaLed" or "dcoLed") and also hides the unused row.
void TestDrivePage::capacityRows_data()
{
    QTest::addColumn<Device>("record");
    QTest::addColumn<QString>("shown"); // the rows on show, in table order

    QTest::newRow("dock with areas") << dock() << "max visible hpa dco unused";
    QTest::newRow("HPA unknown") << dock([](Device &d) { d.drive.hpaSize = Unknown; })
                                 << "max visible dco hpaLed";
    QTest::newRow("DCO unknown") << dock([](Device &d) { d.drive.dcoSize = Unknown; })
                                 << "max visible hpa dcoLed";
    QTest::newRow("both unknown") << dock([](Device &d) {
        capacities(d, Unknown, Unknown, Unknown, Unknown);
    }) << "max visible hpaLed dcoLed";
    // When unused comes to 1000 − 850 − 100 − 50 = 0, its row is hidden while both areas stay
    // shown.
    QTest::newRow("unused 0") << dock([](Device &d) { capacities(d, 1000, 850, 100, 50); })
                              << "max visible hpa dco";
    // The write-blocker never gets LED notes. Its unused row appears only once both areas are
    // known, as the next row shows.
    QTest::newRow("write-blocker, areas unknown") << writeBlocker() << "max visible";
    QTest::newRow("write-blocker, areas known") << writeBlocker([](Device &d) {
        d.drive.hpaSize = 0;
        d.drive.dcoSize = 0;
    }) << "max visible unused";
}

void TestDrivePage::capacityRows()
{
    QFETCH(Device, record);
    QFETCH(QString, shown);

    const DrivePageTexts::Capacity c = DrivePageTexts::capacity(record);
    QStringList got;
    // The pairs hold the names written in the expected strings, so the joined names read in table
    // order.
    const std::pair<const char *, bool> rows[] = {
        {"max", c.max.shown},     {"visible", c.visible.shown}, {"hpa", c.hpa.shown},
        {"dco", c.dco.shown},     {"unused", c.unused.shown},   {"hpaLed", c.hpaLedShown},
        {"dcoLed", c.dcoLedShown}};
    for (const auto &row : rows)
        if (row.second) got << row.first;
    QCOMPARE(got.join(' '), shown);
}

// The dock's own counters fill the values unless SMART data is present. In that case the counters
// come from the SMART attributes, and "~" means Unavailable.
void TestDrivePage::status_data()
{
    QTest::addColumn<Device>("record");
    QTest::addColumn<QString>("message"); // empty: the values show
    // temperature, health, power cycles, starts/stops, bad sectors
    QTest::addColumn<QStringList>("values");

    QTest::newRow("dock counters")
        << dock() << "" << QStringList{Degrees.arg(38), "Healthy", "34", "12", "0"};
    // In the expected values, attribute 194 feeds temperature, 12 power cycles, 4 starts/stops and
    // 5 bad sectors, replacing 38, 34, 12 and 0.
    QTest::newRow("SMART over the dock's counters") << dock([](Device &d) {
        sample::setSmart(d, 4, 1873);
        sample::setSmart(d, 5, 3);
        sample::setSmart(d, 12, 1402);
        sample::setSmart(d, 194, 41);
    }) << "" << QStringList{Degrees.arg(41), "Healthy", "1402", "1873", "3"};
    // Any SMART data replaces the dock's counters as a whole. With only attribute 9 present, the
    // temperature and the three counters become Unavailable, while health still comes from the
    // dock.
    QTest::newRow("SMART without those attributes")
        << dock([](Device &d) { sample::setSmart(d, 9, 18344); }) << ""
        << QStringList{"~", "Healthy", "~", "~", "~"};
    // Health 0 reads Healthy, 1 reads Failing, and any other value reads Unavailable.
    QTest::newRow("failing") << dock([](Device &d) { d.drive.health[0] = 1; }) << ""
                             << QStringList{Degrees.arg(38), "Failing", "34", "12", "0"};
    QTest::newRow("health out of range") << dock([](Device &d) { d.drive.health[0] = 2; }) << ""
                                         << QStringList{Degrees.arg(38), "~", "34", "12", "0"};
    // A single known value is enough to show the values instead of a message.
    QTest::newRow("one value known") << dock([](Device &d) {
        noStatus(d);
        d.drive.health[0] = 0;
    }) << "" << QStringList{"~", "Healthy", "~", "~", "~"};

    const QStringList none{"~", "~", "~", "~", "~"};
    const QString warming = "Drive is warming up...\nRescan in a few seconds.";
    const QString sata = "Try connecting over USB 2.0 for status information.";
    const QString firmware = "Drive status information is unavailable. Check for firmware updates.";
    struct Case {
        const char *name;
        int version, interconnect;
        QString message;
    };
    // With nothing reported, a dock version of 1 or 2 gives the warming-up text whatever the
    // interconnect. Version 0 gives the USB 2.0 hint with interconnect 11 and the firmware text
    // with 7. Version -1 gives the firmware text. dock() applies the change before it returns, so
    // the captured reference to c is used only while c exists.
    for (const Case &c : {Case{"nothing, version 1", 1, 7, warming},
                          Case{"nothing, SATA, version 2", 2, 11, warming},
                          Case{"nothing, SATA, version 0", 0, 11, sata},
                          Case{"nothing, USB, version 0", 0, 7, firmware},
                          Case{"nothing, USB, no version", -1, 7, firmware},
                          Case{"nothing, FireWire, no version", -1, 4, firmware}})
        QTest::newRow(c.name) << dock([&c](Device &d) {
            noStatus(d);
            d.dock.version = c.version;
            d.interconnect = c.interconnect;
        }) << c.message << none;
}

void TestDrivePage::status()
{
    QFETCH(Device, record);
    QFETCH(QString, message);
    QFETCH(QStringList, values);

    const DrivePageTexts::Status s = DrivePageTexts::status(record);
    // Every dock row must show the status group; only the message-or-values choice varies.
    QVERIFY(s.shown);
    QCOMPARE(s.messageShown, !message.isEmpty());
    QCOMPARE(s.message, message);
    QCOMPARE(s.temperature, expected(values[0]));
    QCOMPARE(s.health, expected(values[1]));
    QCOMPARE(s.powerCycles, expected(values[2]));
    QCOMPARE(s.startsStops, expected(values[3]));
    QCOMPARE(s.badSectors, expected(values[4]));

    // A USB write-blocker shows no status at all.
    QVERIFY(!DrivePageTexts::status(writeBlocker()).shown);
}

// A new page, a drive, then a dock without one: the message label takes the
// framed "message" name whenever the groups are hidden.
void TestDrivePage::pageStates()
{
    // A page that has had no refresh must already show the message for a null record, with all
    // three groups hidden.
    WidgetDrive page;
    page.show();
    auto *title = child<QLabel>(page, "title");
    const QList<QGroupBox *> groups{child<QGroupBox>(page, "groupDetails"),
                                    child<QGroupBox>(page, "groupStatus"),
                                    child<QGroupBox>(page, "groupCapacity")};
    // The label is looked up once under "message". The later checks rely on the page renaming this
    // same widget, not replacing it.
    auto *subtitle = child<QLabel>(page, "message");
    QCOMPARE(subtitle->text(), DrivePageTexts::noDriveMessage(nullptr));
    for (QGroupBox *g : groups)
        QVERIFY(!g->isVisible());

    const Device withDrive = dock();
    page.refresh(&withDrive);
    // With a drive, the message label is renamed "subtitle" and hidden while the groups show.
    QCOMPARE(subtitle->objectName(), QString("subtitle"));
    QVERIFY(!subtitle->isVisible());
    for (QGroupBox *g : groups)
        QVERIFY(g->isVisible());

    const Device noDrive = sample::device(sample::dockWithoutDrive());
    page.refresh(&noDrive);
    QCOMPARE(subtitle->objectName(), QString("message"));
    QVERIFY(subtitle->isVisible());
    QCOMPARE(subtitle->text(), DrivePageTexts::noDriveMessage(&noDrive));
    for (QGroupBox *g : groups)
        QVERIFY(!g->isVisible());

    // Going back to no record restores the null-record text, and the title never changes.
    page.refresh(nullptr);
    QCOMPARE(subtitle->text(), DrivePageTexts::noDriveMessage(nullptr));
    QCOMPARE(title->text(), QString("Drive"));
}

// The page builds its form when it appears: shown while its window is still
// hidden, it appears with the window in the same first state, laid out.
void TestDrivePage::pageShownWithItsWindow()
{
    QWidget window;
    auto *page = new WidgetDrive(&window);
    page->show();
    // The form does not exist yet while the window is hidden, so no "title" child can be found.
    QVERIFY(!page->findChild<QLabel *>(QStringLiteral("title")));

    window.resize(700, 600);
    window.show();
    auto *title = child<QLabel>(*page, "title");
    QCOMPARE(title->text(), QString("Drive"));
    QVERIFY(title->isVisible());
    // An empty geometry would mean that the form was built but never laid out with the window.
    QVERIFY(!title->geometry().isEmpty());
    QVERIFY(child<QLabel>(*page, "message")->isVisible());
    for (const char *group : {"groupDetails", "groupStatus", "groupCapacity"})
        QVERIFY2(!child<QGroupBox>(*page, group)->isVisible(), group);
}

void TestDrivePage::pageShowsTextsLiterally()
{
    WidgetDrive page;
    page.show();
    const Device d = dock([](Device &d) {
        sample::setText(d.drive.disk.model, "<b>X</b>");
        sample::setText(d.drive.disk.vendor, "<img src=x>");
        sample::setText(d.drive.disk.volumes[0].name, "<i>V</i>");
    });
    page.refresh(&d);
    // Every text that comes from the drive uses plain text format, so markup is shown as written.
    for (const char *name : {"manufacturer", "model", "serial", "fwRev", "volumes"})
        QCOMPARE(child<QLabel>(page, name)->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(page, "model")->text(), QString("<b>X</b>"));
    QCOMPARE(child<QLabel>(page, "manufacturer")->text(), QString("<img src=x>"));
    // Only the first volume name was changed; the sample's second volume "Data" follows after the
    // newline.
    QCOMPARE(child<QLabel>(page, "volumes")->text(), QString("<i>V</i>\nData"));

    // Only the program's own grey Unavailable is rich text.
    const Device none = dock([](Device &d) { d.drive.disk.volumeCount = 0; });
    page.refresh(&none);
    // The label switches to rich text only for Unavailable, and back to plain text on the next
    // refresh, as the write-blocker check below confirms.
    QCOMPARE(child<QLabel>(page, "volumes")->textFormat(), Qt::RichText);
    QCOMPARE(child<QLabel>(page, "volumes")->text(), PageTexts::unavailableText());
    QCOMPARE(child<QLabel>(page, "volumesTitle")->text(), QString("Mounted Volumes:"));

    const Device uwb = writeBlocker();
    page.refresh(&uwb);
    QCOMPARE(child<QLabel>(page, "modelTitle")->text(), QString("Product:"));
    QCOMPARE(child<QLabel>(page, "volumes")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(page, "volumesTitle")->text(), QString("Mounted Volume:"));
}

// With HPA unknown, the HPA row and the unused row are hidden, and the HPA LED note shows instead.
void TestDrivePage::pageFillsTheTable()
{
    WidgetDrive page;
    page.show();
    const Device d = dock([](Device &d) { d.drive.hpaSize = Unknown; });
    page.refresh(&d);
    QCOMPARE(cells(page, "capacityMax"), QString("1000 512000 ---"));
    QCOMPARE(cells(page, "capacityVisible"), QString("500 256000 50%"));
    QCOMPARE(cells(page, "dco"), QString("50 25600 5%"));
    QCOMPARE(child<QLabel>(page, "sectorSize")->text(), QString("1 sector = 512 bytes"));
    // The sector-size note is shown as a disabled label.
    QVERIFY(!child<QLabel>(page, "sectorSize")->isEnabled());

    // Each row shows or hides its caption and cells together.
    const std::pair<QStringList, bool> rows[] = {
        {{"capacityMaxTitle", "capacityMaxSectors", "capacityMaxBytes", "capacityMaxPercent"},
         true},
        {{"hpaTitle", "hpaSectors", "hpaBytes", "hpaPercent"}, false},
        {{"dcoTitle", "dcoSectors", "dcoBytes", "dcoPercent"}, true},
        {{"capacityUnusedTitle", "capacityUnusedSectors", "capacityUnusedBytes",
          "capacityUnusedPercent"},
         false},
        {{"hpaNoSizeTitle", "hpaNoSize"}, true},
        {{"dcoNoSizeTitle", "dcoNoSize"}, false}};
    // Every caption and cell of a row is checked, so a row shown only in part fails with the name
    // of the offending label.
    for (const auto &row : rows)
        for (const QString &name : row.first)
            QVERIFY2(child<QLabel>(page, name.toLatin1().constData())->isVisible() == row.second,
                     qPrintable(name));
    QCOMPARE(child<QLabel>(page, "hpaNoSize")->text(), QString("Refer to LED on device"));
    // Percent cells are expected to accept keyboard text selection.
    QVERIFY(child<QLabel>(page, "capacityVisiblePercent")->textInteractionFlags() &
            Qt::TextSelectableByKeyboard);

    // A write-blocker shows neither area in any form, and no status.
    const Device uwb = writeBlocker();
    page.refresh(&uwb);
    for (const char *name : {"hpaTitle", "dcoTitle", "hpaNoSizeTitle", "dcoNoSizeTitle"})
        QVERIFY2(!child<QLabel>(page, name)->isVisible(), name);
    QVERIFY(!child<QGroupBox>(page, "groupStatus")->isVisible());
}

void TestDrivePage::pageStatus()
{
    WidgetDrive page;
    page.show();
    // The status group shows either this message or the statusInfo frame, never both.
    auto *message = child<QLabel>(page, "statusMessage");
    auto *info = child<QFrame>(page, "statusInfo");

    const Device nothing = dock([](Device &d) {
        noStatus(d);
        d.dock.version = 1;
    });
    page.refresh(&nothing);
    QVERIFY(message->isVisible());
    QVERIFY(!info->isVisible());
    QCOMPARE(message->text(), QString("Drive is warming up...\nRescan in a few seconds."));
    // Plain text keeps the newline as a line break.
    QCOMPARE(message->textFormat(), Qt::PlainText); // keeps its line break

    const Device values = dock();
    page.refresh(&values);
    QVERIFY(!message->isVisible());
    QVERIFY(info->isVisible());
    QCOMPARE(child<QLabel>(page, "temperature")->text(), Degrees.arg(38));
    QCOMPARE(child<QLabel>(page, "health")->text(), QString("Healthy"));
    QCOMPARE(child<QLabel>(page, "powerCycles")->text(), QString("34"));
    QCOMPARE(child<QLabel>(page, "startsStops")->text(), QString("12"));
    QCOMPARE(child<QLabel>(page, "badSectors")->text(), QString("0"));

    const Device one = dock([](Device &d) {
        noStatus(d);
        d.drive.health[0] = 0;
    });
    page.refresh(&one);
    // Unavailable uses rich text in status labels as well as in the details.
    QCOMPARE(child<QLabel>(page, "temperature")->text(), PageTexts::unavailableText());
    QCOMPARE(child<QLabel>(page, "temperature")->textFormat(), Qt::RichText);
}

// The application's style frames the label named "message": the page must
// restyle the label when it renames it.
void TestDrivePage::messageTakesTheMessageStyle()
{
    // The application style sheet is global, so the previous sheet is saved here and put back at
    // the end.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet("QLabel#message { padding: 20px; }");
    WidgetDrive page;
    page.show();
    auto *label = child<QLabel>(page, "message");

    const Device d = dock();
    // Refreshing with a drive renames the label to "subtitle", so the "message" rule no longer
    // applies to it.
    page.refresh(&d);
    const Device noDrive = sample::device(sample::dockWithoutDrive());
    const QString text = DrivePageTexts::noDriveMessage(&noDrive);
    // The label gets the no-drive text while it is still named "subtitle". The measured height
    // then differs from the later one only by the style rule.
    label->setText(text); // the same text, so that only the style differs
    label->show();
    const int plain = label->sizeHint().height();
    page.refresh(&noDrive);
    // A padding of 20px adds 20 at the top and 20 at the bottom, 40 in all, once the label is
    // named "message" again.
    QCOMPARE(label->sizeHint().height() - plain, 40); // 20 pixels above and below
    qApp->setStyleSheet(sheet);
}

// QTEST_MAIN creates the application object and runs each private slot. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestDrivePage)
#include "test_drive_page.moc"
