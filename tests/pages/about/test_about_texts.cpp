// The About page's and the update dialog's texts and decisions, without
// widgets: the rate limit of update checks, when a release counts as newer,
// sizes, descriptions, file-name suggestions, the download program's
// arguments and when a download is done.
#include <QtTest>

#include "AppUpdateSoap.h"
#include "common/PageTexts.h"
#include "common/Version.h"
#include "pages/about/AboutPageTexts.h"
#include "pages/about/UpdateDialogTexts.h"

using namespace AboutPageTexts;
using namespace UpdateDialogTexts;

// Checks the pure functions behind the About page and the update dialog, with no widget made, one
// data-driven pair of slots per function. Each _data slot builds rows of input and expected
// result, and its partner fetches a row, calls the function and compares with QTEST. The rate
// limit runs against a fixed clock, so each wait comes out exact. The metatype declaration on this
// line lets QProcess::ExitStatus serve as a data column.
Q_DECLARE_METATYPE(QProcess::ExitStatus)

namespace {
// A fixed "now" makes every row's elapsed time exact, and the test never reads the real clock.
constexpr quint64 now = 1700000000000ULL; // ms since the epoch
}

class TestAboutTexts : public QObject {
    Q_OBJECT
private slots:
    void rateLimit_data();
    void rateLimit();
    void tooManyRequests();
    void newerRelease_data();
    void newerRelease();
    void paths();

    void formatSize_data();
    void formatSize();
    void shortDescription_data();
    void shortDescription();
    void manualOffered_data();
    void manualOffered();
    void suggestedName_data();
    void suggestedName();
    void saveFilter_data();
    void saveFilter();
    void downloadArguments_data();
    void downloadArguments();
    void downloadSucceeded_data();
    void downloadSucceeded();
};

void TestAboutTexts::rateLimit_data()
{
    // Columns: checks already counted, the last check's time in ms, whether this check is refused,
    // whether the stored count starts over, and the minutes shown to wait.
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("last");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("minutes");

    // Three checks whatever their spacing.
    QTest::newRow("first") << 0 << now << false << false << 0;
    QTest::newRow("third, a second after") << 2 << now - 1000 << false << false << 0;
    // The fourth within the hour waits for the rest of it.
    QTest::newRow("30 s after") << 3 << now - 30000 << true << false << 59;
    QTest::newRow("at once") << 3 << now << true << false << 60;
    QTest::newRow("3599 s after") << 3 << now - 3599000 << true << false << 1;
    // At exactly 3600000 ms the check is still refused. Only a gap above an hour, as in the next
    // row, lets it through and restarts the count.
    QTest::newRow("3600 s after") << 3 << now - 3600000 << true << false << 1;
    QTest::newRow("3540.9 s after") << 3 << now - 3540900 << true << false << 1;
    QTest::newRow("3600001 ms after") << 3 << now - 3600001 << false << true << 0;
    // A count above three is refused like three: 600 s after leaves 3000 s, shown as 50 minutes.
    QTest::newRow("count beyond three") << 9 << now - 600000 << true << false << 50;
    // Never checked, or a stored time ahead of the clock: let through.
    QTest::newRow("never") << 3 << quint64(0) << false << true << 0;
    QTest::newRow("in the future") << 3 << now + 5000 << false << true << 0;
}

void TestAboutTexts::rateLimit()
{
    QFETCH(int, count);
    QFETCH(quint64, last);
    // Every allowed row expects 0 minutes to wait.
    const RateLimit limit = appCheckRateLimit(count, now, last);
    QTEST(!limit.allowed, "refused");
    QTEST(limit.resetCount, "reset");
    QTEST(waitMinutes(limit), "minutes");
}

void TestAboutTexts::tooManyRequests()
{
    // One minute takes the singular.
    QCOMPARE(tooManyRequestsText(59), "Please wait 59 minutes before checking for updates.");
    QCOMPARE(tooManyRequestsText(1), "Please wait 1 minute before checking for updates.");
    // True selects the email client's wording, false the web browser's.
    QCOMPARE(PageTexts::externalLinkQuestion(true),
             "This will open the link in your default email client. Would you like to continue?");
    QCOMPARE(PageTexts::externalLinkQuestion(false),
             "This will open the link in your default web browser. Would you like to continue?");
}

