// The update dialog, offscreen: what it shows of the release, and each course
// of a download through the download program in the program's folder (a
// folder of the test's own, where each case puts the program it needs): done,
// missing, failing, failing beside an old file, crashing, and the real
// program against the service double, with and without the file's digest.
#include <QtTest>

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

#include "ClippedTexts.h"
#include "FileBytes.h"
#include "ModalAnswerer.h"
#include "RevealRecorder.h"
#include "SaveFileAnswerer.h"
#include "ScriptProgram.h"
#include "ServiceDouble.h"
#include "WidgetLookup.h"
#include "common/ProgramFolder.h"
#include "common/QProgressIndicator.h"
#include "common/Version.h"
#include "mainwindow/AppStartup.h"
#include "pages/about/WindowUpdate.h"

namespace {

// The running build's index is 12 and the release's is 14. A fileSize of 1,500,000 bytes shows as
// "1.50 MB". The description and change log hold markup so that plainTextOnly can check it stays
// text.
app::AppUpdateInfo sampleInfo(const std::string &url = "http://127.0.0.1:9/Lumaris-3.1.0.0.dmg")
{
    app::AppUpdateInfo info;
    info.versionIndex = 12;
    app::ReleaseDetails &current = info.currentApp;
    current.available = true;
    current.fileName = "Lumaris-3.1.0.0.dmg";
    current.fileSize = 1500000;
    current.description = "Faster scans <b>and</b> fixes";
    current.versionString = "3.1.0.0";
    current.versionIndex = 14;
    current.url = url;
    current.changeLog = "<h1>3.1</h1>\n- Fixed & faster";
    app::ReleaseDetails &manual = info.currentUserManual;
    manual.available = true;
    manual.fileName = "Lumaris Manual.pdf";
    manual.url = "http://127.0.0.1:9/manual.pdf";
    return info;
}

// Waits until the download has its outcome and any box it raised is answered.
bool outcomeReached(WindowUpdate &dialog, QPushButton *button)
{
    // The outcome has come once the dialog is enabled again, the button has left "Downloading...",
    // and no modal box is still open. The wait gives up after 15 s.
    return QTest::qWaitFor(
        [&] {
            return dialog.isEnabled() && button->text() != QLatin1String("Downloading...") &&
                   !QApplication::activeModalWidget();
        },
        15000);
}

} // namespace

class TestWindowUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void showsTheRelease();
    void plainTextOnly();
    void textsReadableWhole_data();
    void textsReadableWhole();
    void manualButtonHiddenWithoutOne();
    void saveQuestion_data();
    void saveQuestion();
    void cancelledSaveChangesNothing();
    void download_data();
    void download();
    void failedButtonLeavesTheOtherUsable();
    void realProgramAgainstAServer_data();
    void realProgramAgainstAServer();
    void closingEndsARunningDownload();

private:
    QString programPath() const;

    QTemporaryDir m_program; // the program's folder
    QTemporaryDir m_stubs;   // files the stand-in programs write
    RevealRecorder m_reveals;
    QTemporaryDir m_folder; // where the user saves
    QString m_arguments;    // what the stand-in download program was given
};

void TestWindowUpdate::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
    QVERIFY(m_program.isValid() && m_stubs.isValid() && m_folder.isValid());
    ProgramFolder::setPath(m_program.path());
    m_arguments = m_stubs.filePath(QStringLiteral("arguments"));
}

void TestWindowUpdate::cleanupTestCase()
{
    ProgramFolder::setPath({});
}

// With no program left from the last case, "program missing" finds none. The arguments file and
// the user's saved files are also cleared, so each check sees only this case's runs.
void TestWindowUpdate::init()
{
    QFile::remove(programPath());
    m_reveals.clear();
    QFile::remove(m_arguments);
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files))
        QFile::remove(m_folder.filePath(name));
}

QString TestWindowUpdate::programPath() const
{
    return m_program.filePath(QStringLiteral("TovraDownloadManager"));
}

