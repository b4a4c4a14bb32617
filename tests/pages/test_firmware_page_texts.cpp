// The Firmware page's texts and decisions, without widgets.
#include <QtTest>

#include <climits>

#include "SampleDevice.h"
#include "common/Maker.h"
#include "device/IdentificationRules.h"
#include "pages/firmware/FirmwarePageTexts.h"

using namespace FirmwarePageTexts;

// Each pair of slots follows the QtTest data-driven form. The _data slot declares columns and adds
// rows, and the slot of the same name runs once per row, fetching the inputs and comparing with
// QTEST against the named expected column.
class TestFirmwarePageTexts : public QObject {
    Q_OBJECT
private slots:
    void productName_data();
    void productName();
    void details_data();
    void details();
    void keepsCheck_data();
    void keepsCheck();
    void rateLimit_data();
    void rateLimit();
    void answer_data();
    void answer();
    void size_data();
    void size();
    void changeLog_data();
    void changeLog();
    void tunewright();
};

void TestFirmwarePageTexts::productName_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("shown");

    // A parenthesised part that holds a digit is removed, and the rest is trimmed. A part without
    // a digit, such as "(blue)", stays.
    QTest::newRow("revision with a digit") << "Dock (rev 2)"
                                           << "Dock";
    QTest::newRow("no digit kept") << "Dock (blue)"
                                   << "Dock (blue)";
    // The match runs from the first parenthesis that opens to the last one that closes, so " B "
    // between them goes as well, leaving "A" after trimming.
    QTest::newRow("greedy to the last parenthesis") << "A (1) B (x)"
                                                    << "A";
    // Only the ends are trimmed, so both spaces around the removed part stay and the result has
    // two spaces in the middle.
    QTest::newRow("inner part") << "Forensic (2 bay) Berth"
                                << "Forensic  Berth";
    QTest::newRow("trimmed") << "  Berth Dock 5  "
                             << "Berth Dock 5";
    // When nothing is left, the result is compared against a null QString, which equals an empty
    // one in QCOMPARE.
    QTest::newRow("nothing left") << "(v3)" << QString();
}

void TestFirmwarePageTexts::productName()
{
    QFETCH(QString, reported);
    QTEST(IdentificationRules::productNameWithoutRevision(reported), "shown");
}

void TestFirmwarePageTexts::details_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("chipType");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("canCheck");

    // Expected status texts, compared exactly.
    const QString click = QStringLiteral("Click below to check for updates.");
    const QString noName = QStringLiteral("Could not determine product name. Try rescanning.");
    const QString noVersion = QStringLiteral(
        "Could not determine firmware version. Use Lumaris for Windows to check for updates.");
    QTest::newRow("all known") << "Dock"
                               << "f.10.0002" << 54 << 16 << click << true;
    QTest::newRow("no name") << ""
                             << "f.10.0002" << 54 << 16 << noName << false;
    // A missing name takes precedence, so with both missing the status still asks for a rescan
    // rather than naming the version.
    QTest::newRow("no name nor version") << ""
                                         << "" << 54 << 16 << noName << false;
    QTest::newRow("no version") << "Dock"
                                << "" << 54 << 16 << noVersion << false;
    // The status cannot tell, yet the check has nothing to send.
    QTest::newRow("no product id") << "Dock"
                                   << "f.10.0002" << -1 << 16 << click << false;
    QTest::newRow("unknown model code") << "Dock"
                                        << "f.10.0002" << 54 << -1 << click << false;
    // A product id of 0 is still a known id, so the check is allowed.
    QTest::newRow("product id 0") << "Dock"
                                  << "f.10.0002" << 0 << 14 << click << true;
}

void TestFirmwarePageTexts::details()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(int, productId);
    QFETCH(int, chipType);
    QTEST(detailsStatus(name, version), "status");
    QTEST(canCheck(name, version, productId, chipType), "canCheck");
}

// Which refresh keeps a check under way for product 55, serial A1B2C3D4.
void TestFirmwarePageTexts::keepsCheck_data()
{
    // When false, keepsCheck gets nullptr in place of the refreshed device.
    QTest::addColumn<bool>("device"); // false: the refresh shows none
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("kept");

    // The check is kept only when the product id and the whole serial match exactly. Case, length
    // and product all count, as the failing rows show.
    QTest::newRow("same device") << true << 55 << "A1B2C3D4" << true;
    QTest::newRow("another serial") << true << 55 << "A1B2C3D5" << false;
    QTest::newRow("serial in other letter case") << true << 55 << "a1b2c3d4" << false;
    QTest::newRow("serial one short") << true << 55 << "A1B2C3D" << false;
    QTest::newRow("another product") << true << 54 << "A1B2C3D4" << false;
    QTest::newRow("no device") << false << 55 << "A1B2C3D4" << false;
}

