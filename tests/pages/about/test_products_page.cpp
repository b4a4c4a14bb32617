// The supported-products page: made at build time beside the program, from
// the built-in catalog, with every product name escaped.
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "FileBytes.h"

namespace {

// The page's list items, in order.
QStringList items(const QByteArray &page)
{
    // The pattern's "." does not cross line breaks, so each capture runs from the first <li> to
    // the last </li> on one line. The page under test puts each item on a line of its own.
    QStringList found;
    const QString text = QString::fromUtf8(page);
    QRegularExpressionMatchIterator it = QRegularExpression("<li>(.*)</li>").globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// Gives the generator's exit code, or -1 if it runs past 30 s or ends abnormally. Its error output
// is forwarded to the test's own, so its messages show in the test log.
int runGenerator(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The arguments are the output page first, then the catalog, as the callers below pass them.
    process.start(QStringLiteral(LMX_PRODUCTS_PAGE_TOOL), arguments);
    if (!process.waitForFinished(30000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Wraps the device fragments in an XML declaration and a catalog root. If the file cannot be
// written, qFatal stops the whole run, since nothing after it can be checked without the catalog.
QString writeCatalog(const QTemporaryDir &folder, const QByteArray &devices)
{
    const QString path = folder.filePath(QStringLiteral("catalog.xml"));
    if (!writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>" + devices +
                             "</catalog>\n"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestProductsPage : public QObject {
    Q_OBJECT
private slots:
    void builtBesideTheProgram();
    void namesEscapedAndChosen();
    void brokenCatalogWritesNothing();
};

// Where the About page looks: one level above the program's folder, in
// Resources; the products Lumaris handles, by display name, in catalog order.
void TestProductsPage::builtBesideTheProgram()
{
    // The macros are fixed when the test is built, so this reads the page the build put beside the
    // program, not one the test writes.
    const QString page = QStringLiteral(LMX_PROGRAM_DIR "/../Resources/SupportedProducts.html");
    QVERIFY2(QFileInfo(page).isFile(), qPrintable(page));
    QCOMPARE(items(readFile(page)),
             QStringList({"Tovra Berth Dock 3", "Tovra Berth Dock 5", "Tovra Berth Dock 6",
                          "Tovra Berth Dock 7", "Tovra Berth Dock 8", "Tovra Berth Bay 2",
                          "Tovra Berth Bay 3", "Tovra Berth Dock 9", "Tovra Forensic Berth 4",
                          "Tovra Forensic DuoBerth", "Media Clampwell", "Tovra Berth Dock 10",
                          "USB Clampwell"}));
}

void TestProductsPage::namesEscapedAndChosen()
{
    QTemporaryDir folder;
    // Traced: device 1 has both display and displayEsata, and its display is listed. Device 2 has
    // only displayEsata, which is used. Device 3 has neither, so the first line of its names is
    // used: "First", cut at the CR LF. Its appLmx "True" counts as true. Device 4 has appLmx false
    // and is left out, display and all.
    const QString catalog = writeCatalog(
        folder,
        "<device><productId>1</productId><names>A</names>"
        "<display>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Dock&quot; 'x'</display>"
        "<displayEsata>unused</displayEsata><appLmx>true</appLmx></device>"
        "<device><productId>2</productId><names>B</names><displayEsata>Esata &lt;b&gt;</displayEsata>"
        "<appLmx>true</appLmx></device>"
        "<device><productId>3</productId><names>First\r\nSecond</names><appLmx>True</appLmx></device>"
        "<device><productId>4</productId><names>Other</names><display>Not ours</display>"
        "<appLmx>false</appLmx></device>");
    const QString output = folder.filePath(QStringLiteral("page.html"));
    QCOMPARE(runGenerator({output, catalog}), 0);

    const QByteArray page = readFile(output);
    // The XML entities are read back into characters and then escaped again for HTML, so the
    // apostrophes come out as &#39;.
    QCOMPARE(
        items(page),
        QStringList({"&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Dock&quot; &#39;x&#39;",
                     "Esata &lt;b&gt;", "First"}));
    QVERIFY(!page.contains("<script>"));
    QVERIFY(!page.contains("Not ours"));
}

void TestProductsPage::brokenCatalogWritesNothing()
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("page.html"));
    // The second device lacks its names: the catalog does not load.
    const QString catalog = writeCatalog(folder, "<device><productId>1</productId><names>A</names>"
                                                 "<appLmx>true</appLmx></device>"
                                                 "<device><productId>2</productId></device>");
    // Exit status 1 for a catalog that does not load, and again for a catalog path that does not
    // exist.
    QCOMPARE(runGenerator({output, catalog}), 1);
    QCOMPARE(runGenerator({output, folder.filePath(QStringLiteral("missing.xml"))}), 1);
    // After both failed runs, the folder holds only the catalog: neither run left a page, complete
    // or partial, under any name.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"catalog.xml"});
}

QTEST_GUILESS_MAIN(TestProductsPage)
#include "test_products_page.moc"
