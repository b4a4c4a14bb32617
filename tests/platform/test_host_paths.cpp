// The seam's paths and helper programs, and the replaceable sleeper.
#include <QtTest>

#include "Host.h"

#include <cstdlib>

class TestHostPaths : public QObject {
    Q_OBJECT
private slots:
    void diskToolPath();
    void revealFileCommand_data();
    void revealFileCommand();
    void sleeper();
};

void TestHostPaths::diskToolPath()
{
    // With LMX_DISKUTIL unset, DiskToolPath falls back to diskutil inside the LMX_TOOLS_DIR
    // folder, and that built helper must be executable; setting the variable afterwards makes its
    // value the path exactly as given.
    qunsetenv("LMX_DISKUTIL");
    const QString built = QString::fromStdString(host::DiskToolPath());
    QCOMPARE(built, qEnvironmentVariable("LMX_TOOLS_DIR") + "/diskutil");
    QVERIFY(QFileInfo(built).isExecutable());
    qputenv("LMX_DISKUTIL", "/nowhere/diskutil");
    QCOMPARE(host::DiskToolPath(), std::string("/nowhere/diskutil"));
    // Unset again so that later tests see the default path.
    qunsetenv("LMX_DISKUTIL");
}

void TestHostPaths::revealFileCommand_data()
{
    // Each row pairs a path with the folder the reveal command must open: its parent directory,
    // "/" for a file at the root, and "." for a bare relative name.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("file") << "/home/x/New Device Report.html"
                          << "/home/x";
    QTest::newRow("top") << "/report.txt"
                         << "/";
    QTest::newRow("relative") << "report.txt"
                              << ".";
}

void TestHostPaths::revealFileCommand()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    const host::Command command = host::RevealFileCommand(path.toStdString());
    // The program is xdg-open, and its only argument is the containing folder, not the file
    // itself.
    QCOMPARE(command.program, std::string("xdg-open"));
    QCOMPARE(command.arguments, std::vector<std::string>({folder.toStdString()}));
}

void TestHostPaths::sleeper()
{
    std::vector<uint32_t> waits;
    // The replacement records each requested wait instead of sleeping, so SleepMs(1000) costs no
    // time. The lambda captures waits by reference, so it has to be removed before waits goes out
    // of scope.
    host::SetSleeper([&](uint32_t ms) { waits.push_back(ms); });
    host::SleepMs(1000);
    host::SleepMs(250);
    QCOMPARE(waits, std::vector<uint32_t>({1000, 250}));
    // Passing nullptr puts back the real sleep: at least 20 ms really pass, and waits still holds
    // two entries, so the recorder is no longer called.
    host::SetSleeper(nullptr);
    QElapsedTimer timer;
    timer.start();
    host::SleepMs(20);
    QVERIFY(timer.elapsed() >= 20);
    QCOMPARE(waits.size(), size_t(2));
}

QTEST_GUILESS_MAIN(TestHostPaths)

#include "test_host_paths.moc"
