// The Settings page, offscreen, on the test process's own settings store: its
// rules without widgets, then the page's wiring, then the page in the main
// window.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>

#include "AppSettingsReset.h"
#include "ModalAnswerer.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "mainwindow/lmx3.h"
#include "pages/settings/SettingsPageRules.h"
#include "pages/settings/WidgetSettings.h"
#include "records/AppSettings.h"

// Registers SettingsControls with the meta-type system, so that addColumn<SettingsControls> and
// QFETCH can carry whole control sets as test data.
Q_DECLARE_METATYPE(SettingsControls)

namespace {

// These are the object names of the six check boxes, in the order that form() pairs with its texts
// and tips. tickAndUntick makes one data row per name, and saveThenRefresh clicks each one once.
const char *const kBoxes[] = {"detectHash", "detectWbTest",    "warnRescan",
                              "warnWbTest", "warnUpdateCheck", "warnLink"};

// Every setting different from its default.
SettingsControls allChanged()
{
    SettingsControls c;
    c.detectHash = c.detectWbTest = true;
    c.warnRescan = c.warnWbTest = c.warnCheck = c.warnLink = false;
    // Index 1 of the file-type combo and index 3 of the frequency combo are the last items ("Text"
    // and "Monthly"), so both indexes differ from the default of 0.
    c.fileType = 1;
    c.checkFrequency = 3;
    return c;
}

// What the page's controls show.
SettingsControls shown(WidgetSettings &page)
{
    SettingsControls c;
    // Each field is read from the control with that object name. The only mismatch is warnCheck,
    // which comes from the box named warnUpdateCheck.
    c.detectHash = child<QCheckBox>(page, "detectHash")->isChecked();
    c.detectWbTest = child<QCheckBox>(page, "detectWbTest")->isChecked();
    c.warnRescan = child<QCheckBox>(page, "warnRescan")->isChecked();
    c.warnWbTest = child<QCheckBox>(page, "warnWbTest")->isChecked();
    c.warnCheck = child<QCheckBox>(page, "warnUpdateCheck")->isChecked();
    c.warnLink = child<QCheckBox>(page, "warnLink")->isChecked();
    c.fileType = child<QComboBox>(page, "comboFileType")->currentIndex();
    c.checkFrequency = child<QComboBox>(page, "comboCheckFrequency")->currentIndex();
    return c;
}

// What the store holds under each key, read past the program's getters.
SettingsControls inStore()
{
    // Opens the store directly by organisation and application name. The defaults passed to
    // value() below match a default-constructed SettingsControls, so an untouched store compares
    // equal to SettingsControls().
    const QSettings s(QStringLiteral("Tovra"), QStringLiteral("LMX"));
    SettingsControls c;
    c.detectHash = s.value("detect/hash", false).toBool();
    c.detectWbTest = s.value("detect/wbtest", false).toBool();
    c.warnRescan = s.value("warn/rescan", true).toBool();
    c.warnWbTest = s.value("warn/wbtest", true).toBool();
    c.warnCheck = s.value("warn/check", true).toBool();
    c.warnLink = s.value("warn/link", true).toBool();
    c.fileType = s.value("report/type", 0).toInt();
    c.checkFrequency = s.value("appCheckFrequency", 0).toInt();
    return c;
}

QString status(WidgetSettings &page)
{
    // The status text takes four forms in these tests: empty after a refresh or reset, a single
    // space once edits are undone, "Changes not yet saved." while edits are pending, and "Changes
    // saved." after a successful Save.
    return child<QLabel>(page, "saveStatus")->text();
}

} // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    // Registers the compiled resource collection once, before any page is built.
    void initTestCase() { Q_INIT_RESOURCE(lumaris); }
    void init();

    void changeStatus_data();
    void changeStatus();
    void storedIndexesShown_data();
    void storedIndexesShown();

    void form();
    void refreshShowsTheStore_data();
    void refreshShowsTheStore();
    void tickAndUntick_data();
    void tickAndUntick();
    void useDefaults_data();
    void useDefaults();
    void saveThenRefresh();
    void saveThatTheStoreRefuses();
    void loadingFiresComboSignalsButEndsEmpty();
    void inTheMainWindow();
};

