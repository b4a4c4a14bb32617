// The Product page's widgets, offscreen: its states for a table of records,
// which label gets which text in which format, the firmware button's one
// connection and the write-block warning.
#include <QtTest>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "AppSettingsReset.h"
#include "ModalAnswerer.h"
#include "SampleDevice.h"
#include "WidgetLookup.h"
#include "common/Maker.h"
#include "device/Device.h"
#include "pages/product/WidgetProduct.h"
#include "records/ActivityLog.h"

// Registering Device as a metatype lets QTest::addColumn<Device> carry whole records as row data
// in states_data.
Q_DECLARE_METATYPE(Device)

namespace {

// This is the exact markup expected where a field has no value. labels compares the fwChipId label
// against it.
const QString kUnavailable = QStringLiteral("<font color='gray'><i>Unavailable</i></font>");
// The page treats this hash as known: the rows built with it expect both the hash label and the
// Verified badge to show.
const QString kKnownHash = QStringLiteral("32f6ed224e9ef8cb156740e609a619c7");

// Builds the sample USB write-blocker record with the given hash text and dock mode. The rows
// expect Start Test to be enabled with mode 1 and disabled with mode 0.
Device uwbWithHash(const char *hash, int mode = 1)
{
    Device d = sample::device(sample::usbWriteBlocker());
    sample::setText(d.dock.hashText, hash);
    d.dock.mode = mode;
    return d;
}

// isVisibleTo(&page) reports whether the widget would show if the page were shown, so visibility
// can be checked without showing the page.
bool shown(WidgetProduct &page, const char *name)
{
    return child<QWidget>(page, name)->isVisibleTo(&page);
}

QLabel *label(WidgetProduct &page, const char *name)
{
    return child<QLabel>(page, name);
}

} // namespace

// Each test drives WidgetProduct directly through refresh(Device*) and reads its children by
// object name. init runs before every test function and resets the app settings, so no test sees
// settings left by another.
class TestProductPage : public QObject {
    Q_OBJECT
private slots:
    void init();

    void form();
    void noProduct();
    void states_data();
    void states();
    void labels();
    void deviceTextsArePlain();
    void firmwareButtonHasOneConnection();
    void warningAtEveryRefresh_data();
    void warningAtEveryRefresh();
};

void TestProductPage::init()
{
    ResetAppSettings();
}

void TestProductPage::form()
{
    WidgetProduct page(nullptr);
    page.show(); // builds the form
    QCOMPARE(label(page, "title")->text(), QStringLiteral("Product"));
    QCOMPARE(label(page, "message")->objectName(), QStringLiteral("message"));
    QCOMPARE(child<QGroupBox>(page, "groupFirmware")->title(), QStringLiteral("Firmware"));
    QCOMPARE(child<QGroupBox>(page, "groupUsb")->title(), QStringLiteral("USB IDs"));
    QCOMPARE(child<QGroupBox>(page, "groupFireWire")->title(), QStringLiteral("FireWire IDs"));
    QCOMPARE(child<QGroupBox>(page, "groupReadWrite")->title(), QStringLiteral("Write-Block Test"));
    // The details group is the only box here with an empty title.
    QCOMPARE(child<QGroupBox>(page, "groupDetails")->title(), QString());
    QCOMPARE(child<QPushButton>(page, "buttonTest")->text(), QStringLiteral("Start Test"));
    QCOMPARE(label(page, "firmwareVerified")->text(), QStringLiteral("Verified"));
    // The two id boxes read as one.
    QCOMPARE(child<QGroupBox>(page, "groupUsb")->styleSheet(),
             QStringLiteral("QGroupBox {\nborder-top-right-radius: 0px;\n"
                            "border-bottom-right-radius: 0px;\n}"));
    // The FireWire box drops its left corners and left border, and the USB box drops its right
    // corners, so the two id boxes join into one frame.
    QCOMPARE(child<QGroupBox>(page, "groupFireWire")->styleSheet(),
             QStringLiteral("QGroupBox {\nborder-top-left-radius: 0px;\n"
                            "border-bottom-left-radius: 0px;\nborder-left: 0px;\n}"));
    QCOMPARE(
        label(page, "firmwareVerified")->styleSheet(),
        QStringLiteral("background-color: seagreen; color: white; padding: 3px; font-size: 10pt;"));
    // Each name here is only looked up; no text is compared. The loop's point is that the form has
    // a label under each of these names.
    for (const char *title :
         {"manufacturerTitle", "uniqueIdTitle", "connectionTitle", "firmwareTitle",
          "firmwareHashTitle", "usbVidTitle", "usbPidTitle", "fwVidTitle", "fwChipIdTitle", "label",
          "label_2", "subtitle", "readWriteStatus", "writeBlockTestResult"})
        label(page, title);
}

