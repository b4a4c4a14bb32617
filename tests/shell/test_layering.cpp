// The application's folders as layers: common and device at the bottom, then
// records, scan, the pages and the main window, with main.cpp on top. A file
// includes its own folder's files and those of the layers below it, never
// one above, and a page never includes another page. Includes are written
// from Source/ ("records/ActivityLog.h"), so the folder of every include can
// be read off its text.
#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

// The layer of a folder under Source/, or -1 for a folder that is not one.
// common and device share the bottom but do not lean on each other.
int rank(const QString &layer)
{
    static const QMap<QString, int> ranks{{"common", 0}, {"device", 0}, {"records", 1},
                                          {"scan", 2},   {"pages", 3},  {"mainwindow", 4},
                                          {"main", 5}};
    return ranks.value(layer, -1);
}

// "pages/log/WidgetLog.h" -> "pages/log"; "records/ActivityLog.h" ->
// "records"; "main.cpp" -> "main".
QString unitOf(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() == 1) return parts.first() == QLatin1String("main.cpp") ? "main" : QString();
    if (parts.first() == QLatin1String("pages"))
        return parts.size() > 2 ? parts.mid(0, 2).join(QLatin1Char('/')) : QString();
    return parts.first();
}

QString layerOf(const QString &unit)
{
    return unit.section(QLatin1Char('/'), 0, 0);
}

// What is wrong with one file's includes of the application's own headers,
// one line each. `file` and the includes are paths under Source/; includes
// of other libraries (Qt, the device library's doors, the services' doors,
// generated forms) are not passed in.
QStringList violations(const QString &file, const QStringList &includes)
{
    QStringList out;
    const QString unit = unitOf(file);
    if (rank(layerOf(unit)) < 0) {
        out << file + ": not in a layer's folder";
        return out;
    }
    for (const QString &include : includes) {
        const QString target = unitOf(include);
        const QString line = file + " includes " + include;
        if (include.contains(QLatin1String("..")) || rank(layerOf(target)) < 0)
            out << line + ": not written from Source/";
        else if (target == unit)
            continue;
        else if (layerOf(target) == layerOf(unit))
            out << line + ": one page including another";
        else if (rank(layerOf(target)) > rank(layerOf(unit)))
            out << line + ": an include upwards";
        else if (rank(layerOf(target)) == rank(layerOf(unit)))
            out << line + ": common and device stand side by side";
    }
    return out;
}

// The application's own includes in a source file: those whose first folder
// is one of Source/'s, or that climb out with "..".
QStringList ownIncludes(const QString &text, const QStringList &folders)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    auto it = include.globalMatch(text);
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        if (path.contains(QLatin1String("..")) || folders.contains(path.section('/', 0, 0)))
            out << path;
    }
    return out;
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void theTreeKeepsTheLayers();
};

void TestLayering::rules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("includes");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("downwards, and its own folder")
        << "pages/log/WidgetLog.cpp"
        << QStringList{"pages/log/LogPageRules.h", "records/ActivityLog.h", "common/LazyPage.h",
                       "device/Device.h", "scan/WriteBlockTest.h"}
        << QStringList{};
    QTest::newRow("main at the top")
        << "main.cpp" << QStringList{"mainwindow/lmx3.h", "records/AppSettings.h"} << QStringList{};
    QTest::newRow("records upwards to scan")
        << "records/DeviceReport.cpp" << QStringList{"scan/WriteBlockTest.h"}
        << QStringList{"records/DeviceReport.cpp includes scan/WriteBlockTest.h: an include "
                       "upwards"};
    QTest::newRow("common upwards to a page")
        << "common/LazyPage.h" << QStringList{"pages/drive/WidgetDrive.h"}
        << QStringList{"common/LazyPage.h includes pages/drive/WidgetDrive.h: an include upwards"};
    QTest::newRow("a page to the main window")
        << "pages/product/WidgetProduct.cpp" << QStringList{"mainwindow/lmx3.h"}
        << QStringList{"pages/product/WidgetProduct.cpp includes mainwindow/lmx3.h: an include "
                       "upwards"};
    QTest::newRow("a page to another page")
        << "pages/firmware/WidgetFirmware.cpp" << QStringList{"pages/product/ProductPageTexts.h"}
        << QStringList{"pages/firmware/WidgetFirmware.cpp includes "
                       "pages/product/ProductPageTexts.h: one page including another"};
    QTest::newRow("common and device side by side")
        << "device/RecordTexts.cpp" << QStringList{"common/PageTexts.h"}
        << QStringList{"device/RecordTexts.cpp includes common/PageTexts.h: common and device "
                       "stand side by side"};
    QTest::newRow("climbing out") << "scan/ChildProcess.cpp"
                                  << QStringList{"../records/AppSettings.h"}
                                  << QStringList{"scan/ChildProcess.cpp includes "
                                                 "../records/AppSettings.h: not written from "
                                                 "Source/"};
    QTest::newRow("a file outside the layers")
        << "Stray.cpp" << QStringList{"records/ActivityLog.h"}
        << QStringList{"Stray.cpp: not in a layer's folder"};
    QTest::newRow("a page's file outside a page's folder")
        << "pages/PageHelpers.h" << QStringList{}
        << QStringList{"pages/PageHelpers.h: not in a layer's folder"};
}

void TestLayering::rules()
{
    QFETCH(QString, file);
    QFETCH(QStringList, includes);
    QFETCH(QStringList, expected);
    QCOMPARE(violations(file, includes), expected);
}

void TestLayering::theTreeKeepsTheLayers()
{
    const QDir source(QStringLiteral(LMX_SOURCE_DIR "/Source"));
    QStringList folders = source.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Their own libraries and the forms, not layers of this one.
    for (const char *other : {"services", "forms"})
        folders.removeAll(QString::fromLatin1(other));
    QVERIFY2(folders.contains("records") && folders.contains("pages"), qPrintable(source.path()));

    QStringList found;
    int files = 0;
    QDirIterator it(source.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = source.relativeFilePath(it.next());
        if (path.startsWith(QLatin1String("services/"))) continue;
        QFile file(it.filePath());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        found << violations(path, ownIncludes(QString::fromUtf8(file.readAll()), folders));
        ++files;
    }
    QVERIFY(files > 50);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_GUILESS_MAIN(TestLayering)
#include "test_layering.moc"
