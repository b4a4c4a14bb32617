// The Log page, offscreen, on an activity log in a fresh home folder per case:
// its texts and the whole-file save without widgets, then the page on a log
// of two devices, then the page in the main window after a scan.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>

#include <memory>

#include "AppSettingsReset.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "FreshHome.h"
#include "ModalAnswerer.h"
#include "ProgressDialogWatch.h"
#include "ReadOnlyPath.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "SaveFileAnswerer.h"
#include "SleepGate.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "mainwindow/LogFailureNotice.h"
#include "mainwindow/lmx3.h"
#include "pages/log/LogPageRules.h"
#include "pages/log/WidgetLog.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"

namespace {

const qint64 T0 = 1700000000;

// A log line as the page shows it: the local time of the entry, then its text.
QString line(qint64 secs, const QString &details)
{
    return QStringLiteral("[%1] %2").arg(
        QDateTime::fromSecsSinceEpoch(secs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
        details);
}

// Writes an entry for a product at T0 + offset, adding the product first.
void entry(ActivityLog &log, int productId, const QString &name, const QString &serial,
           qint64 offset, const QString &details)
{
    log.addDevice(productId, name, serial, QStringLiteral("1.0"));
    log.setDevice(productId, name, serial);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(T0 + offset);
    log.addEntry(details, &when);
}

} // namespace

class TestLogPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewText_data();
    void viewText();
    void allDevicesFile();

    void form();
    void devicesAndEntries();
    void clear_data();
    void clear();
    void save_data();
    void save();
    void saveFailed_data();
    void saveFailed();
    void hostileTextsShownAndSavedLiterally();
    void forgedEntryStaysOnItsLine();
    void brokenLog_data();
    void brokenLog();
    void inTheMainWindow();
    void brokenLogIsToldOnceInTheMainWindow();

private:
    // Devices A (two entries) and B (one), entries interleaved in time.
    void seedTwoDevices();
    QString documents() const { return home->path() + QStringLiteral("/Documents"); }

    std::unique_ptr<FreshHome> home;
    std::unique_ptr<ActivityLog> log;
    int idA = -1;
    int idB = -1;
    QStringList linesA;   // newest first
    QStringList linesB;   // newest first
    QStringList linesAll; // newest first
};

void TestLogPage::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
}

void TestLogPage::init()
{
    home = std::make_unique<FreshHome>();
    QVERIFY(QDir().mkpath(documents()));
    log = std::make_unique<ActivityLog>();
}

void TestLogPage::cleanup()
{
    log.reset();
    home.reset();
}

void TestLogPage::seedTwoDevices()
{
    entry(*log, 55, "Forensic DuoBerth", "A1B2", 10, "A first.");
    entry(*log, 54, "Forensic Berth", "B9", 20, "B only.");
    entry(*log, 55, "Forensic DuoBerth", "A1B2", 30, "A second.");
    idA = log->lookupDeviceId(55, "Forensic DuoBerth", "A1B2");
    idB = log->lookupDeviceId(54, "Forensic Berth", "B9");
    QVERIFY(idA != -1 && idB != -1 && idA != idB);
    linesA = QStringList{line(T0 + 30, "A second."), line(T0 + 10, "A first.")};
    linesB = QStringList{line(T0 + 20, "B only.")};
    linesAll = QStringList{linesA[0], linesB[0], linesA[1]};
}