void TestSettingsPage::init()
{
    // Runs before every test function, so each starts from a reset store. Tests that compare
    // inStore() with SettingsControls() rely on this.
    ResetAppSettings();
}

// One field at a time differs from the snapshot; each must count.
void TestSettingsPage::changeStatus_data()
{
    QTest::addColumn<SettingsControls>("controls");
    QTest::addColumn<QString>("status");

    // The snapshot with no changes gives a single space rather than an empty string. That is the
    // rule's text for "nothing differs".
    const SettingsControls same;
    QTest::newRow("same") << same << " ";
    SettingsControls c;
    // The comma operator first resets c to the snapshot, then changes exactly one field, then adds
    // the row. Each row therefore differs from the snapshot in one field only.
    c = same, c.detectHash = true, QTest::newRow("detect hash") << c << "Changes not yet saved.";
    c = same, c.detectWbTest = true, QTest::newRow("detect test") << c << "Changes not yet saved.";
    c = same, c.warnRescan = false, QTest::newRow("warn rescan") << c << "Changes not yet saved.";
    c = same, c.warnWbTest = false, QTest::newRow("warn test") << c << "Changes not yet saved.";
    c = same, c.warnCheck = false, QTest::newRow("warn check") << c << "Changes not yet saved.";
    c = same, c.warnLink = false, QTest::newRow("warn link") << c << "Changes not yet saved.";
    c = same, c.fileType = 1, QTest::newRow("file type") << c << "Changes not yet saved.";
    c = same, c.checkFrequency = 2, QTest::newRow("frequency") << c << "Changes not yet saved.";
}

void TestSettingsPage::changeStatus()
{
    QFETCH(SettingsControls, controls);
    QFETCH(QString, status);
    // The snapshot is always a default SettingsControls, so each row's single changed field
    // decides the status.
    QCOMPARE(SettingsPageRules::changeStatus(SettingsControls(), controls), status);
}

// A stored index that names no item shows the first, which is what the main
// window makes of it too.
void TestSettingsPage::storedIndexesShown_data()
{
    QTest::addColumn<int>("storedType");
    QTest::addColumn<int>("storedFrequency");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("checkFrequency");

    QTest::newRow("last items") << 1 << 3 << 1 << 3;
    // The type combo has 2 items and the frequency combo has 4, so 2 and 4 are one past the end.
    // Like -1, they come back as index 0.
    QTest::newRow("one past the end") << 2 << 4 << 0 << 0;
    QTest::newRow("negative") << -1 << -1 << 0 << 0;
}

void TestSettingsPage::storedIndexesShown()
{
    QFETCH(int, storedType);
    QFETCH(int, storedFrequency);
    QFETCH(int, fileType);
    QFETCH(int, checkFrequency);

    // The raw indexes are written through the setters even when out of range.
    // SettingsPageRules::stored() must then map them to a valid item.
    AppSettings::setReportType(storedType);
    AppSettings::setAppCheckFrequency(storedFrequency);
    const SettingsControls c = SettingsPageRules::stored();
    QCOMPARE(c.fileType, fileType);
    QCOMPARE(c.checkFrequency, checkFrequency);
}

