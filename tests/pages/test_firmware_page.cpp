// The Firmware page's wiring: what it shows for a device, and its checks
// against the service double, one thread each, with the clock replaced so
// that the rate limit is checked without waiting for it.
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

#include "AppSettingsReset.h"
#include "CannedAnswers.h"
#include "ModalAnswerer.h"
#include "ProgressDialogWatch.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SampleDevice.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"
#include "UrlRecorder.h"
#include "WidgetLookup.h"
#include "common/AppClock.h"
#include "common/Maker.h"
#include "common/WorkerThread.h"
#include "mainwindow/lmx3.h"
#include "pages/firmware/WidgetFirmware.h"
#include "pages/product/WidgetProduct.h"
#include "records/AppSettings.h"

namespace {

// Status text while a check is under way; check() waits for the label to stop showing it, and
// refreshDuringACheck expects it to stay while a check is kept.
const QString checking = QStringLiteral("Checking for updates...");
// Status text of an idle page with a usable device. Tests compare against it to prove the page
// went back to idle after an error, a declined question or a check that was set aside.
const QString clickBelow = QStringLiteral("Click below to check for updates.");

// A dock whose firmware the service knows: Forensic DuoBerth, product 55, no
// model code (chip type 16), firmware f.10.0002.
Device dock(const char *firmware = "f.10.0002")
{
    Device d = sample::device(sample::dockWithDrive());
    // Overwrites the sample's firmware number so that a test can vary the version the page shows
    // and sends, while the name, product and serial stay the same.
    sample::setText(d.dock.firmwareNumber, firmware);
    return d;
}

QByteArray preview(const QByteArray &filename, const QByteArray &changeLog)
{
    // The file name carries the version the page reports: "fw_f_10_0003.bin" shows as f.10.0003.
    // The size 524288 is expected as "525 KB". The change log is spliced in raw, so a row can hand
    // in escaped entities or CDATA.
    return ServiceDouble::soap(previewAnswer("<description>Dock firmware</description>"
                                             "<filename>" +
                                             filename +
                                             "</filename><size>524288</size>"
                                             "<changeLog>" +
                                             changeLog + "</changeLog>"));
}

} // namespace

// Each private slot is one Qt Test case. init and cleanup run around every one, so each case
// starts with reset settings, a fresh service double and the replaced clock.
class TestFirmwarePage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void states();
    void deviceTextsShownLiterally();
    void missingInfo();
    void checkSendsWhatThePageShows();
    void answers_data();
    void answers();
    void serviceError();
    void rateLimit();
    void declinedQuestionChangesNothing();
    void refreshDuringACheck_data();
    void refreshDuringACheck();
    void setAsideAnswerNotShownOverTheNext();
    void closingDuringACheck();
    void tunewright_data();
    void tunewright();
    void fromTheProductPage();

private:
    // Clicks "Check for Updates" and waits until the page has the outcome.
    void check(WidgetFirmware &page);
    // Waits until every check the page started has ended, shown or not.
    static void waitForChecks(WidgetFirmware &page);

    // Created in init and destroyed in cleanup; between the two, the firmware endpoint points at
    // its URL.
    std::unique_ptr<ServiceDouble> service;
    // The time, in milliseconds, that the replaced clock returns. Tests move it by hand to land
    // inside or past the 60000 ms rate-limit window without sleeping.
    qint64 now = Q_INT64_C(1718000000000);
};

void TestFirmwarePage::initTestCase()
{
    // Makes the lumaris resources available before any page is built.
    Q_INIT_RESOURCE(lumaris);
}

void TestFirmwarePage::init()
{
    // Clears stored settings such as the last check time, so a case never inherits the rate-limit
    // state of the one before.
    ResetAppSettings();
    // The third flag asks before a check; declinedQuestionChangesNothing turns it on. The fourth
    // asks before opening a link; tunewright varies it as warnLink.
    AppSettings::setWarnings(false, true, false, true); // no question before a check
    service = std::make_unique<ServiceDouble>();
    // Default answer offering f.10.0003, so every case that does not set its own gets an update.
    service->setAnswer(preview("fw_f_10_0003.bin", "Fixes"));
    ServiceEndpoints::setFirmware(service->url(QStringLiteral("/services/soap.php")));
    // The lambda captures this, not a copy of now, so a change to now is seen at the next read of
    // the clock.
    AppClock::setClock([this] { return now; });
}