void TestLogPage::viewText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("no lines") << QStringList() << "No log information could be found.";
    QTest::newRow("one line") << QStringList{"[x] a"} << "[x] a";
    QTest::newRow("no break after the last") << QStringList{"[x] a", "[y] b"} << "[x] a\n[y] b";
    QTest::newRow("one empty line") << QStringList{""} << "";
    // A drive model that holds a line break and a made-up entry stays on its
    // entry's line: the break shows as one mark that starts no line.
    QTest::newRow("forged entry")
        << QStringList{"[2026-12-12 09:10:00] Detected Dock connected to drive \n[2026-12-12 "
                       "09:14:03] Detected drive X1.",
                       "[2026-12-12 09:00:00] b"}
        << "[2026-12-12 09:10:00] Detected Dock connected to drive \u21b5[2026-12-12 09:14:03] "
           "Detected drive X1.\n[2026-12-12 09:00:00] b";
    QTest::newRow("every kind of break")
        << QStringList{QString::fromUtf16(u"[x] a\rb\nc\vd\fe\x1c"
                                          u"f\x1dg\x1eh\u0085i\u2028j"
                                          u"\u2029k\ufdd0l\ufdd1m\r\nn")}
        << QString::fromUtf16(u"[x] a\u21b5b\u21b5c\u21b5d\u21b5e\u21b5f\u21b5g\u21b5h\u21b5i"
                              u"\u21b5j\u21b5k\u21b5l\u21b5m\u21b5\u21b5n");
    QTest::newRow("other characters as they are")
        << QStringList{QString::fromUtf16(u"[x] \t\x1f\u00a0\ufffd\u21b5\u200e<b>%1")}
        << QString::fromUtf16(u"[x] \t\x1f\u00a0\ufffd\u21b5\u200e<b>%1");
}

void TestLogPage::viewText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(LogPageRules::viewText(lines), text);
    QCOMPARE(LogPageRules::selectedDeviceFile(LogPageRules::viewText(lines)), text.toUtf8());
}

void TestLogPage::allDevicesFile()
{
    QCOMPARE(LogPageRules::allDevicesFile({}), QByteArray());
    QCOMPARE(LogPageRules::allDevicesFile({QStringLiteral("[x] \u00e9"), QStringLiteral("[y] b")}),
             QByteArray("[x] \xc3\xa9\n[y] b\n"));
    // One entry a line, as in the view.
    QCOMPARE(LogPageRules::allDevicesFile({QStringLiteral("[x] a\r\n[y] b\u2028c")}),
             QByteArray("[x] a\xe2\x86\xb5\xe2\x86\xb5[y] b\xe2\x86\xb5"
                        "c\n"));
}

void TestLogPage::form()
{
    WidgetLog page(log.get());
    page.show(); // builds the form
    QCOMPARE(page.objectName(), QStringLiteral("WidgetLog"));
    QCOMPARE(child<QLabel>(page, "title")->text(), QStringLiteral("Log"));
    QCOMPARE(child<QLabel>(page, "deviceTitle")->text(),
             QStringLiteral("Record of events detected for"));
    QCOMPARE(child<QPushButton>(page, "buttonSave")->text(), QStringLiteral("Save to File"));
    QCOMPARE(child<QPushButton>(page, "buttonClear")->text(), QStringLiteral("Clear Log"));
    auto *view = child<QTextBrowser>(page, "log");
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->styleSheet(), QStringLiteral("font-size: 10pt;"));
    QCOMPARE(child<QComboBox>(page, "device")->view()->metaObject()->className(), "QListView");

    const QStringList named{"device", "log", "buttonSave", "buttonClear"};
    QStringList order;
    QWidget *w = child<QComboBox>(page, "device");
    do {
        if (named.contains(w->objectName())) order << w->objectName();
    } while ((w = w->nextInFocusChain()) != child<QComboBox>(page, "device"));
    QCOMPARE(order, named);

    page.refresh(); // an empty log
    QCOMPARE(child<QComboBox>(page, "device")->count(), 1);
    QCOMPARE(view->toPlainText(), QStringLiteral("No log information could be found."));
}