void TestProductPage::noProduct()
{
    // ModalAnswerer records every message box. The final isEmpty check shows that neither a null
    // refresh nor this dock's refresh raises a warning.
    ModalAnswerer answers;
    WidgetProduct page(nullptr);
    // Every refresh starts from the empty state: nothing of the device before
    // it survives a refresh without one.
    Device d = uwbWithHash(kKnownHash.toLatin1().constData());
    d.isUwbDevice = false; // a dock, so that the banner could show
    d.dock.version = 1;
    // The first pass refreshes with nullptr twice. The second pass shows the dock first and then
    // clears it, so the checks below see the empty state reached both from nothing and from a
    // device.
    for (Device *record : {static_cast<Device *>(nullptr), &d}) {
        page.refresh(record);
        page.refresh(nullptr);
        QCOMPARE(label(page, "title")->text(), QStringLiteral("Product"));
        QVERIFY(shown(page, "message"));
        QCOMPARE(label(page, "message")->text(),
                 QStringLiteral("<p>No Tovra products could be found.</p><p>A drive must be "
                                "attached to recognize the product."));
        // The empty style sheet shows that any banner styling from the dock's refresh is removed
        // by the null refresh.
        QCOMPARE(label(page, "message")->styleSheet(), QString());
        for (const char *name :
             {"subtitle", "productInfo", "firmwareHash", "firmwareHashTitle", "firmwareVerified"})
            QVERIFY2(!shown(page, name), name);
    }
    QVERIFY(answers.boxes.isEmpty());
}

// There is one row per kind of record. The hash and button columns use an empty string for a
// hidden widget, and states derives visibility from that emptiness.
void TestProductPage::states_data()
{
    QTest::addColumn<Device>("device");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<QString>("hash"); // shown, empty when hidden
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("button"); // empty when hidden
    QTest::addColumn<bool>("fireWire");
    QTest::addColumn<bool>("testEnabled");

    QTest::newRow("dock") << sample::device(sample::dockWithDrive()) << false << "" << false
                          << "Check for Updates" << true << true;
    QTest::newRow("older dock") << sample::device(sample::olderDock()) << true << "" << false
                                << "Check for Updates" << true << true;
    // The lambda builds the record inline. Without a drive, the older dock loses its banner, while
    // every other column matches the plain older dock row.
    QTest::newRow("older dock without a drive") <<
        [] {
            Device d = sample::device(sample::olderDock());
            d.drive.present = false;
            return d;
        }() << false << "" << false << "Check for Updates"
                                                << true << true;
    // With a known hash, the hash label and Verified badge show, and there is no firmware button
    // and no FireWire box.
    QTest::newRow("write-blocker, known hash")
        << uwbWithHash(kKnownHash.toLatin1().constData()) << false << kKnownHash << true << ""
        << false << true;
    // An unrecognised hash is still shown, but without the Verified badge.
    QTest::newRow("write-blocker, unknown hash")
        << uwbWithHash("00112233445566778899aabbccddeeff") << false
        << "00112233445566778899aabbccddeeff" << false << "" << false << true;
    // With no hash, the hash label is hidden and the button offers Calculate Firmware Hash
    // instead.
    QTest::newRow("write-blocker, no hash")
        << uwbWithHash("") << false << "" << false << "Calculate Firmware Hash" << false << true;
    // A timed-out read that reached the record is still no hash.
    QTest::newRow("write-blocker, zeros")
        << uwbWithHash("00000000000000000000000000000000") << false << "" << false
        << "Calculate Firmware Hash" << false << true;
    QTest::newRow("write-blocker in read/write mode")
        << uwbWithHash("", 0) << false << "" << false << "Calculate Firmware Hash" << false
        << false;
}