void TestWindowUpdate::showsTheRelease()
{
    WindowUpdate dialog(sampleInfo());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Update Available"));
    // Equal minimum and maximum sizes fix the dialog at 400 by 350.
    QCOMPARE(dialog.minimumSize(), QSize(400, 350));
    QCOMPARE(dialog.maximumSize(), QSize(400, 350));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(child<QLabel>(dialog, "title")->text(), QStringLiteral("Update Available"));
    QCOMPARE(child<QLabel>(dialog, "version")->text(),
             QStringLiteral("3.1.0.0 (Current is %1)").arg(QLatin1String(kAppVersion)));
    QCOMPARE(child<QLabel>(dialog, "size")->text(), QStringLiteral("1.50 MB"));
    QCOMPARE(child<QPushButton>(dialog, "download")->text(), QStringLiteral("Download App"));
    QCOMPARE(child<QPushButton>(dialog, "manual")->text(), QStringLiteral("Download User Manual"));
    QVERIFY(!child<QPushButton>(dialog, "manual")->isHidden());
    auto *changeLog = child<QTextEdit>(dialog, "changeLog");
    QVERIFY(changeLog->isReadOnly());
    QCOMPARE(changeLog->placeholderText(), QStringLiteral("No change log information available."));

    auto *indicator = dialog.findChild<QProgressIndicator *>();
    QVERIFY(indicator);
    QCOMPARE(indicator->parentWidget(), &dialog);
    QCOMPARE(indicator->animationDelay(), 60);
    QCOMPARE(indicator->color(), QColor(QStringLiteral("#00A0E2")));
    // The wheel is present from the start but turns only while a download runs.
    QVERIFY(!indicator->isAnimated());

    app::AppUpdateInfo longer = sampleInfo();
    longer.currentApp.description = std::string(101, 'x');
    // 101 characters are cut to the first 100, followed by "...".
    WindowUpdate cut(longer);
    QCOMPARE(child<QLabel>(cut, "description")->text(), QString(100, 'x') + "...");
}

// The service's texts never become markup.
void TestWindowUpdate::plainTextOnly()
{
    WindowUpdate dialog(sampleInfo());
    for (const char *name : {"version", "description", "size"})
        QCOMPARE(child<QLabel>(dialog, name)->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(dialog, "description")->text(),
             QStringLiteral("Faster scans <b>and</b> fixes"));
    auto *changeLog = child<QTextEdit>(dialog, "changeLog");
    QCOMPARE(changeLog->toPlainText(), QStringLiteral("<h1>3.1</h1>\n- Fixed & faster"));
    // The change log reads back with its tags as text, so they were shown as characters, not
    // applied as HTML.
    QVERIFY(!changeLog->toHtml().contains(QLatin1String("<h1>")));
}

void TestWindowUpdate::textsReadableWhole_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("one line") << "Lumaris 3.1.0.0 for macOS" << false;
    QTest::newRow("three lines")
        << "Faster scans, clearer firmware checks and an activity log that saves as it goes"
        << false;
    QTest::newRow("100 characters")
        << "Lumaris 3.1.0.0 brings faster scans, clearer firmware checks and an activity log "
           "that saves while x"
        << true;
    QTest::newRow("101 characters in one word") << QString(101, QLatin1Char('W')) << true;
    QTest::newRow("a line each") << QStringLiteral("line\n").repeated(20) << true;
}

// In the program's style and the dialog's fixed size, the description shows
// whole or scrolls to the rest, and takes no more room than it needs, so
// that the change log keeps lines of its own; every other text shows whole.
void TestWindowUpdate::textsReadableWhole()
{
    QFETCH(QString, description);
    QFETCH(bool, scrolls);
    // The program's style sheet changes fonts and margins, so room is measured as the user would
    // see it. It is cleared again at the end of the test.
    qApp->setStyleSheet(AppStartup::styleSheet());
    app::AppUpdateInfo info = sampleInfo();
    info.currentApp.description = description.toStdString();
    info.currentApp.changeLog =
        QStringLiteral("- A change that takes a line of its own.\n").repeated(30).toStdString();
    {
        WindowUpdate dialog(info);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(400, 350));
        // clippedTexts lists each text cut short; the message names them if any are.
        QVERIFY2(clippedTexts(dialog).isEmpty(), qPrintable(clippedTexts(dialog).join('\n')));

        auto *box = dialog.findChild<QScrollArea *>(QStringLiteral("scrollDescription"));
        QVERIFY(box);
        auto *label = child<QLabel>(dialog, "description");
        QCOMPARE(box->verticalScrollBar()->isVisible() || box->horizontalScrollBar()->isVisible(),
                 scrolls);
        // A description that fits takes exactly the label's height and no more.
        if (!scrolls) QCOMPARE(box->height(), label->height());
        const int line = label->fontMetrics().lineSpacing();
        QVERIFY(box->viewport()->height() >= line);
        auto *changeLog = child<QTextEdit>(dialog, "changeLog");
        // The description keeps at least one visible line and the change log at least two, however
        // long either text is.
        QVERIFY(changeLog->viewport()->height() >= 2 * line);
    }
    qApp->setStyleSheet(QString());
}