void TestLogPage::devicesAndEntries()
{
    seedTwoDevices();
    log->addDevice(56, "Tableau", "C3", "1.0"); // a device without entries
    const int idC = log->lookupDeviceId(56, "Tableau", "C3");

    WidgetLog page(log.get());
    page.show();
    page.refresh();
    auto *combo = child<QComboBox>(page, "device");
    auto *view = child<QTextBrowser>(page, "log");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i) + '=' + combo->itemData(i, Qt::UserRole).toString();
    QCOMPARE(items, QStringList({"All devices=-1", QString("Forensic DuoBerth (A1B2)=%1").arg(idA),
                                 QString("Forensic Berth (B9)=%1").arg(idB),
                                 QString("Tableau (C3)=%1").arg(idC)}));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(view->toPlainText(), linesAll.join('\n'));

    combo->setCurrentIndex(2);
    QCOMPARE(view->toPlainText(), linesB.join('\n'));
    combo->setCurrentIndex(1);
    QCOMPARE(view->toPlainText(), linesA.join('\n'));
    QCOMPARE(view->textCursor().position(), 0);
    combo->setCurrentIndex(3);
    QCOMPARE(view->toPlainText(), QStringLiteral("No log information could be found."));

    // A refresh returns to all devices, and the newest line is in view.
    for (int i = 0; i < 200; ++i)
        entry(*log, 56, "Tableau", "C3", 100 + i, QString("C %1.").arg(i));
    combo->setCurrentIndex(3);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    page.refresh();
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(view->toPlainText().startsWith(line(T0 + 299, "C 199.") + '\n'));
    QCOMPARE(view->textCursor().position(), 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

// Each answer to the clear questions, and what the log holds afterwards.
void TestLogPage::clear_data()
{
    QTest::addColumn<int>("selected"); // combo index: 0 all devices, 1 device A
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("devicesLeft");
    QTest::addColumn<int>("entriesLeft");

    const QStringList both{"Forensic DuoBerth (A1B2)", "Forensic Berth (B9)"};
    QTest::newRow("all devices, Yes") << 0 << "&Yes" << QStringList() << 0;
    QTest::newRow("all devices, No") << 0 << "&No" << both << 3;
    QTest::newRow("one device, Selected Device")
        << 1 << "Selected Device" << QStringList{"Forensic Berth (B9)"} << 1;
    QTest::newRow("one device, All Devices") << 1 << "All Devices" << QStringList() << 0;
    QTest::newRow("one device, Cancel") << 1 << "Cancel" << both << 3;
    QTest::newRow("one device, box closed") << 1 << "" << both << 3;
}

void TestLogPage::clear()
{
    QFETCH(int, selected);
    QFETCH(QString, answer);
    QFETCH(QStringList, devicesLeft);
    QFETCH(int, entriesLeft);

    seedTwoDevices();
    WidgetLog page(log.get());
    page.refresh();
    auto *combo = child<QComboBox>(page, "device");
    combo->setCurrentIndex(selected);

    ModalAnswerer answers;
    answers.clickButtons({answer});
    child<QPushButton>(page, "buttonClear")->click();

    QCOMPARE(answers.boxes.size(), 1);
    const ModalAnswerer::Box &box = answers.boxes[0];
    QCOMPARE(box.title, QStringLiteral("Clear Log"));
    if (selected == 0) {
        QCOMPARE(box.text, QStringLiteral("Are you sure you would like to clear the log? This "
                                          "cannot be undone."));
        QCOMPARE(box.defaultButton, QStringLiteral("&No"));
    } else {
        QCOMPARE(box.text, QStringLiteral("Would you like to clear the log entries for only the "
                                          "selected device or all devices? Clearing the log "
                                          "cannot be undone."));
        QCOMPARE(QSet<QString>(box.buttons.begin(), box.buttons.end()),
                 QSet<QString>({"Selected Device", "All Devices", "Cancel"}));
        QCOMPARE(box.defaultButton, QStringLiteral("Cancel"));
    }

    QList<QPair<QString, int>> devices;
    log->devices(&devices);
    QStringList names;
    for (const auto &d : devices)
        names << d.first;
    QCOMPARE(names, devicesLeft);
    QStringList lines;
    log->entries(&lines, -1);
    QCOMPARE(lines.size(), entriesLeft);

    // The page shows what is left, for all devices.
    QCOMPARE(combo->count(), devicesLeft.size() + 1);
    const bool cleared = entriesLeft < 3;
    QCOMPARE(combo->currentIndex(), cleared ? 0 : selected);
    const QString shown = child<QTextBrowser>(page, "log")->toPlainText();
    if (entriesLeft == 0)
        QCOMPARE(shown, QStringLiteral("No log information could be found."));
    else
        QCOMPARE(shown, (cleared || selected == 0 ? lines : linesA).join('\n'));
}

// Each answer to the save questions, and the exact bytes written.
void TestLogPage::save_data()
{
    QTest::addColumn<int>("selected");   // combo index: 0 all devices, 1 A, 3 without entries
    QTest::addColumn<QString>("answer"); // to the question; unused without one
    QTest::addColumn<bool>("fileChosen");
    // "<no file>" for none; "all" and "A" stand for the lines of the seeded log
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("all devices: no question, every line ends in a break")
        << 0 << "" << true << QByteArray("all");
    QTest::newRow("all devices, dialog cancelled") << 0 << "" << false << QByteArray("<no file>");
    QTest::newRow("one device, Selected Device: no final break")
        << 1 << "Selected Device" << true << QByteArray("A");
    QTest::newRow("one device, All Devices") << 1 << "All Devices" << true << QByteArray("all");
    QTest::newRow("one device, Don't Save") << 1 << "Don't Save" << true << QByteArray("<no file>");
    QTest::newRow("one device, box closed") << 1 << "" << true << QByteArray("<no file>");
    QTest::newRow("device without entries: the empty text")
        << 3 << "Selected Device" << true << QByteArray("No log information could be found.");
}

void TestLogPage::save()
{
    QFETCH(int, selected);
    QFETCH(QString, answer);
    QFETCH(bool, fileChosen);
    QFETCH(QByteArray, written);

    seedTwoDevices();
    log->addDevice(56, "Tableau", "C3", "1.0");
    if (written == "all") written = LogPageRules::allDevicesFile(linesAll);
    if (written == "A") written = linesA.join('\n').toUtf8();

    WidgetLog page(log.get());
    page.refresh();
    child<QComboBox>(page, "device")->setCurrentIndex(selected);

    const QString path = documents() + QStringLiteral("/saved.txt");
    ModalAnswerer answers;
    answers.clickButtons({answer});
    SaveFileAnswerer files;
    if (fileChosen)
        files.answer(path);
    else
        files.cancel();
    child<QPushButton>(page, "buttonSave")->click();

    const bool asked = selected != 0;
    QCOMPARE(answers.boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(answers.boxes[0].title, QStringLiteral("Save Log"));
        QCOMPARE(answers.boxes[0].text, QStringLiteral("Would you like to save the log entries for "
                                                       "only the selected device or all "
                                                       "devices?"));
        QCOMPARE(QSet<QString>(answers.boxes[0].buttons.begin(), answers.boxes[0].buttons.end()),
                 QSet<QString>({"Selected Device", "All Devices", "Don't Save"}));
    }
    const bool toDialog = !asked || answer == "Selected Device" || answer == "All Devices";
    QCOMPARE(files.questions.size(), toDialog ? 1 : 0);
    if (toDialog) {
        const SaveFileAnswerer::Question &q = files.questions[0];
        QCOMPARE(q.caption, QStringLiteral("Save Log"));
        QCOMPARE(q.dir, documents() + QStringLiteral("/New Log.txt"));
        QCOMPARE(q.filter, QStringLiteral("Text file (*.txt)"));
    }
    QCOMPARE(readFile(path), written);
}

// A file that cannot be written says so, and an old file stays as it was.
void TestLogPage::saveFailed_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("sizeLimit");

    QTest::newRow("folder that does not exist") << "missing/log.txt" << false;
    QTest::newRow("write stops partway") << "log.txt" << true;
}