void TestFirmwarePage::cleanup()
{
    // Undoes init in reverse order, so a later case reads neither this case's clock nor its server
    // address.
    AppClock::setClock({});
    ServiceEndpoints::setFirmware({});
    service.reset();
}

void TestFirmwarePage::check(WidgetFirmware &page)
{
    auto *button = child<QPushButton>(page, "buttonCheck");
    // A click on a disabled button does nothing, and the wait below would then pass at once on the
    // still-idle status.
    QVERIFY(button->isEnabled());
    button->click();
    auto *status = child<QLabel>(page, "status");
    // Either the status has left "Checking…" (an answer was shown, or an error restored the idle
    // text), or the button is enabled again. A refusal that never changed the status also ends the
    // wait at once.
    QTRY_VERIFY_WITH_TIMEOUT(status->text() != checking || button->isEnabled(), 15000);
}

void TestFirmwarePage::waitForChecks(WidgetFirmware &page)
{
    // Each check runs on a WorkerThread child of the page. An empty list means every check has
    // ended, including ones set aside, whose answers change nothing on screen.
    QTRY_VERIFY_WITH_TIMEOUT(page.findChildren<WorkerThread *>().isEmpty(), 15000);
}

void TestFirmwarePage::states()
{
    WidgetFirmware page(nullptr);
    page.show(); // builds the form
    auto *message = child<QLabel>(page, "message");
    auto *frame = child<QFrame>(page, "frameFirmware");
    auto *groupCheck = child<QGroupBox>(page, "groupCheck");
    auto *groupUpdate = child<QGroupBox>(page, "groupUpdate");
    QCOMPARE(child<QLabel>(page, "title")->text(), QStringLiteral("Firmware"));

    const QString connect = QStringLiteral(
        "<p>Connect a Tovra product with a drive to check for firmware updates.</p><p>Note: This "
        "will only check for firmware updates. To upgrade the device's firmware, use Tovra "
        "Tunewright for Windows.</p>");
    // With no device given yet, only the message shows.
    QVERIFY(!message->isHidden() && frame->isHidden());
    QCOMPARE(message->text(), connect);

    const Device blocker = sample::device(sample::usbWriteBlocker());
    // A write-blocker record has no firmware the service can check, so the frame stays hidden.
    page.refresh(&blocker);
    QVERIFY(!message->isHidden() && frame->isHidden());
    QCOMPARE(message->text(),
             QStringLiteral("<p>This device does not support firmware updates.</p>"));

    const Device d = dock();
    page.refresh(&d);
    QVERIFY(message->isHidden() && !frame->isHidden() && !groupCheck->isHidden());
    // The update group stays hidden until an answer reports an update.
    QVERIFY(groupUpdate->isHidden());
    QCOMPARE(child<QLabel>(page, "device")->text(), QStringLiteral("Forensic DuoBerth"));
    QCOMPARE(child<QLabel>(page, "firmware")->text(), QStringLiteral("f.10.0002"));
    QCOMPARE(child<QLabel>(page, "status")->text(), clickBelow);
    QVERIFY(child<QPushButton>(page, "buttonCheck")->isEnabled());

    Device nameless = dock();
    sample::setText(nameless.dock.name, "");
    // An empty name leaves nothing to send as the product name, so the page shows a gray
    // placeholder in rich text and disables the check.
    page.refresh(&nameless);
    QCOMPARE(child<QLabel>(page, "device")->text(),
             QStringLiteral("<font color='gray'><i>Unavailable</i></font>"));
    QCOMPARE(child<QLabel>(page, "device")->textFormat(), Qt::RichText);
    QCOMPARE(child<QLabel>(page, "status")->text(),
             QStringLiteral("Could not determine product name. Try rescanning."));
    QVERIFY(!child<QPushButton>(page, "buttonCheck")->isEnabled());

    // A null record returns the page to its first message.
    page.refresh(nullptr);
    QVERIFY(!message->isHidden() && frame->isHidden());
    QCOMPARE(message->text(), connect);
}

// A product name with a revision is shown without it; the device's texts are
// never read as markup.
void TestFirmwarePage::deviceTextsShownLiterally()
{
    Device d = dock("<i>1</i>");
    sample::setText(d.dock.name, "<b>Dock</b> (rev 2)");
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    auto *device = child<QLabel>(page, "device");
    auto *firmware = child<QLabel>(page, "firmware");
    // "(rev 2)" is cut from the name. The <b> tags stay as literal characters because the label is
    // set to plain text.
    QCOMPARE(device->text(), QStringLiteral("<b>Dock</b>"));
    QCOMPARE(device->textFormat(), Qt::PlainText);
    QCOMPARE(firmware->text(), QStringLiteral("<i>1</i>"));
    QCOMPARE(firmware->textFormat(), Qt::PlainText);
}