void TestWindowUpdate::manualButtonHiddenWithoutOne()
{
    app::AppUpdateInfo info = sampleInfo();
    // With no manual URL, the manual button is hidden.
    info.currentUserManual.url.clear();
    WindowUpdate dialog(info);
    QVERIFY(child<QPushButton>(dialog, "manual")->isHidden());
}

void TestWindowUpdate::saveQuestion_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("filter");

    QTest::newRow("installer") << false << "Lumaris-3.1.0.0.dmg"
                               << "Save Installer"
                               << "Lumaris-3.1.0.0.dmg"
                               << "*.dmg";
    QTest::newRow("manual") << true << "Lumaris Manual.pdf"
                            << "Save User Manual"
                            << "Lumaris Manual.pdf"
                            << "*.pdf";
    QTest::newRow("no suffix") << false << "LumarisSetup"
                               << "Save Installer"
                               << "LumarisSetup"
                               << "*LumarisSetup";
    // A name from the service never picks the folder.
    QTest::newRow("climbs out") << false << "../../../.profile"
                                << "Save Installer"
                                << ".profile"
                                << "*.profile";
    QTest::newRow("absolute") << true << "/usr/local/bin/tool"
                              << "Save User Manual"
                              << "tool"
                              << "*tool";
}

// The save question is cancelled, so only what it asked is checked, not what a download would do.
void TestWindowUpdate::saveQuestion()
{
    QFETCH(bool, manual);
    QFETCH(QString, fileName);
    app::AppUpdateInfo info = sampleInfo();
    (manual ? info.currentUserManual : info.currentApp).fileName = fileName.toStdString();
    WindowUpdate dialog(info);
    SaveFileAnswerer saves;
    saves.cancel();
    QTest::mouseClick(child<QPushButton>(dialog, manual ? "manual" : "download"), Qt::LeftButton);

    QCOMPARE(saves.questions.size(), 1);
    const SaveFileAnswerer::Question &question = saves.questions.at(0);
    QTEST(question.caption, "caption");
    QFETCH(QString, suggested);
    // The suggestion is the Downloads folder plus the base name alone. So "../../../.profile"
    // becomes Downloads/.profile, and an absolute path keeps only "tool".
    QCOMPARE(question.dir,
             QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + "/" + suggested);
    // The filter is "*." plus the suffix, or "*" plus the whole name when there is no suffix, as
    // in "*LumarisSetup".
    QTEST(question.filter, "filter");
}

void TestWindowUpdate::cancelledSaveChangesNothing()
{
    WriteScriptProgram(programPath(), "touch '" + m_arguments.toUtf8() + "'");
    WindowUpdate dialog(sampleInfo());
    SaveFileAnswerer saves;
    saves.cancel();
    dialog.downloadApp();
    auto *download = child<QPushButton>(dialog, "download");
    QCOMPARE(download->text(), QStringLiteral("Download App"));
    QVERIFY(download->isEnabled());
    QVERIFY(dialog.isEnabled());
    // The wait gives a program that had been started time to write the file before its absence is
    // checked.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(m_arguments));
}

void TestWindowUpdate::download_data()
{
    QTest::addColumn<QByteArray>("program"); // the body of the stand-in; empty: none there
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("done");

    QTest::newRow("done") << QByteArray("printf new > \"$2\"") << false << true;
    QTest::newRow("done replacing an old file")
        << QByteArray("printf new > \"$2\"") << true << true;
    QTest::newRow("program missing") << QByteArray() << false << false;
    QTest::newRow("fails") << QByteArray("echo 'no route' >&2; exit 3") << false << false;
    // The old file the user chose to replace is no download of this release.
    QTest::newRow("fails beside an old file") << QByteArray("exit 3") << true << false;
    // A zero exit with no file written still counts as failed.
    QTest::newRow("exit 0 without a file") << QByteArray("exit 0") << false << false;
    // A crash ends as failed, once, whatever it left behind.
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << false << false;
    QTest::newRow("crashes after writing")
        << QByteArray("printf new > \"$2\"; kill -SEGV $$") << true << false;
}

