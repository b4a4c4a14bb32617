// The HPA/DCO page: its states on records built here, then the page itself
// offscreen.
#include <QtTest>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "FreshHome.h"
#include "SampleDevice.h"
#include "WidgetLookup.h"
#include "device/Device.h"
#include "pages/hpadco/HpaDcoPageTexts.h"
#include "pages/hpadco/WidgetHpaDco.h"
#include "records/ActivityLog.h"

// Lets Device serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Device)

namespace {

// Expected page messages, compared exactly with the view's message.
const QString LcdText = "Select HPA/DCO action from LCD screen when such areas are detected.";
const QString NoSupportText = "This device does not support HPA/DCO handling.";
const QString ViewText = "To view or modify HPA/DCO behavior, use Lumaris for Windows.";
const QString ModifyText = "To modify HPA/DCO behavior, use Lumaris for Windows.";

// A product of the catalog on the sample dock: its id, name and firmware,
// and whether a drive sits behind it.
Device product(int productId, const char *name, const char *firmware, bool drive, int version = 4)
{
    // Starts from the sample dock, with or without a drive, then overwrites the product fields.
    // The version defaults to 4.
    Device d = sample::device(drive ? sample::dockWithDrive() : sample::dockWithoutDrive());
    d.dock.productId = productId;
    sample::setText(d.dock.name, name);
    sample::setText(d.dock.firmwareNumber, firmware);
    d.dock.version = version;
    return d;
}

// The forensic dock that handles the areas and shows its mode here.
Device berth(bool drive, int version = 4, int mode = 2)
{
    // Product id 54 alone is not enough: the states row with a lower-case name and firmware 1.0 is
    // not supported, while this name and firmware are. The mode defaults to 2.
    Device d = product(54, "Forensic Berth", "f.12.0004", drive, version);
    d.dock.hpaDcoMode = mode;
    return d;
}

// Listed in the order of the mode buttons, so index i matches the int value that modeButton
// returns.
const char *const RadioNames[] = {"radioLeaveInPlace", "radioTempBypassHpa", "radioPermUnideHpa",
                                  "radioPermUnhideHpaDco"};

} // namespace

class TestHpaDcoPage : public QObject {
    Q_OBJECT
private slots:
    void states_data();
    void states();
    void modeButtons_data();
    void modeButtons();

    void pageStates_data();
    void pageStates();
    void pageForm();
    void noDeviceAfterASupportedOne();
};

void TestHpaDcoPage::states_data()
{
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<Device>("record");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("frameShown");
    QTest::addColumn<bool>("editable");

    // With no device, view gets nullptr, and Device() only fills the column.
    QTest::newRow("no device") << false << Device() << HpaDcoPageTexts::noDeviceMessage() << false
                               << false;
    // Products 55 and 51 get the LCD text whether or not a drive is behind them.
    QTest::newRow("LCD screen, drive")
        << true << product(55, "Forensic DuoBerth", "2.10", true) << LcdText << false << false;
    QTest::newRow("LCD screen, no drive")
        << true << product(51, "Berth Bay 2", "3.0.2", false) << LcdText << false << false;
    QTest::newRow("no handling") << true << product(20, "Berth Dock 3", "", true) << NoSupportText
                                 << false << false;
    QTest::newRow("product 54 that is not the forensic one")
        << true << product(54, "forensic berth", "1.0", false) << NoSupportText << false << false;
    // Product 24 is unsupported with firmware "f_10_0002" or none, but gives the modify text with
    // a drive when its firmware is "f.10.0004" at version 5.
    QTest::newRow("product 24, firmware too old")
        << true << product(24, "Bay", "f_10_0002", false) << NoSupportText << false << false;
    QTest::newRow("product 24, no firmware")
        << true << product(24, "Bay", "", false) << NoSupportText << false << false;
    // Without a drive, the supported dock is editable whatever its version, even 1.
    QTest::newRow("supported, no drive") << true << berth(false) << "" << true << true;
    QTest::newRow("supported, no drive, old record")
        << true << berth(false, 1) << "" << true << true;
    // With a drive, versions 3 and -1 only give the view text and hide the frame. Version 4 shows
    // the frame, but it stays read-only.
    QTest::newRow("supported, drive, version 3")
        << true << berth(true, 3) << ViewText << false << false;
    QTest::newRow("supported, drive, no version")
        << true << berth(true, -1) << ViewText << false << false;
    QTest::newRow("supported, drive, version 4")
        << true << berth(true, 4) << ModifyText << true << false;
    QTest::newRow("product 24, drive, version 5")
        << true << product(24, "Bay", "f.10.0004", true, 5) << ModifyText << true << false;
}

void TestHpaDcoPage::states()
{
    QFETCH(bool, hasRecord);
    QFETCH(Device, record);
    QFETCH(QString, message);
    QFETCH(bool, frameShown);
    QFETCH(bool, editable);

    const HpaDcoPageTexts::View v = HpaDcoPageTexts::view(hasRecord ? &record : nullptr);
    QCOMPARE(v.message, message);
    QCOMPARE(v.frameShown, frameShown);
    QCOMPARE(v.editable, editable);
}