// Without all that a check sends, it asks nothing of the service; a refresh
// without a record forgets the one shown before.
void TestFirmwarePage::missingInfo()
{
    ModalAnswerer answers;
    // Answers each message box with Ok and records it, so the refusals from checkForUpdates can be
    // counted and read.
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    WidgetFirmware page(nullptr);
    Device unknownProduct = dock();
    // A product id of -1 leaves no product id to send.
    unknownProduct.dock.productId = -1;
    Device unknownModel = dock();
    // A model code the page does not recognise leaves no chip type to send.
    sample::setText(unknownModel.dock.modelCode, "999");
    const Device known = dock();

    for (const Device *d : {&unknownProduct, &unknownModel}) {
        page.refresh(d);
        QVERIFY(!child<QPushButton>(page, "buttonCheck")->isEnabled());
        // Calls the slot directly, past the disabled button, to prove that the slot itself
        // refuses.
        page.checkForUpdates();
    }
    page.refresh(&known);
    // After a usable dock, a null refresh must drop that record; otherwise the third
    // checkForUpdates would go to the service.
    page.refresh(nullptr);
    page.checkForUpdates();

    // One box for each unknown record and one for the forgotten dock.
    QCOMPARE(answers.boxes.size(), 3);
    for (const ModalAnswerer::Box &box : answers.boxes) {
        QCOMPARE(box.title, QStringLiteral("Can't check for updates"));
        QCOMPARE(box.text, QStringLiteral("Missing info"));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
    QCOMPARE(service->requests().size(), 0);
    // Refused attempts send nothing and store no time.
    QCOMPARE(AppSettings::lastFirmwareCheck(), qulonglong(0));
}

void TestFirmwarePage::checkSendsWhatThePageShows()
{
    Device d = dock();
    // The "(2 bay)" suffix is dropped both on the page and in the request, which sends "Forensic
    // Berth".
    sample::setText(d.dock.name, "Forensic Berth (2 bay)");
    // With this model code the request carries chip type 20; the plain dock, which has no model
    // code, sends 16.
    sample::setText(d.dock.modelCode, "526KE");
    d.dock.productId = 54;
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    check(page);

    QCOMPARE(service->requests().size(), 1);
    QVERIFY(service->requests().at(0).contains(
        "<productName xsi:type=\"xsd:string\">Forensic Berth</productName>"
        "<productId xsi:type=\"xsd:int\">54</productId>"
        "<oxChipType xsi:type=\"xsd:int\">20</oxChipType>"
        "<currFwVersion xsi:type=\"xsd:string\">f.10.0002</currFwVersion>"));
    // A check that went out stores the clock's time as the last check.
    QCOMPARE(AppSettings::lastFirmwareCheck(), qulonglong(now));
}

void TestFirmwarePage::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("firmware"); // on the device
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("changeLog");

    const QString available = QStringLiteral(
        "<html><p>The firmware has an update available.<br>The most recent firmware is "
        "<b>f.10.0003</b>.</p></html>");
    // The newlines and spaces around the change log are trimmed before it is shown.
    QTest::newRow("update") << preview("fw_f_10_0003.bin", "\n Fixes the fan.\n ") << "f.10.0002"
                            << available << true << "Fixes the fan.";
    // The device has f.10.0004, newer than the service's f.10.0003, yet an update is offered: any
    // difference counts, not only a higher version. An empty log shows the placeholder.
    QTest::newRow("an older one differs too")
        << preview("fw_f_10_0003.bin", "") << "f.10.0004" << available << true
        << "No change log information available.";
    // Versions are compared without regard to letter case, so F.10.0003 matches and no update
    // group shows.
    QTest::newRow("equal but for letter case")
        << preview("fw_f_10_0003.bin", "Fixes") << "F.10.0003"
        << "<b>Firmware is up to date.</b>" << false << "Fixes";
    // Entities are decoded once and CDATA is taken as it stands: "&amp;amp;" becomes "&amp;". The
    // result is shown as plain text, so "<img src=x>" appears as characters, not an image.
    QTest::newRow("hostile change log")
        << preview("fw_f_10_0003.bin", "&lt;img src=x&gt; &amp;amp; <![CDATA[<b>b</b>]]>")
        << "f.10.0002" << available << true << "<img src=x> &amp; <b>b</b>";
    // A file name without a version gives the generic error. The null change log makes answers()
    // stop before reading the update group's labels.
    QTest::newRow("no version in the answer")
        << preview("firmware.bin", "Fixes") << "f.10.0002"
        << "An unknown error occurred. Please try again." << false << QString();
}