void TestFirmwarePageTexts::keepsCheck()
{
    QFETCH(bool, device);
    QFETCH(int, productId);
    QFETCH(QString, serial);
    // The refreshed device starts as a copy of the checked one, so each row differs from it only
    // in the fields that are overwritten below.
    const Device checked = sample::device(sample::dockWithDrive());
    Device shown = checked;
    shown.dock.productId = productId;
    sample::setText(shown.dock.serialNumber, serial.toUtf8().constData());
    // The "same device" row still expects true with this changed firmware number, so the firmware
    // takes no part in the match.
    sample::setText(shown.dock.firmwareNumber, "9.99"); // a later scan's record
    QTEST(FirmwarePageTexts::keepsCheck(checkedDevice(checked), device ? &shown : nullptr), "kept");
}

void TestFirmwarePageTexts::rateLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qulonglong>("last");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("wait"); // the refusal's text

    // Times are in milliseconds. The last check is stored unsigned, so justNow is the same instant
    // in that type.
    const qint64 now = Q_INT64_C(1718000000123);
    const qulonglong justNow = qulonglong(now);
    // Counts 0 to 4 are allowed even when the last check was at the same millisecond, and they do
    // not reset the count.
    for (int count = 0; count < 5; ++count)
        QTest::newRow(qPrintable(QStringLiteral("check %1 right after one").arg(count + 1)))
            << count << now << justNow << true << false << QString();
    auto refused = [](int seconds) {
        return QStringLiteral("Please wait %1 seconds before checking for updates.").arg(seconds);
    };
    // From the sixth check on, the wait is what remains of 60000 ms, in seconds. Here 60000 -
    // 15000 = 45000 ms gives 45.
    QTest::newRow("sixth after 15 s")
        << 5 << now << justNow - 15000 << false << false << refused(45);
    // Partial seconds round up: 59999 ms left shows as 60, and 500 ms left (the next row) shows as
    // 1.
    QTest::newRow("sixth 1 ms after") << 5 << now << justNow - 1 << false << false << refused(60);
    QTest::newRow("sixth at 59.5 s") << 5 << now << justNow - 59500 << false << false << refused(1);
    // An elapsed time of exactly 60000 ms is still refused, with 0 seconds. Only 60001 ms or more
    // is allowed, and then the count resets.
    QTest::newRow("sixth at exactly 60000 ms")
        << 5 << now << justNow - 60000 << false << false << refused(0);
    QTest::newRow("sixth at 60001 ms") << 5 << now << justNow - 60001 << true << true << QString();
    // A stored time of 0 counts as never checked, so the check is allowed and the count resets.
    QTest::newRow("never checked") << 5 << now << qulonglong(0) << true << true << QString();
    // A last check later than now, from a clock set back or a stored value beyond any qint64 time,
    // is allowed with a reset instead of yielding a negative elapsed time.
    QTest::newRow("clock set back") << 5 << now << justNow + 5000 << true << true << QString();
    QTest::newRow("stored time beyond any clock")
        << 9 << now << ULLONG_MAX << true << true << QString();
    // A count above five is handled like five: 30000 ms elapsed leaves 30 seconds.
    QTest::newRow("count past five")
        << 9 << now << justNow - 30000 << false << false << refused(30);
}

void TestFirmwarePageTexts::rateLimit()
{
    QFETCH(int, count);
    QFETCH(qint64, now);
    QFETCH(qulonglong, last);
    QFETCH(bool, allowed);
    QFETCH(QString, wait);

    const RateLimit limit = FirmwarePageTexts::rateLimit(count, now, last);
    QCOMPARE(limit.allowed, allowed);
    QTEST(limit.resetCount, "reset");
    // The wait text is only compared on a refusal. Allowed rows carry an empty QString that is
    // never read.
    if (!allowed) QCOMPARE(waitText(limit.waitSeconds), wait);
}