void TestSettingsPage::form()
{
    WidgetSettings page;
    page.show(); // builds the form
    QCOMPARE(page.objectName(), QStringLiteral("WidgetSettings"));
    QCOMPARE(child<QLabel>(page, "title")->text(), QStringLiteral("Settings"));
    QCOMPARE(child<QLabel>(page, "subtitle")->text(),
             QStringLiteral("Make changes to your Lumaris app settings."));

    const QStringList texts = {"Calculate firmware hash (USB and Media Clampwells only)",
                               "Perform write-block test",
                               "Rescanning for devices",
                               "Performing write-block test",
                               "Communicating with Tovra servers over internet",
                               "Opening links outside the LMX app"};
    const QStringList tips = {
        "Adds 45+ seconds to scan time per device. USB and Media Clampwells only. ",
        "Drives will be temporarily dismounted",
        "<html><head/><body><p>Drives may be temporarily dismounted during scans.</p></body></html>",
        "<html><head/><body><p>During the test, files will be written to the drive and the drive "
        "will be temporarily dismounted. Remaining test files will be removed "
        "afterwards.</p></body></html>",
        "<html><head/><body><p>Communicating with Tovra servers is necessary to check for "
        "firmware or app updates.</p></body></html>",
        "Some links will open outside of the LMX app. Web pages will open in your default "
        "browser. Email address links will open in your default email client."};
    // Each of the six boxes is checked against the same position in the texts and tips lists.
    for (int i = 0; i < 6; ++i) {
        auto *box = child<QCheckBox>(page, kBoxes[i]);
        QCOMPARE(box->text(), texts[i]);
        QCOMPARE(box->toolTip(), tips[i]);
    }

    // The popup of each combo must be a QListView, compared by class name.
    for (const char *name : {"comboFileType", "comboCheckFrequency"})
        QCOMPARE(child<QComboBox>(page, name)->view()->metaObject()->className(), "QListView");
    // Collects a combo's item texts in index order.
    auto items = [&](const char *name) {
        QStringList out;
        auto *combo = child<QComboBox>(page, name);
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    QCOMPARE(items("comboFileType"), QStringList({"HTML", "Text"}));
    QCOMPARE(items("comboCheckFrequency"), QStringList({"Never", "Daily", "Weekly", "Monthly"}));

    page.show();
    // isVisible() is only meaningful while the page itself is shown, hence the show() just above.
    QVERIFY(!child<QLabel>(page, "labelNextCheck")->isVisible());
    QCOMPARE(child<QPushButton>(page, "buttonSave")->text(), QStringLiteral("Save"));
    QCOMPARE(child<QPushButton>(page, "buttonDefaults")->text(), QStringLiteral("Use Defaults"));
    // No edit has been made yet, so the status is empty rather than a single space.
    QVERIFY(status(page).isEmpty());
}

void TestSettingsPage::refreshShowsTheStore_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<SettingsControls>("expected");

    // With nothing written, refresh shows the defaults. When every setting is saved first, it
    // shows allChanged().
    QTest::newRow("nothing stored: the defaults") << false << SettingsControls();
    QTest::newRow("every setting changed") << true << allChanged();
}

void TestSettingsPage::refreshShowsTheStore()
{
    QFETCH(bool, write);
    QFETCH(SettingsControls, expected);

    // The save goes through the rules before the page exists, so the page can only learn the
    // values from the store.
    if (write) SettingsPageRules::save(expected);
    WidgetSettings page;
    // refresh() loads the store into the controls and must leave the status empty.
    page.refresh();
    QCOMPARE(shown(page), expected);
    QVERIFY(status(page).isEmpty());
}

// A click that changes the controls, then one that puts them back.
void TestSettingsPage::tickAndUntick_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : kBoxes)
        QTest::newRow(name) << QString::fromLatin1(name);
    // The combos get their own rows because they change by index rather than by click.
    QTest::newRow("comboFileType") << "comboFileType";
    QTest::newRow("comboCheckFrequency") << "comboCheckFrequency";
}