void TestFirmwarePage::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, firmware);
    QFETCH(bool, update);
    QFETCH(QString, changeLog);
    service->setAnswer(answer);
    const Device d = dock(firmware.toUtf8().constData());
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    check(page);

    // Compares against the row's "status" column.
    QTEST(child<QLabel>(page, "status")->text(), "status");
    QVERIFY(child<QPushButton>(page, "buttonCheck")->isEnabled());
    QCOMPARE(!child<QGroupBox>(page, "groupUpdate")->isHidden(), update);
    // Only the last row has a null log; in it the update group is hidden and its labels hold
    // nothing to compare.
    if (changeLog.isNull()) return; // nothing filled in
    auto *log = child<QLabel>(page, "updateChangeLog");
    QCOMPARE(log->text(), changeLog);
    QCOMPARE(log->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(page, "updateFirmware")->text(), QStringLiteral("f.10.0003"));
    // 524288 bytes from preview() shown as 525 KB.
    QCOMPARE(child<QLabel>(page, "updateSize")->text(), QStringLiteral("525 KB"));
    QCOMPARE(child<QPushButton>(page, "buttonTunewright")->text(),
             QStringLiteral("Download Tunewright"));
    QCOMPARE(child<QLabel>(page, "updateMessage")->text(),
             QStringLiteral("Tovra Tunewright for Windows is needed to update your device's "
                            "firmware. Click below to download the app from Tovra's website."));
}

// The service's message is shown as it came; after it the page is as it was
// before the check, so that the user may try again. A refresh of the same
// device meanwhile keeps the check, and with it its error.
void TestFirmwarePage::serviceError()
{
    service->setAnswer(ServiceDouble::soap(
        ServiceDouble::fault("SOAP-ENV:Server", "&lt;b&gt;Database&lt;/b&gt; down")));
    // Keeps the request pending long enough for the refresh below to land during the check.
    service->setDelayMs(200);
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    const Device d = dock();
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    auto *button = child<QPushButton>(page, "buttonCheck");
    button->click();
    // The same device again keeps the running check, so its error still arrives as exactly one
    // box.
    page.refresh(&d);
    QTRY_COMPARE_WITH_TIMEOUT(answers.boxes.size(), 1, 15000);

    const ModalAnswerer::Box box = answers.boxes.at(0);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("getCurrentFirmwarePreview: <b>Database</b> down (2)"));
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    // Waits for the box to close before reading the page's state.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(child<QLabel>(page, "status")->text(), clickBelow);
    QVERIFY(button->isEnabled());
    QVERIFY(child<QGroupBox>(page, "groupUpdate")->isHidden());

    service->setDelayMs(0);
    service->setAnswer(preview("fw_f_10_0003.bin", "Fixes"));
    check(page);
    // The failed check did not stop a second one from going out.
    QCOMPARE(service->requests().size(), 2);
    QVERIFY(!child<QGroupBox>(page, "groupUpdate")->isHidden());
}