void TestHpaDcoPage::modeButtons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("button");

    // Modes 0 to 3 map to their buttons, and any other value, such as -1, 4 or 255, falls back to
    // LeaveInPlace.
    QTest::newRow("leave in place") << 0 << int(HpaDcoPageTexts::LeaveInPlace);
    QTest::newRow("bypass HPA") << 1 << int(HpaDcoPageTexts::TempBypassHpa);
    QTest::newRow("unhide HPA") << 2 << int(HpaDcoPageTexts::PermUnhideHpa);
    QTest::newRow("unhide HPA and DCO") << 3 << int(HpaDcoPageTexts::PermUnhideHpaDco);
    QTest::newRow("not reported") << -1 << int(HpaDcoPageTexts::LeaveInPlace);
    QTest::newRow("above 3") << 4 << int(HpaDcoPageTexts::LeaveInPlace);
    QTest::newRow("a whole byte") << 255 << int(HpaDcoPageTexts::LeaveInPlace);
}

void TestHpaDcoPage::modeButtons()
{
    QFETCH(int, mode);
    QFETCH(int, button);
    QCOMPARE(int(HpaDcoPageTexts::modeButton(mode)), button);
}

void TestHpaDcoPage::pageStates_data()
{
    // Reuses the same rows, so the widgets are checked against the same decisions as view.
    states_data();
}

// The widgets follow the decisions, and whatever the state, "Save to Device"
// stays disabled, the save status holds a single space, and nothing is
// written to the activity log.
void TestHpaDcoPage::pageStates()
{
    QFETCH(bool, hasRecord);
    QFETCH(Device, record);
    QFETCH(QString, message);
    QFETCH(bool, frameShown);
    QFETCH(bool, editable);

    FreshHome home;
    ActivityLog log;
    // A device is set on the log, so any entry the page wrote would land in the log and fail the
    // check at the end.
    log.addDevice(54, "Forensic Berth", "FB4", "1.0");
    log.setDevice(54, "Forensic Berth", "FB4");
    WidgetHpaDco page(&log);
    page.show();
    page.refresh(hasRecord ? &record : nullptr);

    auto *label = child<QLabel>(page, "message");
    QCOMPARE(label->text(), message);
    // The label is visible only when the message is non-empty.
    QCOMPARE(label->isVisible(), !message.isEmpty());
    QCOMPARE(child<QFrame>(page, "frameHpaDco")->isVisible(), frameShown);
    auto *save = child<QPushButton>(page, "buttonSave");
    QVERIFY(!save->isEnabled());
    QCOMPARE(child<QLabel>(page, "saveStatus")->text(), QString(" "));
    // The save button's visibility and the radios are only checked while the frame is shown.
    if (frameShown) {
        QCOMPARE(save->isVisible(), editable);
        // The expected button comes from modeButton on the record's own mode, and its index is
        // compared with the RadioNames order.
        const int checked = HpaDcoPageTexts::modeButton(record.dock.hpaDcoMode);
        for (int i = 0; i < 4; ++i) {
            auto *radio = child<QRadioButton>(page, RadioNames[i]);
            QCOMPARE(radio->isEnabled(), editable);
            QCOMPARE(radio->isChecked(), i == checked);
        }
    }
    QStringList entries;
    // -1 asks for entries of every device, so an entry for any device fails the check.
    log.entries(&entries, -1);
    QVERIFY(entries.isEmpty());
}

void TestHpaDcoPage::pageForm()
{
    WidgetHpaDco page(nullptr);
    page.show(); // builds the form
    QCOMPARE(child<QLabel>(page, "title")->text(), QString("HPA/DCO Behavior"));
    QCOMPARE(child<QLabel>(page, "subtitle")->text(),
             QString("Specify how the device handles any detected HPA and/or DCO."));
    QCOMPARE(child<QRadioButton>(page, "radioPermUnhideHpaDco")->text(),
             QString("Permanently unhide any HPA or DCO"));

    // Tab order: the four modes, then Save to Device.
    QWidget *w = child<QRadioButton>(page, RadioNames[0]);
    // Steps through the focus chain one widget at a time from the first radio, so each widget must
    // directly follow the previous one.
    for (const char *next : {RadioNames[1], RadioNames[2], RadioNames[3], "buttonSave"}) {
        w = w->nextInFocusChain();
        QCOMPARE(w->objectName(), QString(next));
    }
}

void TestHpaDcoPage::noDeviceAfterASupportedOne()
{
    WidgetHpaDco page(nullptr);
    page.show();
    // A supported dock without a drive at mode 3 is editable, so its radio is checked and Save is
    // visible.
    const Device noDrive = berth(false, 4, 3);
    page.refresh(&noDrive);
    QVERIFY(child<QRadioButton>(page, "radioPermUnhideHpaDco")->isChecked());
    QVERIFY(child<QPushButton>(page, "buttonSave")->isVisible());

    // A refresh with no device hides the frame and shows the no-device message in its place.
    page.refresh(nullptr);
    QVERIFY(!child<QFrame>(page, "frameHpaDco")->isVisible());
    QCOMPARE(child<QLabel>(page, "message")->text(), HpaDcoPageTexts::noDeviceMessage());

    // A later device checks its own mode: the buttons exclude each other.
    const Device other = berth(false, 4, 1);
    // The new mode checks its own button and unchecks the one from the earlier device.
    page.refresh(&other);
    QVERIFY(child<QRadioButton>(page, "radioTempBypassHpa")->isChecked());
    QVERIFY(!child<QRadioButton>(page, "radioPermUnhideHpaDco")->isChecked());
}

// Widgets are built, so the test needs a full QApplication.
QTEST_MAIN(TestHpaDcoPage)
#include "test_hpa_dco_page.moc"
