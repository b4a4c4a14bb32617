// The build folders of scripts/test and scripts/run-demo (scripts/setup.sh's
// lmx_build): a folder someone configured by hand before, with another
// generator or build type, is built as it stands, and one whose programs go
// in a folder per configuration is left alone for one beside it. Each case
// runs lmx_build on a one-target project in a folder of its own.
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "FileBytes.h"

namespace {

// The value of a CMake cache entry; empty when it has none.
QString cacheEntry(const QString &folder, const QString &name)
{
    const QStringList lines = QString::fromUtf8(readFile(folder + "/CMakeCache.txt")).split('\n');
    for (const QString &line : lines)
        if (line.startsWith(name + ':')) return line.section('=', 1);
    return {};
}

struct Run {
    int exitCode = -1;
    QString built; // the folder lmx_build says it built
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run out;
    if (!process.waitForFinished(120000)) return out;
    out.output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit) out.exitCode = process.exitCode();
    out.built = out.output.trimmed().section('\n', -1);
    return out;
}

} // namespace

class TestBuildFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void existingFolders_data();
    void existingFolders();
};

void TestBuildFolders::initTestCase()
{
    for (const char *tool : {"cmake", "ninja", "make"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 "scripts/setup.sh installs cmake, ninja-build and make");
}

void TestBuildFolders::existingFolders_data()
{
    QTest::addColumn<QStringList>("byHand"); // cmake's arguments before, or none
    QTest::addColumn<QString>("folder");     // lmx_build's folder and options
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("built");     // the folder built
    QTest::addColumn<QString>("generator"); // its generator and build type after
    QTest::addColumn<QString>("buildType");

    const QStringList none;
    QTest::newRow("new") << none << "build" << none << "build"
                         << "Ninja"
                         << "";
    QTest::newRow("plain cmake") << QStringList{"-G", "Unix Makefiles"} << "build" << none
                                 << "build"
                                 << "Unix Makefiles"
                                 << "";
    QTest::newRow("another build type")
        << QStringList{"-G", "Unix Makefiles", "-DCMAKE_BUILD_TYPE=Release"} << "build" << none
        << "build"
        << "Unix Makefiles"
        << "Release";
    QTest::newRow("sanitizer folder")
        << QStringList{"-G", "Unix Makefiles", "-DCMAKE_BUILD_TYPE=Release"} << "build-asan"
        << QStringList{"-DCMAKE_BUILD_TYPE=Debug"} << "build-asan"
        << "Unix Makefiles"
        << "Debug";
    QTest::newRow("many configurations")
        << QStringList{"-G", "Ninja Multi-Config"} << "build" << none << "build-ninja"
        << "Ninja"
        << "";
}

void TestBuildFolders::existingFolders()
{
    QFETCH(QStringList, byHand);
    QFETCH(QString, folder);
    QFETCH(QStringList, options);
    QFETCH(QString, built);
    QFETCH(QString, generator);
    QFETCH(QString, buildType);

    QTemporaryDir root;
    QVERIFY(writeFile(root.filePath("CMakeLists.txt"),
                      "cmake_minimum_required(VERSION 3.16)\n"
                      "project(OneTarget NONE)\n"
                      "add_custom_target(made ALL COMMAND ${CMAKE_COMMAND} -E touch made)\n"));
    const QString byHandFolder = root.filePath(folder);
    if (!byHand.isEmpty()) {
        const Run configured =
            run("cmake", QStringList{"-S", root.path(), "-B", byHandFolder} + byHand);
        QVERIFY2(configured.exitCode == 0, qPrintable(configured.output));
    }
    const QString byHandGenerator = cacheEntry(byHandFolder, "CMAKE_GENERATOR");

    // As the scripts run it: any failed command ends the run.
    const QString script = QStringLiteral("set -euo pipefail; . \"$0\"; LMX_ROOT=$1; LMX_JOBS=2; "
                                          "shift; lmx_build \"$@\"; echo \"$LMX_BUILT\"");
    const Run lmxBuild =
        run("bash", QStringList{"-c", script, LMX_SETUP_SCRIPT, root.path(), folder} + options);
    QVERIFY2(lmxBuild.exitCode == 0, qPrintable(lmxBuild.output));
    QCOMPARE(lmxBuild.built, root.filePath(built));
    QVERIFY(QFileInfo::exists(root.filePath(built + "/made")));
    QCOMPARE(cacheEntry(root.filePath(built), "CMAKE_GENERATOR"), generator);
    QCOMPARE(cacheEntry(root.filePath(built), "CMAKE_BUILD_TYPE"), buildType);
    // What was configured by hand keeps its generator.
    if (!byHand.isEmpty()) QCOMPARE(cacheEntry(byHandFolder, "CMAKE_GENERATOR"), byHandGenerator);
}

QTEST_GUILESS_MAIN(TestBuildFolders)

#include "test_build_folders.moc"