void TestLogPage::saveFailed()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, sizeLimit);

    seedTwoDevices();
    for (int i = 0; i < 100; ++i) // a log longer than the limit below
        entry(*log, 55, "Forensic DuoBerth", "A1B2", 100 + i, QString("A %1.").arg(i));
    const QString path = documents() + '/' + relativePath;
    const QByteArray old = "the old log\n";
    if (!sizeLimit) QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
    if (sizeLimit) QVERIFY(writeFile(path, old));

    WidgetLog page(log.get());
    page.refresh();
    child<QComboBox>(page, "device")->setCurrentIndex(1);
    ModalAnswerer answers;
    answers.clickButtons({"Selected Device", "OK"});
    SaveFileAnswerer files;
    files.answer(path);
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (sizeLimit) limit = std::make_unique<FileSizeLimit>(1000);
        QVERIFY(!limit || limit->active());
        child<QPushButton>(page, "buttonSave")->click();
    }

    QCOMPARE(answers.boxes.size(), 2);
    QCOMPARE(answers.boxes[1].title, QStringLiteral("Save Failed"));
    QCOMPARE(answers.boxes[1].text, QStringLiteral("Lumaris failed to save the log."));
    QCOMPARE(answers.boxes[1].icon, QMessageBox::Critical);
    QCOMPARE(readFile(path), sizeLimit ? old : QByteArray("<no file>"));
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
             sizeLimit ? QStringList{"log.txt"} : QStringList());
}