// Five checks go whatever their spacing; a sixth within 60000 ms of the last
// waits; one later goes and starts a new count.
void TestFirmwarePage::rateLimit()
{
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    const Device d = dock();
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    for (int i = 0; i < 5; ++i) {
        // Five checks only 10 ms apart all go; spacing alone never refuses the first five.
        now += 10;
        check(page);
    }
    const qint64 fifth = now;
    QCOMPARE(service->requests().size(), 5);

    // 15000 ms after the fifth, 60000 - 15000 = 45000 ms remain, hence "45 seconds" in the first
    // box.
    now = fifth + 15000;
    page.checkForUpdates();
    // Exactly 60000 ms after the fifth is still refused and reports 0 seconds; the window is only
    // passed beyond 60000.
    now = fifth + 60000;
    page.checkForUpdates();
    QCOMPARE(answers.boxes.size(), 2);
    QCOMPARE(answers.boxes.at(0).title, QStringLiteral("Too many requests"));
    QCOMPARE(answers.boxes.at(0).text,
             QStringLiteral("Please wait 45 seconds before checking for updates."));
    QCOMPARE(answers.boxes.at(0).icon, QMessageBox::Warning);
    QCOMPARE(answers.boxes.at(1).text,
             QStringLiteral("Please wait 0 seconds before checking for updates."));
    QCOMPARE(service->requests().size(), 5);
    // Refused checks keep the fifth check's time as the last one.
    QCOMPARE(AppSettings::lastFirmwareCheck(), qulonglong(fifth));

    // One millisecond past the window the check goes and stores the new time.
    now = fifth + 60001;
    check(page);
    QCOMPARE(AppSettings::lastFirmwareCheck(), qulonglong(now));
    // This check plus four more at the same instant make five again, so none is refused.
    for (int i = 0; i < 4; ++i) // the count started again at one
        check(page);
    QCOMPARE(service->requests().size(), 10);
    QCOMPARE(answers.boxes.size(), 2);
}