void TestWindowUpdate::download()
{
    QFETCH(QByteArray, program);
    QFETCH(bool, oldFile);
    QFETCH(bool, done);
    if (!program.isEmpty())
        WriteScriptProgram(programPath(),
                           "printf '%s\\n' \"$@\" > '" + m_arguments.toUtf8() + "'\n" + program);
    const QString target = m_folder.filePath(QStringLiteral("Lumaris 3.1.dmg"));
    if (oldFile) QVERIFY(writeFile(target, "old"));

    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    SaveFileAnswerer saves;
    saves.answer(target);
    WindowUpdate dialog(sampleInfo());
    auto *download = child<QPushButton>(dialog, "download");
    auto *manual = child<QPushButton>(dialog, "manual");
    auto *indicator = dialog.findChild<QProgressIndicator *>();
    QTest::mouseClick(download, Qt::LeftButton);

    // Under way: the whole dialog waits, the wheel turns.
    QCOMPARE(download->text(), QStringLiteral("Downloading..."));
    QVERIFY(!dialog.isEnabled());
    QVERIFY(indicator->isAnimated());

    // The wheel stops and the download button stays disabled whatever the outcome, while the
    // manual button is usable again.
    QVERIFY(outcomeReached(dialog, download));
    QVERIFY(!indicator->isAnimated());
    QVERIFY(!download->isEnabled());
    QVERIFY(manual->isEnabled());
    if (!program.isEmpty())
        QCOMPARE(QString::fromUtf8(readFile(m_arguments)),
                 QStringLiteral("http://127.0.0.1:9/Lumaris-3.1.0.0.dmg\n") + target + "\n");

    if (done) {
        QCOMPARE(download->text(), QStringLiteral("App Downloaded"));
        QCOMPARE(answers.boxes.size(), 0);
        QCOMPARE(readFile(target), QByteArray("new"));
        // The file manager opens the file's folder.
        QTRY_COMPARE(m_reveals.calls(), m_folder.path() + "\n");
    } else {
        QCOMPARE(download->text(), QStringLiteral("Download Failed"));
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes[0].title, QStringLiteral("Download Failed"));
        QCOMPARE(answers.boxes[0].text,
                 QStringLiteral("Lumaris failed to download the file. Try again later."));
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
        // The wait gives a late reveal or a late change of the label time to show up before they
        // are ruled out.
        QTest::qWait(100);
        QCOMPARE(m_reveals.calls(), QString());
        QCOMPARE(download->text(), QStringLiteral("Download Failed"));
        if (oldFile && program.contains("exit")) QCOMPARE(readFile(target), QByteArray("old"));
    }
}

void TestWindowUpdate::failedButtonLeavesTheOtherUsable()
{
    WriteScriptProgram(programPath(),
                       "case \"$1\" in *manual.pdf) printf m > \"$2\";; *) exit 1;; esac");
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    SaveFileAnswerer saves;
    // The save answers go in click order: app.dmg for the installer, then manual.pdf for the
    // manual.
    saves.answer(m_folder.filePath(QStringLiteral("app.dmg")));
    saves.answer(m_folder.filePath(QStringLiteral("manual.pdf")));
    WindowUpdate dialog(sampleInfo());
    auto *download = child<QPushButton>(dialog, "download");
    auto *manual = child<QPushButton>(dialog, "manual");

    QTest::mouseClick(download, Qt::LeftButton);
    QVERIFY(outcomeReached(dialog, download));
    QCOMPARE(download->text(), QStringLiteral("Download Failed"));
    QVERIFY(!download->isEnabled());

    QTest::mouseClick(manual, Qt::LeftButton);
    QVERIFY(outcomeReached(dialog, manual));
    QCOMPARE(manual->text(), QStringLiteral("Manual Downloaded"));
    QVERIFY(!manual->isEnabled());
    // The manual's success leaves the installer's failed label and the single failure box
    // unchanged.
    QCOMPARE(download->text(), QStringLiteral("Download Failed"));
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(readFile(m_folder.filePath(QStringLiteral("manual.pdf"))), QByteArray("m"));
}