// Only the columns used in conditions are fetched here. verified, fireWire and testEnabled are
// checked through QTEST, which reads its column by name.
void TestProductPage::states()
{
    QFETCH(Device, device);
    QFETCH(bool, banner);
    QFETCH(QString, hash);
    QFETCH(QString, button);
    WidgetProduct page(nullptr);
    page.refresh(&device);

    // The title is the dock's name decoded as UTF-8.
    QCOMPARE(label(page, "title")->text(), QString::fromUtf8(device.dock.name));
    QVERIFY(shown(page, "productInfo"));
    QVERIFY(!shown(page, "subtitle"));
    // The message label doubles as the goldenrod banner. When no banner shows, its style sheet
    // must still be empty, as the else branch checks.
    QCOMPARE(shown(page, "message"), banner);
    QLabel *message = label(page, "message");
    if (banner) {
        QCOMPARE(message->text(), QStringLiteral("Use Lumaris for Windows to view more "
                                                 "information about this product."));
        QCOMPARE(message->styleSheet(), QStringLiteral("background-color: goldenrod; "
                                                       "border-color: goldenrod; color: white; "
                                                       "padding: 10px;"));
    } else {
        QCOMPARE(message->styleSheet(), QString());
    }

    QCOMPARE(shown(page, "firmwareHash"), !hash.isEmpty());
    QCOMPARE(shown(page, "firmwareHashTitle"), !hash.isEmpty());
    if (!hash.isEmpty()) QCOMPARE(label(page, "firmwareHash")->text(), hash);
    QTEST(shown(page, "firmwareVerified"), "verified");
    QCOMPARE(shown(page, "buttonFirmware"), !button.isEmpty());
    if (!button.isEmpty()) QCOMPARE(child<QPushButton>(page, "buttonFirmware")->text(), button);
    QTEST(shown(page, "groupFireWire"), "fireWire");
    QTEST(child<QPushButton>(page, "buttonTest")->isEnabled(), "testEnabled");
}

// Each label gets its own field, in the shape the page's texts give it.
void TestProductPage::labels()
{
    // The kWriteBlocked result is what turns the read/write status and the test-result sentence
    // seagreen.
    Device d = sample::device(sample::dockWithDrive(), WriteBlockResult::kWriteBlocked);
    d.interconnect = Interconnect::kFireWire;
    // The expected texts show vendor ids as uppercase hex without a prefix: 0x2B4D reads "2B4D"
    // and 0x3C7A15 reads "3C7A15".
    d.dock.usbVendorId = 0x2B4D;
    d.dock.fireWireVendorId = 0x3C7A15;
    // A chip id of -1 is expected to show as the gray Unavailable markup.
    d.dock.chipIdLo = -1;
    WidgetProduct page(nullptr);
    page.refresh(&d);

    const QList<QPair<const char *, QString>> expected = {
        {"title", "Forensic DuoBerth"},
        {"manufacturer", QString::fromUtf8(d.dock.vendor)},
        {"uniqueId", "A1B2C3D4"},
        {"connection", "FireWire"},
        {"firmware", "2.10"},
        {"usbVid", "2B4D"},
        {"usbPid", "0055"},
        {"fwVid", "3C7A15"},
        {"fwChipId", kUnavailable},
        {"readWriteStatus", "<font color='seagreen'><b>Write-blocked</b></font>"},
        {"writeBlockTestResult",
         "Test complete. Device is <font color='seagreen'><b>write-blocked</b></font>."},
    };
    for (const auto &e : expected) {
        QLabel *l = label(page, e.first);
        QVERIFY2(l->text() == e.second, e.first);
        // A label must be rich text exactly when its expected text carries markup. "FireWire" has
        // neither a leading '<' nor "<font", so it must be plain. The test-result sentence has
        // "<font" mid-string, so it must be rich.
        const bool rich = e.second.startsWith('<') || e.second.contains("<font");
        QVERIFY2(l->textFormat() == (rich ? Qt::RichText : Qt::PlainText), e.first);
    }
}