// Declined questions neither count nor store a time: after five of them
// right after a check, the next check still goes.
void TestFirmwarePage::declinedQuestionChangesNothing()
{
    // The third flag now makes the page ask before each check.
    AppSettings::setWarnings(false, true, true, true);
    const qulonglong last = qulonglong(now - 1000);
    // A last check 1000 ms ago. If the declined attempts had counted, the sixth attempt would be
    // refused.
    AppSettings::setLastFirmwareCheck(last);
    ModalAnswerer answers;
    // Escape counts as a decline, like No. The final Yes is used by check() below.
    answers.answerBoxes({QMessageBox::No, QMessageBox::No, QMessageBox::No, QMessageBox::No,
                         QMessageBox::Escape, QMessageBox::Yes});
    const Device d = dock();
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    for (int i = 0; i < 5; ++i)
        page.checkForUpdates();
    QCOMPARE(answers.boxes.size(), 5);
    QCOMPARE(answers.boxes.at(0).title, QStringLiteral("Check for firmware updates?"));
    QCOMPARE(answers.boxes.at(0).text,
             QStringLiteral("Checking for firmware updates requires connecting to Tovra's "
                            "servers. Would you like to continue?"));
    QCOMPARE(answers.boxes.at(0).icon, QMessageBox::Question);
    // Compared as sets, so the order of the buttons in the box does not matter.
    QCOMPARE(QSet<QString>(answers.boxes.at(0).buttons.begin(), answers.boxes.at(0).buttons.end()),
             (QSet<QString>{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    QCOMPARE(answers.boxes.at(0).defaultButton, QStringLiteral("&Yes"));
    QCOMPARE(AppSettings::lastFirmwareCheck(), last);
    QCOMPARE(child<QLabel>(page, "status")->text(), clickBelow);
    QCOMPARE(service->requests().size(), 0);

    // The sixth question is answered Yes and the request goes out.
    check(page);
    QCOMPARE(answers.boxes.size(), 6);
    QCOMPARE(service->requests().size(), 1);
}

// Every tab switch, selection and scan end refreshes the page. A refresh that
// shows the device a check is under way for (from any scan's record) keeps
// the check: the page goes on saying so, starts no second one, and shows the
// answer when it comes. Any other device, or none, sets the check aside: its
// answer is not shown, not even back on the device.
void TestFirmwarePage::refreshDuringACheck_data()
{
    QTest::addColumn<QString>("serial"); // of the record the refresh shows
    // A product id of 0 makes the refresh show no record at all.
    QTest::addColumn<int>("productId");  // 0: no record
    QTest::addColumn<bool>("uwb");
    QTest::addColumn<bool>("kept");

    // Both "same" rows refresh with a device that has the dock's serial and product. The first
    // passes the very record the check was started for; the second passes a separate record with
    // different firmware.
    QTest::newRow("same record") << "A1B2C3D4" << 55 << false << true;
    QTest::newRow("same device, a later scan's record") << "A1B2C3D4" << 55 << false << true;
    QTest::newRow("another serial") << "A1B2C3D5" << 55 << false << false;
    QTest::newRow("no device") << "" << 0 << false << false;
    // A write-blocker record under another serial and product.
    QTest::newRow("a write-blocker") << "UCW-1" << 256 << true << false;
}

void TestFirmwarePage::refreshDuringACheck()
{
    QFETCH(QString, serial);
    QFETCH(int, productId);
    QFETCH(bool, uwb);
    QFETCH(bool, kept);
    const Device d = dock();
    // The dock variant carries f.10.0001, so the firmware label proves the later record is the one
    // shown.
    Device other = uwb ? sample::device(sample::usbWriteBlocker()) : dock("f.10.0001");
    sample::setText(other.dock.serialNumber, serial.toUtf8().constData());
    other.dock.productId = productId;
    const bool sameRecord = QTest::currentDataTag() == QLatin1String("same record");
    // Picks the record the mid-check refresh shows: the original, none, or the other one.
    const Device *shown = sameRecord ? &d : productId == 0 ? nullptr : &other;

    WidgetFirmware page(nullptr);
    page.refresh(&d);
    auto *status = child<QLabel>(page, "status");
    auto *button = child<QPushButton>(page, "buttonCheck");
    auto *update = child<QGroupBox>(page, "groupUpdate");
    // A 300 ms delay keeps the check pending across the refreshes below.
    service->setDelayMs(300);
    button->click();
    // Waits until the request has reached the double, so the refresh lands mid-check.
    QTRY_COMPARE(service->requests().size(), 1);
    page.refresh(shown);
    if (kept) {
        QCOMPARE(status->text(), checking);
        QVERIFY(!button->isEnabled());
        // A kept check must not start a second request; the count below stays at one.
        page.checkForUpdates(); // the click the disabled button keeps out
    } else {
        // Going back to the first device before the answer arrives proves that a set-aside answer
        // is dropped, not just hidden.
        page.refresh(&d); // and back, before the answer comes
        QCOMPARE(status->text(), clickBelow);
        QVERIFY(button->isEnabled());
    }
    waitForChecks(page);
    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(!update->isHidden(), kept);
    QCOMPARE(status->text().contains(QLatin1String("f.10.0003")), kept);
    QVERIFY(button->isEnabled());
    // A kept check still shows the firmware of the record passed in the last refresh.
    if (kept)
        QCOMPARE(child<QLabel>(page, "firmware")->text(),
                 QString::fromLatin1(shown->dock.firmwareNumber));
}

// The answer of a check set aside comes while the next check is under way:
// only the next check's answer is shown.
void TestFirmwarePage::setAsideAnswerNotShownOverTheNext()
{
    const Device d = dock();
    Device other = dock();
    sample::setText(other.dock.serialNumber, "OTHER-1");
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    auto *changeLog = child<QLabel>(page, "updateChangeLog");
    // The first check is answered after 100 ms with "Late"; it is set aside by the refresh to the
    // other serial.
    service->setDelayMs(100);
    service->setAnswer(preview("fw_f_10_0009.bin", "Late"));
    child<QPushButton>(page, "buttonCheck")->click();
    QTRY_COMPARE(service->requests().size(), 1);
    page.refresh(&other);
    // The second check waits 400 ms, so the first answer arrives while the second is still
    // pending.
    service->setDelayMs(400);
    service->setAnswer(preview("fw_f_10_0003.bin", "Now"));
    check(page);
    QCOMPARE(service->requests().size(), 2);
    // Only the second check's answer fills the group.
    QCOMPARE(changeLog->text(), QStringLiteral("Now"));
    QCOMPARE(child<QLabel>(page, "updateFirmware")->text(), QStringLiteral("f.10.0003"));
}

// The page waits for its check's thread, so nothing of the check outlives it.
void TestFirmwarePage::closingDuringACheck()
{
    service->setDelayMs(300);
    const Device d = dock();
    auto page = std::make_unique<WidgetFirmware>(nullptr);
    page->refresh(&d);
    child<QPushButton>(*page, "buttonCheck")->click();
    QTRY_COMPARE(service->requests().size(), 1);
    // Destroys the page while the request is pending; the page waits for the check's thread before
    // it goes.
    page.reset();
    // Delivers any events still queued, so something the check posted to the destroyed page would
    // surface here rather than in a later case.
    QCoreApplication::processEvents(); // nothing of the check is left to arrive
}

void TestFirmwarePage::tunewright_data()
{
    QTest::addColumn<bool>("warnLink");
    QTest::addColumn<bool>("handler"); // without one the offscreen desktop opens nothing
    QTest::addColumn<int>("answer");   // a QMessageBox::StandardButton
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("boxes"); // the titles

    const QString link = QStringLiteral("External Link");
    QTest::newRow("asked, yes") << true << true << int(QMessageBox::Yes) << true
                                << QStringList{link};
    QTest::newRow("asked, no") << true << true << int(QMessageBox::No) << false
                               << QStringList{link};
    // With no question asked, the No answer is never used and the link opens.
    QTest::newRow("not asked") << false << true << int(QMessageBox::No) << true << QStringList{};
    // With no URL handler nothing opens, and the only box is the failure notice.
    QTest::newRow("could not open") << false << false << int(QMessageBox::Ok) << false
                                    << QStringList{QStringLiteral("Could not open link")};
}

void TestFirmwarePage::tunewright()
{
    QFETCH(bool, warnLink);
    QFETCH(bool, handler);
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(QStringList, boxes);
    // The fourth flag decides whether a question comes before the link opens.
    AppSettings::setWarnings(false, true, false, warnLink);
    const Device d = dock();
    WidgetFirmware page(nullptr);
    page.refresh(&d);
    // A check first, so the update group and its download button are shown.
    check(page);

    // Only rows with a handler record URLs; urls stays null otherwise and is not read below.
    std::unique_ptr<UrlRecorder> urls(handler ? new UrlRecorder : nullptr);
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::StandardButton(answer));
    child<QPushButton>(page, "buttonTunewright")->click();

    QCOMPARE(answers.titles(), boxes);
    if (warnLink) {
        QCOMPARE(answers.boxes.at(0).text,
                 QStringLiteral("This will open the link in your default web browser. Would you "
                                "like to continue?"));
        QCOMPARE(answers.boxes.at(0).defaultButton, QStringLiteral("&Yes"));
    }
    // In the failure row the notice is the only box, so it is at index 0.
    if (!handler)
        QCOMPARE(answers.boxes.at(0).text,
                 QStringLiteral("Lumaris failed to open the link. Go to %1 to download the "
                                "Tunewright app.")
                     .arg(QLatin1String(Maker::kWebSite)));
    if (handler)
        QCOMPARE(urls->opened,
                 opened ? QList<QUrl>{QUrl(QLatin1String(Maker::kWebSite) + "tunewright/")}
                        : QList<QUrl>{});
}

// The whole road: a scan finds the dock, the Product page's "Check for
// Updates" brings the Firmware page, whose check reaches the service.
void TestFirmwarePage::fromTheProductPage()
{
    RigFixture rigs;
    // Gives the scan an evidence dock to find.
    QVERIFY(rigs.load(evidenceDock().xml()));
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    LMX3 w;
    // Building the main window starts the first scan at once; the wait allows it up to 30000 ms.
    QVERIFY(ProgressDialogWatch::current()); // the first scan
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000);
    // The scanned dock is the selected entry, at index 0.
    QCOMPARE(child<QComboBox>(w, "comboDeviceList")->currentData().toInt(), 0);

    auto *product = w.findChild<WidgetProduct *>();
    // Calls the Product page's slot by name, as its button does; this fails if no such invokable
    // method exists.
    QVERIFY(QMetaObject::invokeMethod(product, "checkFirmware"));
    auto *page = w.findChild<WidgetFirmware *>();
    // The stack now shows the Firmware page.
    QCOMPARE(child<QStackedWidget>(w, "stackedWidget")->currentWidget(), page);
    QCOMPARE(child<QLabel>(*page, "device")->text(), QStringLiteral("Evidence Dock"));
    check(*page);

    QCOMPARE(service->requests().size(), 1);
    // Product 54, chip type 16 and firmware f.11.0004 come from the evidence dock's scan, not from
    // sample::device.
    QVERIFY(service->requests().at(0).contains(
        "<productName xsi:type=\"xsd:string\">Evidence Dock</productName>"
        "<productId xsi:type=\"xsd:int\">54</productId>"
        "<oxChipType xsi:type=\"xsd:int\">16</oxChipType>"
        "<currFwVersion xsi:type=\"xsd:string\">f.11.0004</currFwVersion>"));
    // The default answer offers f.10.0003, which differs from f.11.0004, so an update is reported.
    QVERIFY(child<QLabel>(*page, "status")->text().contains(QLatin1String("f.10.0003")));
    QVERIFY(!child<QGroupBox>(*page, "groupUpdate")->isHidden());
    QCOMPARE(answers.boxes.size(), 0);
}

// Creates the application and runs each private slot, with init and cleanup around every one.
QTEST_MAIN(TestFirmwarePage)
#include "test_firmware_page.moc"