void TestAboutTexts::newerRelease_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("appIndex");
    QTest::addColumn<bool>("newer");

    // A newer release is offered only when currentApp is available and its index is strictly above
    // info.versionIndex. Against 12, index 13 is offered, while 12 and 11 are not.
    QTest::newRow("higher index") << true << 13 << true;
    QTest::newRow("same index") << true << 12 << false;
    QTest::newRow("lower index") << true << 11 << false;
    QTest::newRow("higher but not available") << false << 13 << false;
}

void TestAboutTexts::newerRelease()
{
    QFETCH(bool, available);
    QFETCH(int, appIndex);
    app::AppUpdateInfo info;
    info.versionIndex = 12;
    info.currentApp.available = available;
    info.currentApp.versionIndex = appIndex;
    QTEST(newerReleaseOffered(info), "newer");
}

void TestAboutTexts::paths()
{
    // The path is joined as text, and the ".." is kept, not resolved.
    QCOMPARE(supportedProductsPath("/opt/lumaris/bin"),
             "/opt/lumaris/bin/../Resources/SupportedProducts.html");
    // versionLine appends the running version, kAppVersion, in parentheses.
    QCOMPARE(versionLine("3.1.0.0"),
             QStringLiteral("3.1.0.0 (Current is %1)").arg(QLatin1String(kAppVersion)));
}

void TestAboutTexts::formatSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");

    // formatSize divides by 1000 while the value is above 1000 and the unit is below GB, then
    // prints two decimals. For example, 1500000 becomes 1500 and then 1.5, giving "1.50 MB";
    // 2147483647 becomes 2.147… and rounds to "2.15 GB".
    QTest::newRow("999") << qint64(999) << "999.00 bytes";
    // Only a value above 1000 moves up a unit.
    QTest::newRow("1000") << qint64(1000) << "1000.00 bytes";
    QTest::newRow("1001") << qint64(1001) << "1.00 KB";
    QTest::newRow("1000000") << qint64(1000000) << "1000.00 KB";
    QTest::newRow("1500000") << qint64(1500000) << "1.50 MB";
    QTest::newRow("2147483647") << qint64(2147483647) << "2.15 GB";
    // GB is the top unit, so larger sizes only make the number grow.
    QTest::newRow("beyond GB stays GB") << qint64(5000000000000) << "5000.00 GB";
    QTest::newRow("0") << qint64(0) << "0.00 bytes";
}

void TestAboutTexts::formatSize()
{
    QFETCH(qint64, size);
    QTEST(UpdateDialogTexts::formatSize(size), "text");
}

void TestAboutTexts::shortDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown");

    const QString hundred(100, QLatin1Char('d'));
    // Up to 100 characters show whole. With one more, the first 100 are kept and followed by
    // "...".
    QTest::newRow("100 whole") << hundred << hundred;
    QTest::newRow("101 cut") << hundred + "e" << hundred + "...";
    QTest::newRow("empty") << QString() << QString();
    // Characters, not bytes: 101 two-byte characters are cut after 100.
    const QString umlauts(101, QChar(0x00FC));
    QTest::newRow("two-byte characters") << umlauts << umlauts.left(100) + "...";
    // A character of two units at the cut is kept out whole, not halved.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // The 99 plain characters and the pair make 101 units. Keeping 100 would split the pair, so
    // only the 99 stay.
    QTest::newRow("pair at the cut")
        << QString(99, QLatin1Char('d')) + clef << QString(99, QLatin1Char('d')) + "...";
}

void TestAboutTexts::shortDescription()
{
    QFETCH(QString, description);
    QTEST(UpdateDialogTexts::shortDescription(description.toStdString()), "shown");
}

void TestAboutTexts::manualOffered_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("offered");

    QTest::newRow("available with url") << true << "http://u/m.pdf" << true;
    QTest::newRow("available without url") << true << "" << false;
    QTest::newRow("url but not available") << false << "http://u/m.pdf" << false;
}