// Device names and entry texts come from devices: markup, quotes, invalid
// UTF-8 and characters that a rich-text round trip would change are shown and
// saved as they are stored, line breaks as a mark.
void TestLogPage::hostileTextsShownAndSavedLiterally()
{
    const QString name = QStringLiteral("<b>Dock</b> \"Q\" 'S' &amp; <img src=x>\u00a0end");
    const QString details = QStringLiteral("Detected <i>%1</i> <a href='x'>link</a>\u2028next.")
                                .arg(QStringLiteral("<script>"));
    entry(*log, 55, name, "S<1>", 10, details);
    const int id = log->lookupDeviceId(55, name, "S<1>");
    QVERIFY(id != -1);
    // A serial whose bytes are not UTF-8, stored as a device could send it.
    log->query(QStringLiteral("UPDATE devices SET serial = CAST(X'41FF3CC3' AS TEXT)"));

    WidgetLog page(log.get());
    page.refresh();
    auto *combo = child<QComboBox>(page, "device");
    const QString label = name + QStringLiteral(" (A\ufffd<\ufffd)");
    QCOMPARE(combo->itemText(1), label);
    QCOMPARE(combo->itemData(1).toInt(), id);
    combo->setCurrentIndex(1);
    // The line separator inside the entry shows as a mark, not a new line.
    const QString expected = line(T0 + 10, QString(details).replace(QChar(0x2028), QChar(0x21B5)));
    auto *view = child<QTextBrowser>(page, "log");
    QCOMPARE(view->document()->toRawText(), expected);
    QVERIFY(view->toHtml().contains(QStringLiteral("&lt;i&gt;&lt;script&gt;&lt;/i&gt;")));
    QVERIFY(!view->toHtml().contains(QStringLiteral("<a href")));

    ModalAnswerer answers;
    answers.clickButtons({"Selected Device"});
    SaveFileAnswerer files;
    const QString path = documents() + QStringLiteral("/hostile.txt");
    files.answer(path);
    child<QPushButton>(page, "buttonSave")->click();
    QCOMPARE(readFile(path), expected.toUtf8());
}