// Texts from the device are shown as they are, never rendered as markup.
void TestProductPage::deviceTextsArePlain()
{
    ModalAnswerer answers;
    // The hash, name, vendor, serial and firmware texts all carry markup. Each label must keep the
    // raw characters in PlainText, so "&amp;" stays five characters instead of rendering as "&".
    Device d = uwbWithHash("<img src='x'>");
    const char *markup = "<b>X</b>&amp;";
    sample::setText(d.dock.name, markup);
    sample::setText(d.dock.vendor, markup);
    sample::setText(d.dock.serialNumber, markup);
    sample::setText(d.dock.firmwareNumber, "<i>1</i>");
    WidgetProduct page(nullptr);
    page.refresh(&d);
    // The uniqueId label shows the dock's serialNumber, which is why the markup set on it shows up
    // there.
    for (const char *name : {"title", "manufacturer", "uniqueId"}) {
        QCOMPARE(label(page, name)->text(), QString::fromLatin1(markup));
        QCOMPARE(label(page, name)->textFormat(), Qt::PlainText);
    }
    QCOMPARE(label(page, "firmware")->text(), QStringLiteral("<i>1</i>"));
    QCOMPARE(label(page, "firmware")->textFormat(), Qt::PlainText);
    QCOMPARE(label(page, "firmwareHash")->text(), QStringLiteral("<img src='x'>"));
    QCOMPARE(label(page, "firmwareHash")->textFormat(), Qt::PlainText);
}

void TestProductPage::firmwareButtonHasOneConnection()
{
    WidgetProduct page(nullptr);
    page.show(); // builds the form
    // The spy counts checkFirmware emissions. A count above one after a single click would mean a
    // refresh connected the button again.
    QSignalSpy asked(&page, &WidgetProduct::checkFirmware);
    auto *button = child<QPushButton>(page, "buttonFirmware");
    Device dock = sample::device(sample::dockWithDrive());
    Device uwb = uwbWithHash("");

    // Three refreshes with the same dock must leave a single connection, so one click gives one
    // emission.
    for (int i = 0; i < 3; ++i)
        page.refresh(&dock);
    button->click();
    QCOMPARE(asked.count(), 1);
    // By way of a write-blocker (whose click starts a hash run instead) and
    // back, still one.
    page.refresh(&uwb);
    // The detour through the write-blocker switches the button's role and then switches it back. A
    // second click must then bring the total to exactly two.
    page.refresh(&dock);
    button->click();
    QCOMPARE(asked.count(), 2);
}

// The row names give the meanings: mode 1 reports write-blocked and 0 reports read/write, while
// result 1 means writes got through, 2 means they were blocked and -1 means the test failed. Only
// a dock that reports write-blocked but could write raises a box, once per refresh, which makes
// two.
void TestProductPage::warningAtEveryRefresh_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("boxes");
    QTest::newRow("reports write-blocked, could write") << 1 << 1 << 2;
    QTest::newRow("reports read/write, could write") << 0 << 1 << 0;
    QTest::newRow("reports write-blocked, blocked") << 1 << 2 << 0;
    QTest::newRow("reports write-blocked, test failed") << 1 << -1 << 0;
}

void TestProductPage::warningAtEveryRefresh()
{
    QFETCH(int, mode);
    QFETCH(int, result);
    ModalAnswerer answers;
    // Ok answers each box so that refresh can return instead of waiting on a modal dialog.
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    Device d = sample::device(sample::dockWithDrive(), result);
    d.dock.mode = mode;
    WidgetProduct page(nullptr);
    page.refresh(&d);
    // The second refresh with the same record shows that the warning is raised again each time,
    // not just once per device.
    page.refresh(&d);
    QTEST(int(answers.boxes.size()), "boxes");
    for (const ModalAnswerer::Box &box : answers.boxes) {
        QCOMPARE(box.title, QStringLiteral("Write-block test failed"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // %1 is filled with Maker::kSupportEmail, so the expected text follows that constant.
        QCOMPARE(box.text,
                 QStringLiteral("***WARNING!***\n\nLumaris has identified this product as "
                                "read/write despite reporting as write-blocked. Please contact "
                                "Tovra Tech Support (%1).")
                     .arg(QLatin1String(Maker::kSupportEmail)));
    }
}

QTEST_MAIN(TestProductPage)
#include "test_product_page.moc"