void TestSettingsPage::tickAndUntick()
{
    QFETCH(QString, control);

    WidgetSettings page;
    page.refresh();
    const SettingsControls before = shown(page);
    // The control is found as a plain QWidget because the row may name a check box or a combo.
    QWidget *w = page.findChild<QWidget *>(control);
    QVERIFY(w);
    // Each click on a check box flips it, so two clicks restore it. A combo moves to index 1 and
    // then back to 0. Since the store was reset, 0 is the value shown before.
    auto change = [&](bool away) {
        if (auto *box = qobject_cast<QCheckBox *>(w))
            box->click();
        else
            static_cast<QComboBox *>(w)->setCurrentIndex(away ? 1 : 0);
    };
    change(true);
    QCOMPARE(status(page), QStringLiteral("Changes not yet saved."));
    QVERIFY(shown(page) != before);
    change(false);
    // Undoing the edit gives a single space, not empty, so "back to the loaded values" can be told
    // apart from a fresh load.
    QCOMPARE(status(page), QStringLiteral(" "));
    QCOMPARE(shown(page), before);
    QCOMPARE(inStore(), SettingsControls()); // nothing is written before Save
}

// Use Defaults sets check boxes silently; only combo changes reach the status.
void TestSettingsPage::useDefaults_data()
{
    QTest::addColumn<SettingsControls>("stored");
    QTest::addColumn<QString>("status");

    SettingsControls boxesOnly = allChanged();
    // Only the check boxes differ from the defaults. Both combos are already at 0.
    boxesOnly.fileType = boxesOnly.checkFrequency = 0;
    QTest::newRow("combos already at 0: status unchanged") << boxesOnly << "";
    QTest::newRow("all at defaults") << SettingsControls() << "";
    // Here the combos move from 1 and 3 back to 0, and those index changes are what set the
    // status.
    QTest::newRow("a combo moves") << allChanged() << "Changes not yet saved.";
}

void TestSettingsPage::useDefaults()
{
    QFETCH(SettingsControls, stored);
    QFETCH(QString, status);

    SettingsPageRules::save(stored);
    WidgetSettings page;
    page.refresh();
    child<QPushButton>(page, "buttonDefaults")->click();
    QCOMPARE(shown(page), SettingsControls());
    // The ::prefix is needed because the fetched QString named status hides the free function.
    QCOMPARE(::status(page), status);
    QCOMPARE(inStore(), stored); // not saved
}

void TestSettingsPage::saveThenRefresh()
{
    WidgetSettings page;
    page.refresh();
    // The user changes every control by hand.
    for (const char *name : kBoxes)
        child<QCheckBox>(page, name)->click();
    // Together with one click on each default box, these indexes give exactly allChanged().
    child<QComboBox>(page, "comboFileType")->setCurrentIndex(1);
    child<QComboBox>(page, "comboCheckFrequency")->setCurrentIndex(3);
    QCOMPARE(status(page), QStringLiteral("Changes not yet saved."));

    // Save must write every control to the store, leave the controls as they are, and report
    // success.
    child<QPushButton>(page, "buttonSave")->click();
    QCOMPARE(inStore(), allChanged());
    QCOMPARE(shown(page), allChanged());
    QCOMPARE(status(page), QStringLiteral("Changes saved."));

    // Refreshing after a save clears the status, while the controls keep the saved values.
    page.refresh();
    QVERIFY(status(page).isEmpty());
    QCOMPARE(shown(page), allChanged());
}