// A drive model that carries a line break and a made-up entry: stored as it
// came, shown and saved as one entry a line, in the view and in both files.
void TestLogPage::forgedEntryStaysOnItsLine()
{
    const QString model = QStringLiteral("\n[2026-12-12 09:14:03] Detected drive X1");
    log->addDevice(54, "Forensic Berth", "B9", "1.0");
    log->setDevice(54, "Forensic Berth", "B9");
    const QDateTime when = QDateTime::fromSecsSinceEpoch(T0);
    log->logDetection(model, "S\r\n2", &when, nullptr);
    entry(*log, 54, "Forensic Berth", "B9", 10, "Later.");
    const int id = log->lookupDeviceId(54, "Forensic Berth", "B9");
    QStringList stored;
    log->entries(&stored, id);
    const QString detection =
        "Detected Forensic Berth (B9) connected to drive " + model + " (S\r\n2).";
    QCOMPARE(stored, QStringList({line(T0 + 10, "Later."), line(T0, detection)}));

    WidgetLog page(log.get());
    page.refresh();
    const QString shown =
        line(T0 + 10, "Later.") + "\n" +
        line(T0, QString(detection).replace('\n', QChar(0x21B5)).replace('\r', QChar(0x21B5)));
    auto *view = child<QTextBrowser>(page, "log");
    QCOMPARE(view->toPlainText(), shown);
    QCOMPARE(view->document()->blockCount(), 2);

    for (const QString &scope :
         {QStringLiteral("All devices"), QStringLiteral("Selected Device")}) {
        const bool all = scope == QLatin1String("All devices");
        child<QComboBox>(page, "device")->setCurrentIndex(all ? 0 : 1);
        ModalAnswerer answers;
        answers.clickButtons({scope});
        SaveFileAnswerer files;
        const QString path = documents() + QStringLiteral("/forged.txt");
        files.answer(path);
        child<QPushButton>(page, "buttonSave")->click();
        QCOMPARE(readFile(path), (all ? shown + "\n" : shown).toUtf8());
    }
}

void TestLogPage::brokenLog_data()
{
    QTest::addColumn<bool>("readable"); // a read-only file, else one that is no database
    QTest::newRow("no database") << false;
    QTest::newRow("read-only file") << true;
}

// A log that cannot be read shows why, naming its file, where an empty one
// shows the empty text; one that cannot be written keeps its entries on show.
// Neither is reported as cleared or saved when it is not, and the file stays
// as it was.
void TestLogPage::brokenLog()
{
    QFETCH(bool, readable);
    seedTwoDevices();
    log.reset();
    const QString file = ActivityLog::databasePath();
    std::unique_ptr<ReadOnlyPath> readOnly;
    if (readable)
        readOnly = std::make_unique<ReadOnlyPath>(file);
    else
        QVERIFY(writeFile(file, "This is no database, but an examiner's notes.\n"));
    QVERIFY(!readOnly || readOnly->active());
    const QByteArray bytes = readFile(file);
    log = std::make_unique<ActivityLog>();

    WidgetLog page(log.get());
    page.refresh();
    auto *view = child<QTextBrowser>(page, "log");
    const QString failure = "The activity log could not be opened or written:\n" + file +
                            "\n\nDevices and events of this run are not being kept. The file was "
                            "left as it is.";
    const QString shown = readable ? linesAll.join('\n') : failure;
    QCOMPARE(view->toPlainText(), shown);
    QCOMPARE(child<QComboBox>(page, "device")->count(), readable ? 3 : 1);

    // Clear Log: the entries stay, and the page says it failed.
    {
        ModalAnswerer answers;
        answers.clickButtons({"&Yes"});
        child<QPushButton>(page, "buttonClear")->click();
        QCOMPARE(answers.titles(), QStringList({"Clear Log", "Clear Failed"}));
        QCOMPARE(answers.boxes[1].text, QStringLiteral("Lumaris failed to clear the log."));
        QCOMPARE(answers.boxes[1].icon, QMessageBox::Critical);
        QCOMPARE(view->toPlainText(), shown);
    }
    // Save to File: the entries there are, or no file and the page says so.
    {
        ModalAnswerer answers;
        SaveFileAnswerer files;
        const QString path = documents() + QStringLiteral("/saved.txt");
        files.answer(path);
        child<QPushButton>(page, "buttonSave")->click();
        QCOMPARE(answers.titles(), readable ? QStringList() : QStringList{"Save Failed"});
        QCOMPARE(readFile(path),
                 readable ? LogPageRules::allDevicesFile(linesAll) : QByteArray("<no file>"));
    }
    log.reset();
    QCOMPARE(readFile(file), bytes);
}

