// Settings run against the test process's own home (TestHome), never the
// user's own store.
#include <QtTest>

#include <QSettings>

#include "records/AppSettings.h"
#include "AppSettingsReset.h"

class TestAppSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetAppSettings(); }
    void storeIsInTheTestProcessHome();
    void defaultsOnFreshStore();
    void setDetectLeavesWarningsAlone();
    void setWarningsRoundTrip();
    void wideTimesRoundTrip();
    void storedValuesAreNotClamped();
    void textValuesConvert();
};

void TestAppSettings::storeIsInTheTestProcessHome()
{
    const QString home = QDir::homePath();
    QVERIFY2(QFileInfo(home).fileName().startsWith(QLatin1String("lmx-test-")), qPrintable(home));
    const QString store = QSettings(QStringLiteral("Tovra"), QStringLiteral("LMX")).fileName();
    QVERIFY2(store.startsWith(home + QLatin1Char('/')), qPrintable(store));
}

void TestAppSettings::defaultsOnFreshStore()
{
    QCOMPARE(AppSettings::detectHash(), false);
    QCOMPARE(AppSettings::detectWbTest(), false);
    QCOMPARE(AppSettings::warnRescan(), true);
    QCOMPARE(AppSettings::warnWbTest(), true);
    QCOMPARE(AppSettings::warnCheck(), true);
    QCOMPARE(AppSettings::warnLink(), true);
    QCOMPARE(AppSettings::reportType(), 0);
    QCOMPARE(AppSettings::appCheckFrequency(), 0);
    QCOMPARE(AppSettings::lastFirmwareCheck(), 0ull);
    QCOMPARE(AppSettings::lastAppCheck(), 0ull);
}

void TestAppSettings::setDetectLeavesWarningsAlone()
{
    AppSettings::setWarnings(false, true, false, true);
    AppSettings::setDetect(true, false);
    QCOMPARE(AppSettings::detectHash(), true);
    QCOMPARE(AppSettings::detectWbTest(), false);
    QCOMPARE(AppSettings::warnRescan(), false);
    QCOMPARE(AppSettings::warnWbTest(), true);
    QCOMPARE(AppSettings::warnCheck(), false);
    QCOMPARE(AppSettings::warnLink(), true);
}

void TestAppSettings::setWarningsRoundTrip()
{
    AppSettings::setWarnings(true, false, true, false);
    QCOMPARE(AppSettings::warnRescan(), true);
    QCOMPARE(AppSettings::warnWbTest(), false);
    QCOMPARE(AppSettings::warnCheck(), true);
    QCOMPARE(AppSettings::warnLink(), false);
    AppSettings::setReportType(1);
    AppSettings::setAppCheckFrequency(3);
    QCOMPARE(AppSettings::reportType(), 1);
    QCOMPARE(AppSettings::appCheckFrequency(), 3);
}

void TestAppSettings::wideTimesRoundTrip()
{
    const qulonglong now = 1796000000123ull; // wider than 32 bits
    AppSettings::setLastAppCheck(now);
    AppSettings::setLastFirmwareCheck(now + 1);
    QCOMPARE(AppSettings::lastAppCheck(), now);
    QCOMPARE(AppSettings::lastFirmwareCheck(), now + 1);
}

void TestAppSettings::storedValuesAreNotClamped()
{
    AppSettings::setReportType(7);
    AppSettings::setAppCheckFrequency(7);
    QCOMPARE(AppSettings::reportType(), 7);
    QCOMPARE(AppSettings::appCheckFrequency(), 7);
}

void TestAppSettings::textValuesConvert()
{
    {
        QSettings s(QStringLiteral("Tovra"), QStringLiteral("LMX"));
        s.setValue(QStringLiteral("warn/link"), QStringLiteral("false"));
        s.setValue(QStringLiteral("report/type"), QStringLiteral("html"));
        s.setValue(QStringLiteral("warn/rescan"), QStringList{"a", "b"});
    }
    QCOMPARE(AppSettings::warnLink(), false);
    QCOMPARE(AppSettings::reportType(), 0);
    QCOMPARE(AppSettings::warnRescan(), false); // unconvertible: false, not the default
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "test_app_settings.moc"