void TestAboutTexts::manualOffered()
{
    QFETCH(bool, available);
    QFETCH(QString, url);
    app::ReleaseDetails manual;
    manual.available = available;
    manual.url = url.toStdString();
    QTEST(UpdateDialogTexts::manualOffered(manual), "offered");
}

void TestAboutTexts::suggestedName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("suggested");

    QTest::newRow("plain") << "Lumaris-3.1.0.0.dmg"
                           << "Lumaris-3.1.0.0.dmg";
    // The service never chooses the folder.
    QTest::newRow("climbs out") << "../../.bashrc"
                                << ".bashrc";
    // Only the last path component is kept: "/etc/cron.d/job" gives "job".
    QTest::newRow("absolute") << "/etc/cron.d/job"
                              << "job";
    // A trailing slash or a bare ".." leaves no name, so nothing is suggested.
    QTest::newRow("folder only") << "downloads/"
                                 << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    // Control characters are dropped, not replaced: the newline and the tab vanish.
    QTest::newRow("control characters") << "a\nb\tc.pkg"
                                        << "abc.pkg";
    QTest::newRow("no dot") << "README"
                            << "README";
}

void TestAboutTexts::suggestedName()
{
    QFETCH(QString, fileName);
    QTEST(suggestedFileName(fileName.toStdString()), "suggested");
}

void TestAboutTexts::saveFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");

    // The filter is "*" followed by the name from its last dot on. With no dot the whole name
    // follows the star, and an empty name gives "*" alone.
    QTest::newRow("suffix") << "Lumaris.dmg"
                            << "*.dmg";
    QTest::newRow("last dot") << "manual.v2.pdf"
                              << "*.pdf";
    QTest::newRow("no dot: the whole name") << "README"
                                            << "*README";
    QTest::newRow("empty") << ""
                           << "*";
}

void TestAboutTexts::saveFilter()
{
    QFETCH(QString, name);
    QTEST(UpdateDialogTexts::saveFilter(name), "filter");
}

void TestAboutTexts::downloadArguments_data()
{
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QStringList>("arguments");

    // The URL and the save path always come first, in that order.
    const QStringList two{"http://example.com/a.dmg", "/home/u/a.dmg"};
    const QString digest = QStringLiteral("22AF645D1859CB5CA6DA0C484F1F37EA");
    QTest::newRow("no digest") << "" << two;
    // A digest that is blank after trimming adds no argument. Otherwise it is appended trimmed,
    // unchecked.
    QTest::newRow("white space only") << " \n\t" << two;
    QTest::newRow("digest") << digest << two + QStringList{digest};
    QTest::newRow("white space around") << "\n " + digest + " \n" << two + QStringList{digest};
    // The program judges it, and fails a digest it cannot check.
    QTest::newRow("not a digest") << "see the web site" << two + QStringList{"see the web site"};
}

void TestAboutTexts::downloadArguments()
{
    QFETCH(QString, md5);
    QTEST(UpdateDialogTexts::downloadArguments("http://example.com/a.dmg", "/home/u/a.dmg",
                                               md5.toStdString()),
          "arguments");
}

void TestAboutTexts::downloadSucceeded_data()
{
    QTest::addColumn<QProcess::ExitStatus>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("done");

    // Success needs all three: a normal exit, code 0 and a file at the target.
    QTest::newRow("exit 0 with file") << QProcess::NormalExit << 0 << true << true;
    QTest::newRow("exit 0 without file") << QProcess::NormalExit << 0 << false << false;
    // The file may be one the user chose to replace: a failure stays one.
    QTest::newRow("failed beside an old file") << QProcess::NormalExit << 1 << true << false;
    QTest::newRow("crashed beside a file") << QProcess::CrashExit << 0 << true << false;
}

void TestAboutTexts::downloadSucceeded()
{
    QFETCH(QProcess::ExitStatus, status);
    QFETCH(int, code);
    QFETCH(bool, file);
    QTEST(UpdateDialogTexts::downloadSucceeded(status, code, file), "done");
}

// No widgets are made, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TestAboutTexts)
#include "test_about_texts.moc"