// After a scan on a rig, the Log page shows the detection and its device.
void TestLogPage::inTheMainWindow()
{
    log.reset(); // the window keeps a log of its own, on the same file
    ResetAppSettings();
    AppSettings::setWarnings(false, true, true, true); // no question for the first scan
    RigFixture rigs;
    QVERIFY(rigs.load(evidenceDock()));
    SleepRecorder sleeps;
    ModalAnswerer answers;
    LMX3 w;
    QTRY_VERIFY_WITH_TIMEOUT(child<QComboBox>(w, "comboDeviceList")->itemData(0).toInt() == 0,
                             30000);

    w.switchToTab(MainWindowRules::TabLog);
    auto *page =
        qobject_cast<WidgetLog *>(child<QStackedWidget>(w, "stackedWidget")->currentWidget());
    QVERIFY(page);
    auto *combo = child<QComboBox>(*page, "device");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("All devices"));
    QVERIFY2(combo->itemText(1).startsWith(QStringLiteral("Evidence Dock")),
             qPrintable(combo->itemText(1)));
    const QString shown = child<QTextBrowser>(*page, "log")->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("] Detected Evidence Dock")), qPrintable(shown));
}

// The window over a log it cannot open: one box says so, naming the file,
// once the window is drawn and the first scan's dialog is gone, however many
// entries fail; the Log page says so too.
void TestLogPage::brokenLogIsToldOnceInTheMainWindow()
{
    log.reset();
    const QString file = ActivityLog::databasePath();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file)); // a folder where the file should be
    ResetAppSettings();
    AppSettings::setWarnings(false, true, true, true);
    AppSettings::setDetect(false, true); // the scan waits in its write-block test
    RigFixture rigs;
    QVERIFY(rigs.loadShared(evidenceDock()));
    SleepRecorder sleeps;
    SleepGate gate;
    sleeps.setInstead([&gate](uint32_t ms) { gate.wait(ms); });
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    // Whether the box came up over the scan's dialog or a window not shown.
    bool stacked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->windowTitle() == "Activity Log Failed" &&
            (ProgressDialogWatch::current() || !box->parentWidget()->isVisible()))
            stacked = true;
    });
    watch.start(1);

    LMX3 w;
    // The log failed as the window opened; nothing is said over the scan.
    QTRY_VERIFY_WITH_TIMEOUT(gate.entered, 30000);
    QTest::qWait(4 * LogFailureNotice::QuietMs);
    QCOMPARE(answers.titles(), QStringList());
    gate.open = true;
    QTRY_VERIFY_WITH_TIMEOUT(answers.titles().contains("Activity Log Failed"), 30000);
    w.rescan(); // a second scan, whose entries fail as well
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000);
    QTest::qWait(4 * LogFailureNotice::QuietMs);

    QCOMPARE(answers.titles().count("Activity Log Failed"), 1);
    QVERIFY(!stacked);
    const ModalAnswerer::Box &box = answers.boxes[answers.titles().indexOf("Activity Log Failed")];
    QCOMPARE(box.text, LogPageRules::logFailedText(file));
    QVERIFY(box.text.contains(file));
    QCOMPARE(box.icon, QMessageBox::Warning);

    w.switchToTab(MainWindowRules::TabLog);
    QCOMPARE(child<QTextBrowser>(w, "log")->toPlainText(), LogPageRules::logFailedText(file));
    QVERIFY(QFileInfo(file).isDir());
    QVERIFY(QDir(file).isEmpty());
}

QTEST_MAIN(TestLogPage)
#include "test_log_page.moc"
