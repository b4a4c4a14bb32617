// Settings run against the test process's own home (TestHome), never the
// user's own store.
#include <QtTest>

#include <QSettings>

#include "AppSettingsReset.h"
#include "records/AppSettings.h"

// Each private slot is one QtTest case; QtTest calls init before every case, so each one starts
// from the state ResetAppSettings leaves.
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
    void switchesReadOnlyBooleans_data();
    void switchesReadOnlyBooleans();
};

void TestAppSettings::storeIsInTheTestProcessHome()
{
    const QString home = QDir::homePath();
    // The home folder's last component must begin with "lmx-test-"; on failure the message prints
    // the path that was found.
    QVERIFY2(QFileInfo(home).fileName().startsWith(QLatin1String("lmx-test-")), qPrintable(home));
    const QString store = QSettings(QStringLiteral("Tovra"), QStringLiteral("LMX")).fileName();
    // The trailing '/' means a sibling folder whose name merely begins with the same text does not
    // count as being inside home.
    QVERIFY2(store.startsWith(home + QLatin1Char('/')), qPrintable(store));
}

void TestAppSettings::defaultsOnFreshStore()
{
    // On a fresh store the detect switches read off, the warnings read on, and the numbers and
    // times read 0.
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
    // The warnings are set to a mixed pattern, so a setDetect that reset them to all true, or to
    // any single value, would change at least one reading below.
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
    // Setting wbtest and link to false moves them away from their default of true, so a setter
    // that wrote nothing would fail here.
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
    // 1796000000123 is above 2^32 = 4294967296, so a 32-bit store would lose the high bits. The +1
    // on the firmware time keeps the two keys apart, so swapped keys would fail.
    const qulonglong now = 1796000000123ull; // wider than 32 bits
    AppSettings::setLastAppCheck(now);
    AppSettings::setLastFirmwareCheck(now + 1);
    QCOMPARE(AppSettings::lastAppCheck(), now);
    QCOMPARE(AppSettings::lastFirmwareCheck(), now + 1);
}

void TestAppSettings::storedValuesAreNotClamped()
{
    // 7 lies outside the values the other cases use, and the getters return it unchanged.
    AppSettings::setReportType(7);
    AppSettings::setAppCheckFrequency(7);
    QCOMPARE(AppSettings::reportType(), 7);
    QCOMPARE(AppSettings::appCheckFrequency(), 7);
}

void TestAppSettings::textValuesConvert()
{
    {
        // This writes raw strings straight into the store and skips the typed setters. The block
        // scope destroys s, and QSettings writes its changes out then, before the getters read
        // them.
        QSettings s(QStringLiteral("Tovra"), QStringLiteral("LMX"));
        s.setValue(QStringLiteral("warn/link"), QStringLiteral("false"));
        s.setValue(QStringLiteral("report/type"), QStringLiteral("html"));
        s.setValue(QStringLiteral("appCheckFrequency"), QStringLiteral("weekly"));
        s.setValue(QStringLiteral("lastAppCheck"), QStringLiteral("-5"));
    }
    QCOMPARE(AppSettings::warnLink(), false);
    // Numbers that are not numbers read as 0, each key's default.
    QCOMPARE(AppSettings::reportType(), 0);
    QCOMPARE(AppSettings::appCheckFrequency(), 0);
    // "-5" in an unsigned 64-bit time reads as 0, not as a wrapped huge number.
    QCOMPARE(AppSettings::lastAppCheck(), 0ull);
}

void TestAppSettings::switchesReadOnlyBooleans_data()
{
    QTest::addColumn<QByteArray>("stored"); // the value as the store's file holds it
    QTest::addColumn<int>("reads");         // 1 on, 0 off, -1 the key's default

    // "true" and "false" are accepted in any letter case, and so are "1" and "0".
    QTest::newRow("true") << QByteArray("true") << 1;
    QTest::newRow("TRUE") << QByteArray("TRUE") << 1;
    QTest::newRow("True") << QByteArray("True") << 1;
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("false") << QByteArray("false") << 0;
    QTest::newRow("FaLsE") << QByteArray("FaLsE") << 0;
    QTest::newRow("0") << QByteArray("0") << 0;
    // Every other text falls back to the key's default, including yes, on, other integers, 1.0 and
    // the empty value.
    QTest::newRow("a word") << QByteArray("garbage") << -1;
    QTest::newRow("yes") << QByteArray("yes") << -1;
    QTest::newRow("on") << QByteArray("on") << -1;
    QTest::newRow("2") << QByteArray("2") << -1;
    QTest::newRow("-1") << QByteArray("-1") << -1;
    QTest::newRow("1.0") << QByteArray("1.0") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
    // In INI text, QSettings reads a comma-separated value as a string list, not a single string.
    QTest::newRow("a list") << QByteArray("a, b") << -1;
    // "@Invalid()" is how QSettings' INI format writes an invalid QVariant.
    QTest::newRow("invalid value") << QByteArray("@Invalid()") << -1;
    // A value that only begins with a boolean word is not a boolean.
    QTest::newRow("true with more") << QByteArray("truex") << -1;
}

// A switch whose stored value is no boolean reads as its default, for every
// switch: garbage in "detect/wbtest" must not turn on writes to every drive.
void TestAppSettings::switchesReadOnlyBooleans()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, reads);
    const struct {
        const char *group, *key;
        bool (*getter)();
        bool fallback;
    } switches[] = {
        {"detect", "hash", AppSettings::detectHash, false},
        {"detect", "wbtest", AppSettings::detectWbTest, false},
        {"warn", "rescan", AppSettings::warnRescan, true},
        {"warn", "wbtest", AppSettings::warnWbTest, true},
        {"warn", "check", AppSettings::warnCheck, true},
        {"warn", "link", AppSettings::warnLink, true},
    };
    // The INI file is written by hand, because setValue would quote or escape the value, and the
    // case tests the exact bytes in the file.
    const QString file = QSettings(QStringLiteral("Tovra"), QStringLiteral("LMX")).fileName();
    QByteArray contents;
    // This builds one section per group, and every key in it gets the same value. For stored "yes"
    // the result starts with "[detect]\nhash=yes\nwbtest=yes\n".
    for (const char *group : {"detect", "warn"}) {
        contents += QByteArray("[") + group + "]\n";
        for (const auto &s : switches)
            if (qstrcmp(s.group, group) == 0) contents += QByteArray(s.key) + "=" + stored + "\n";
    }
    // A fresh store may have no folder yet, so the file could not be created without this.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile ini(file);
    // Truncate removes any earlier contents, so only these six keys exist.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(contents);
    ini.close();

    for (const auto &s : switches) {
        // For -1 each switch expects its own fallback. For stored "yes", warn/link expects true
        // and detect/hash expects false.
        const bool expected = reads == -1 ? s.fallback : reads == 1;
        // On failure the message names the group/key that read wrong.
        QVERIFY2(s.getter() == expected, (QByteArray(s.group) + "/" + s.key).constData());
    }
}

// This generates main with a QCoreApplication, with no GUI, and runs every slot.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "test_app_settings.moc"
