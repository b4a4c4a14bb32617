// What the question for saving a device report proposes, per report type,
// and which format a chosen name is written in.
#include <QtTest>

#include "records/ReportSaveRules.h"

class TestReportSaveRules : public QObject {
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void format_data();
    void format();
};

// Each row gives a report type as an int, with the filter and the path the save question should
// propose.
void TestReportSaveRules::proposal_data()
{
    QTest::addColumn<int>("reportType");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");

    // Type 0 proposes HTML and type 1 plain text.
    QTest::newRow("HTML") << 0 << "HTML File (*.html)"
                          << "/home/e/Documents/New Device Report.html";
    QTest::newRow("text") << 1 << "Text File (*.txt)"
                          << "/home/e/Documents/New Device Report.txt";
    // Types the Settings page never writes.
    QTest::newRow("2 means HTML") << 2 << "HTML File (*.html)"
                                  << "/home/e/Documents/New Device Report.html";
    QTest::newRow("-1 means HTML") << -1 << "HTML File (*.html)"
                                   << "/home/e/Documents/New Device Report.html";
}

void TestReportSaveRules::proposal()
{
    QFETCH(int, reportType);
    QTEST(ReportSaveRules::selectedFilter(reportType), "filter");
    // The proposed path is the given folder, then "/New Device Report", then the extension of the
    // type's format.
    QTEST(ReportSaveRules::proposedPath(QStringLiteral("/home/e/Documents"), reportType), "path");
    // The list the filter is chosen from, the same for every type.
    QCOMPARE(ReportSaveRules::filters(), QStringLiteral("HTML File (*.html);;Text File (*.txt)"));
}

void TestReportSaveRules::format_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("text");

    // Only a final ".html" suffix in lower case selects HTML; ".HTML", ".htm" and names without an
    // extension are written as text.
    QTest::newRow("html") << "/tmp/r.html" << false;
    QTest::newRow("upper-case HTML") << "/tmp/r.HTML" << true;
    QTest::newRow("htm") << "/tmp/r.htm" << true;
    QTest::newRow("txt") << "/tmp/r.txt" << true;
    QTest::newRow("no extension") << "/tmp/r" << true;
    // Only the last suffix counts, so ".html.txt" is text and ".txt.html" is HTML.
    QTest::newRow("html, then txt") << "/tmp/r.html.txt" << true;
    QTest::newRow("txt, then html") << "/tmp/r.txt.html" << false;
    // The suffix is taken from the file's own name, not from a folder on its path.
    QTest::newRow("html folder") << "/tmp/r.html/report" << true;
}

void TestReportSaveRules::format()
{
    QFETCH(QString, fileName);
    QTEST(ReportSaveRules::savesAsText(fileName), "text");
}

QTEST_GUILESS_MAIN(TestReportSaveRules)
#include "test_report_save_rules.moc"