// A store that cannot be written (here a folder stands where its file goes,
// which stops root too) must not be reported as saved, and the user's changes
// stay in the controls.
void TestSettingsPage::saveThatTheStoreRefuses()
{
    // QSettings reports the path of the store's file for this organisation and application.
    const QString file = QSettings(QStringLiteral("Tovra"), QStringLiteral("LMX")).fileName();
    QFile::remove(file);
    // A directory created at the file's own path makes every write to the store fail.
    QVERIFY(QDir().mkpath(file));
    WidgetSettings page;
    page.refresh();
    child<QCheckBox>(page, "detectHash")->click();
    child<QComboBox>(page, "comboCheckFrequency")->setCurrentIndex(2);
    // The wanted values are captured before Save, so they can be compared with what the controls
    // keep afterwards.
    const SettingsControls wanted = shown(page);
    child<QPushButton>(page, "buttonSave")->click();
    // The status and controls are read into locals, and the folder is removed before the
    // QCOMPAREs. A failing QCOMPARE returns from the function, so this order keeps a leftover
    // folder from breaking later tests.
    const QString refused = status(page);
    const SettingsControls kept = shown(page);
    QVERIFY(QDir(file).removeRecursively());

    QCOMPARE(refused, QStringLiteral("Changes not yet saved."));
    QCOMPARE(kept, wanted);
    // The refused save wrote nothing, so the store still reads as the defaults.
    QCOMPARE(inStore(), SettingsControls());
    child<QPushButton>(page, "buttonSave")->click(); // the store works again
    QCOMPARE(status(page), QStringLiteral("Changes saved."));
    QCOMPARE(inStore(), wanted);
}

void TestSettingsPage::loadingFiresComboSignalsButEndsEmpty()
{
    WidgetSettings page;
    page.refresh();
    // Makes the page dirty first, so reset() has pending edits to drop.
    child<QCheckBox>(page, "warnLink")->click();
    QCOMPARE(status(page), QStringLiteral("Changes not yet saved."));

    // Changes the store behind the page's back, giving reset() new combo values to load.
    AppSettings::setReportType(1);
    AppSettings::setAppCheckFrequency(2);
    QSignalSpy typeChanged(child<QComboBox>(page, "comboFileType"),
                           SIGNAL(currentIndexChanged(int)));
    QSignalSpy frequencyChanged(child<QComboBox>(page, "comboCheckFrequency"),
                                SIGNAL(currentIndexChanged(int)));
    // Both combos move exactly once (0 to 1 and 0 to 2), yet the status ends empty. Index changes
    // during loading must not mark the page as changed.
    page.reset();
    QCOMPARE(typeChanged.count(), 1);
    QCOMPARE(frequencyChanged.count(), 1);
    QVERIFY(status(page).isEmpty());
    // warnLink defaults to ticked, and the click above unticked it. reset() ticks it again from
    // the store.
    QVERIFY(child<QCheckBox>(page, "warnLink")->isChecked()); // the edit is gone
}

// The main window reloads the page whenever it is selected: edits that were
// not saved are dropped, saved ones reach the rest of the program.
void TestSettingsPage::inTheMainWindow()
{
    AppSettings::setWarnings(false, true, true, true); // no question for the first scan
    SleepRecorder sleeps; // the first scan finds nothing and would pause
    ModalAnswerer answers;
    LMX3 w;
    // Selecting the tab makes the Settings page the stacked widget's current widget, which is how
    // the page is found.
    w.switchToTab(MainWindowRules::TabSettings);
    auto *page =
        qobject_cast<WidgetSettings *>(child<QStackedWidget>(w, "stackedWidget")->currentWidget());
    QVERIFY(page);
    // The page shows the rescan warning turned off by setWarnings above, so it was loaded from the
    // store when selected.
    QVERIFY(!child<QCheckBox>(*page, "warnRescan")->isChecked());

    child<QCheckBox>(*page, "detectHash")->click();
    w.switchToTab(MainWindowRules::TabLog);
    // Leaving the tab and selecting it again reloads the page, dropping the unsaved tick.
    w.switchToTab(MainWindowRules::TabSettings);
    QVERIFY(!child<QCheckBox>(*page, "detectHash")->isChecked());
    QVERIFY(status(*page).isEmpty());

    child<QCheckBox>(*page, "detectHash")->click();
    child<QPushButton>(*page, "buttonSave")->click();
    // The saved value is read back through AppSettings, the getter the rest of the program uses.
    QVERIFY(AppSettings::detectHash());
    // No modal box was raised during the whole run.
    QVERIFY(answers.boxes.isEmpty());
}

QTEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