void TestFirmwarePageTexts::answer_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("status");

    const QString upToDate = QStringLiteral("<b>Firmware is up to date.</b>");
    auto available = [](const QString &shown) {
        return QStringLiteral("<html><p>The firmware has an update available.<br>The most recent "
                              "firmware is <b>%1</b>.</p></html>")
            .arg(shown);
    };
    QTest::newRow("equal") << "f.10.0003"
                           << "f.10.0003" << false << upToDate;
    // Versions are compared without regard to letter case.
    QTest::newRow("letter case only") << "F.10.0003"
                                      << "f.10.0003" << false << upToDate;
    QTest::newRow("newer") << "f.10.0004"
                           << "f.10.0003" << true << available("f.10.0004");
    // Any other difference counts as an update, even an older version from the service, and the
    // service's version is the one named.
    QTest::newRow("older also differs") << "f.10.0002"
                                        << "f.10.0003" << true << available("f.10.0002");
    // The service's text is HTML-escaped before it goes into the rich-text status, so "&amp;"
    // becomes "&amp;amp;".
    QTest::newRow("service text escaped")
        << "<i>1</i>&amp;"
        << "f.10.0003" << true << available("&lt;i&gt;1&lt;/i&gt;&amp;amp;");
    // An empty service version still makes isUpdate true, but the status becomes the generic error
    // text.
    QTest::newRow("no version") << ""
                                << "f.10.0003" << true
                                << "An unknown error occurred. Please try again.";
}

void TestFirmwarePageTexts::answer()
{
    QFETCH(QString, service);
    QFETCH(QString, device);
    QTEST(isUpdate(service, device), "update");
    QTEST(answerStatus(service, device), "status");
}

void TestFirmwarePageTexts::size_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("shown");

    // Bytes become kilobytes of 1000, rounded up toward positive infinity. For example, 1001 gives
    // 2, INT_MAX gives 2147484 without overflow, -1 gives 0 rather than -0, and INT_MIN gives
    // -2147483.
    QTest::newRow("0") << 0 << "0 KB";
    QTest::newRow("1") << 1 << "1 KB";
    QTest::newRow("1000") << 1000 << "1 KB";
    QTest::newRow("1001") << 1001 << "2 KB";
    QTest::newRow("1234567") << 1234567 << "1235 KB";
    QTest::newRow("largest") << INT_MAX << "2147484 KB";
    QTest::newRow("-1") << -1 << "0 KB";
    QTest::newRow("-1001") << -1001 << "-1 KB";
    QTest::newRow("smallest") << INT_MIN << "-2147483 KB";
}

void TestFirmwarePageTexts::size()
{
    QFETCH(int, bytes);
    QTEST(sizeText(bytes), "shown");
}

void TestFirmwarePageTexts::changeLog_data()
{
    QTest::addColumn<QString>("changeLog");
    QTest::addColumn<QString>("shown");

    const QString none = QStringLiteral("No change log information available.");
    // Only leading and trailing whitespace is trimmed; inner line breaks and list dashes stay.
    QTest::newRow("trimmed") << "\n  Fixes the fan.\n- Faster.\n  "
                             << "Fixes the fan.\n- Faster.";
    QTest::newRow("empty") << "" << none;
    // Text that is only whitespace, tabs included, counts as empty.
    QTest::newRow("blank") << " \n\t " << none;
    // Markup is not escaped or interpreted.
    QTest::newRow("markup kept as it came") << "<b>x</b> &amp;"
                                            << "<b>x</b> &amp;";
}

void TestFirmwarePageTexts::changeLog()
{
    QFETCH(QString, changeLog);
    QTEST(changeLogText(changeLog), "shown");
}

void TestFirmwarePageTexts::tunewright()
{
    QCOMPARE(tunewrightButtonText(false), QStringLiteral("Download Tunewright"));
    QCOMPARE(tunewrightButtonText(true), QStringLiteral("Launch Tunewright"));
    QCOMPARE(tunewrightMessage(false),
             QStringLiteral("Tovra Tunewright for Windows is needed to update your device's "
                            "firmware. Click below to download the app from Tovra's website."));
    QCOMPARE(tunewrightMessage(true),
             QStringLiteral("Launch Tovra Tunewright for Windows to update firmware."));
    // The website is inserted where %1 stands in the message.
    QCOMPARE(couldNotOpenLinkText(),
             QStringLiteral("Lumaris failed to open the link. Go to %1 to download the "
                            "Tunewright app.")
                 .arg(QLatin1String(Maker::kWebSite)));
}

// No widgets are built, so the test runs without a QApplication.
QTEST_APPLESS_MAIN(TestFirmwarePageTexts)
#include "test_firmware_page_texts.moc"
