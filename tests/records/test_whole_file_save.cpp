#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "records/WholeFileSave.h"

using namespace WholeFileSave;

// Saving a file whole or not at all: reports and log exports replace what the
// user picked only with a complete new file.
class TestWholeFileSave : public QObject {
    Q_OBJECT
private slots:
    void saveWholeFile_data();
    void saveWholeFile();
    void saveStoppedByFileSizeLimit_data();
    void saveStoppedByFileSizeLimit();
    void specialFilesAreNotReplaced();
    void linkedFileIsWrittenThrough();
};

// Where the file goes, and what is there before: the whole new file, or no
// change at all.
void TestWholeFileSave::saveWholeFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QByteArray>("before"); // empty: no file before
    QTest::addColumn<bool>("saved");

    QTest::newRow("new file") << "new.txt" << QByteArray() << true;
    QTest::newRow("longer old file replaced whole") << "old.txt" << QByteArray(4096, 'o') << true;
    QTest::newRow("folder that does not exist") << "missing/log.txt" << QByteArray() << false;
    QTest::newRow("folder that is a file") << "plain/log.txt" << QByteArray() << false;
}

void TestWholeFileSave::saveWholeFile()
{
    QFETCH(QString, relativePath);
    QFETCH(QByteArray, before);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("plain"), "a file, not a folder"));
    const QString path = dir.filePath(relativePath);
    if (!before.isEmpty()) QVERIFY(writeFile(path, before));

    const QByteArray bytes = "line one\nline two";
    QCOMPARE(::saveWholeFile(path, bytes), saved);
    QCOMPARE(readFile(path), saved ? bytes : before.isEmpty() ? "<no file>" : before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             before.isEmpty() && !saved ? 1 : 2); // nothing left behind
}

// A write that stops partway (a full disk) leaves the old file as it was and
// no temporary file beside it: whether the write itself comes back short or
// only the flush of the buffered bytes fails.
void TestWholeFileSave::saveStoppedByFileSizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("fails at the flush") << 4 * 1024;
    QTest::newRow("fails at the write") << 64 * 1024;
}

void TestWholeFileSave::saveStoppedByFileSizeLimit()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(writeFile(path, "the old log\n"));
    const QByteArray bytes(size, 'x');
    bool saved = true;
    {
        FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        saved = ::saveWholeFile(path, bytes);
    }
    QVERIFY(!saved);
    QCOMPARE(readFile(path), QByteArray("the old log\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});

    QVERIFY(::saveWholeFile(path, bytes)); // the same save with room to spare
    QCOMPARE(readFile(path), bytes);
}

// A save onto something that is not a regular file (a pipe here; a device
// node such as /dev/full or a disk for a user with the rights) must neither
// replace it with a file nor write into it.
void TestWholeFileSave::specialFilesAreNotReplaced()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!::saveWholeFile(fifo, "line one\n"));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pipe"});
}

// A link the user picked stays a link; the file it names gets the new bytes.
void TestWholeFileSave::linkedFileIsWrittenThrough()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("target.txt"), "old"));
    QVERIFY(QFile::link(dir.filePath("target.txt"), dir.filePath("link.txt")));
    QVERIFY(::saveWholeFile(dir.filePath("link.txt"), "new"));
    QVERIFY(QFileInfo(dir.filePath("link.txt")).isSymLink());
    QCOMPARE(readFile(dir.filePath("target.txt")), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestWholeFileSave)
#include "test_whole_file_save.moc"