void TestWindowUpdate::realProgramAgainstAServer_data()
{
    QTest::addColumn<QString>("md5"); // the service's fileMd5Hash
    QTest::addColumn<bool>("done");

    QByteArray installer;
    // 100,000 bytes cycling through 0 to 250: one fixed content that the data rows and the test
    // body both rebuild.
    for (int i = 0; i < 100000; ++i)
        installer += char(i % 251);
    const QString digest =
        QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex().toUpper();
    QTest::newRow("no digest") << "" << true;
    // The digest is matched after surrounding white space is trimmed and without regard to case.
    QTest::newRow("its digest") << " " + digest.toLower() + "\n" << true;
    QTest::newRow("its digest in capitals") << digest << true;
    // The file is not the one the service described: it never takes the
    // place of the file the user had.
    QTest::newRow("another digest")
        << QString(digest).replace(0, 1, digest.at(0) == '0' ? "1" : "0") << false;
    // A string of 16 hex characters is too short for an MD5 digest, so the download fails.
    QTest::newRow("not a digest") << "d41d8cd98f00b204" << false;
}

void TestWindowUpdate::realProgramAgainstAServer()
{
    QFETCH(QString, md5);
    QFETCH(bool, done);
    // The real download program is linked under the name the dialog runs. The macro gives its
    // build path.
    QVERIFY(QFile::link(QStringLiteral(LMX_DOWNLOAD_MANAGER), programPath()));
    QByteArray installer;
    for (int i = 0; i < 100000; ++i)
        installer += char(i % 251);
    ServiceDouble server;
    // The server answers any request with HTTP 200 and the installer's bytes.
    server.setAnswer(ServiceDouble::http(installer, 200, "OK", "application/octet-stream"));
    const QString target = m_folder.filePath(QStringLiteral("Lumaris-3.1.0.0.dmg"));
    // The user's file is there before the download, so a failure must leave it as it was.
    QVERIFY(writeFile(target, "the user's own"));
    SaveFileAnswerer saves;
    saves.answer(target);
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);

    app::AppUpdateInfo info =
        sampleInfo(server.url("/downloads/Lumaris-3.1.0.0.dmg").toStdString());
    info.currentApp.fileMd5Hash = md5.toStdString();
    WindowUpdate dialog(info);
    auto *download = child<QPushButton>(dialog, "download");
    QTest::mouseClick(download, Qt::LeftButton);
    QVERIFY(outcomeReached(dialog, download));
    // Hidden files are listed too, so no temporary or partial file is left beside the target,
    // whatever the outcome.
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Lumaris-3.1.0.0.dmg"});
    if (done) {
        QCOMPARE(download->text(), QStringLiteral("App Downloaded"));
        QCOMPARE(answers.boxes.size(), 0);
        QCOMPARE(readFile(target), installer);
        QVERIFY(server.requests().at(0).startsWith("GET /downloads/Lumaris-3.1.0.0.dmg "));
    } else {
        QCOMPARE(download->text(), QStringLiteral("Download Failed"));
        QCOMPARE(answers.titles(), QStringList{"Download Failed"});
        QCOMPARE(readFile(target), QByteArray("the user's own"));
        QTest::qWait(100);
        QCOMPARE(m_reveals.calls(), QString());
    }
}

// Closing the dialog mid-download stops the program politely, and no outcome
// reaches the dialog on its way out.
void TestWindowUpdate::closingEndsARunningDownload()
{
    const QString stopped = m_stubs.filePath(QStringLiteral("stopped"));
    const QString ready = m_stubs.filePath(QStringLiteral("ready"));
    // It says when it listens for the request to stop: a request before that
    // would end it without its own last words.
    WriteScriptProgram(programPath(), "sleep 30 &\nchild=$!\ntrap \"kill $child; touch '" +
                                          stopped.toUtf8() + "'; exit 1\" TERM\ntouch '" +
                                          ready.toUtf8() + "'\nwait");
    // Removed so that a ready file from an earlier run cannot be mistaken for this one.
    QFile::remove(ready);
    ModalAnswerer answers;
    SaveFileAnswerer saves;
    saves.answer(m_folder.filePath(QStringLiteral("a.dmg")));
    QElapsedTimer timer;
    {
        WindowUpdate dialog(sampleInfo());
        dialog.downloadApp();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready), 10000);
        // The timer starts just before the dialog is destroyed at the end of the block.
        timer.start();
    }
    // Destruction took less than 10 s, far short of the 30 s sleep, so the dialog did not wait for
    // the program to finish on its own.
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(QFile::exists(stopped));
    // Events queued by the ending program are delivered now, and none of them may raise a box.
    QCoreApplication::processEvents();
    QCOMPARE(answers.boxes.size(), 0);
}

QTEST_MAIN(TestWindowUpdate)
#include "test_window_update.moc"
