// The Log page's refresh on 100,000 entries of ten products (its device list,
// then every entry shown, newest first, with the cursor at the start), versus
// the sum of the sqlite3 tool printing the same lines from the same file and a
// bare QTextBrowser showing the same text at once. Both windows are shown, and
// each timed call ends once the pending events (layout, paint) are handled.
#include "LogRows.h"
#include "Measure.h"
#include "Process.h"
#include "pages/log/WidgetLog.h"
#include "records/ActivityLog.h"

#include <QApplication>
#include <QDir>
#include <QTextBrowser>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The page's log view and the bare browser get the same size and type.
const QSize kViewSize(740, 280);

void showAndSettle(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string folder = bench::TempFolder("lmx-bench-log-page");
    setenv("HOME", (folder + "/home").c_str(), 1);
    QApplication app(argc, argv);

    const int entries = bench::LogEntries();
    const std::string script = folder + "/rows.sql";
    const std::string database = ActivityLog::databasePath().toStdString();
    QDir().mkpath(QFileInfo(ActivityLog::databasePath()).absolutePath());
    if (!bench::WriteLogScript(script, entries, bench::LogScriptCommits::OneTransaction) ||
        !bench::RunSqliteTool(database, script))
        return 2;

    ActivityLog log;
    WidgetLog page(&log);
    // The page builds its form when it is first shown.
    showAndSettle(page);
    auto *view = page.findChild<QTextBrowser *>(QStringLiteral("log"));
    if (!view) {
        std::fprintf(stderr, "the shown Log page has no QTextBrowser \"log\"\n");
        return 1;
    }
    view->setFixedSize(kViewSize);
    QCoreApplication::processEvents();

    // The same text the page shows, made once; the bare browser shows it as is.
    page.refresh();
    const QString text = view->toPlainText();
    const int lines = text.count(QLatin1Char('\n')) + 1;
    if (lines != entries / bench::kLogProducts * bench::kLogProducts) {
        std::fprintf(stderr, "the Log page showed %d lines\n", lines);
        return 1;
    }
    QTextBrowser bare;
    bare.setStyleSheet(QStringLiteral("font-size: 10pt;"));
    bare.setFixedSize(kViewSize);
    showAndSettle(bare);

    const std::string tool = bench::FindProgram("sqlite3");
    const std::string query =
        "SELECT '[' || datetime( `timestamp`, 'unixepoch', 'localtime' ) || '] ' || details "
        "FROM `activity` ORDER BY `timestamp` DESC";
    auto refreshPage = [&] {
        page.refresh();
        QCoreApplication::processEvents();
    };
    auto runTool = [&] {
        if (bench::Run({tool, database, query}).exitCode != 0) std::exit(2);
    };
    auto showBare = [&] {
        bare.setPlainText(text);
        QCoreApplication::processEvents();
    };

    // Each in turn, round after round, so that all three see the same machine.
    refreshPage();
    runTool();
    showBare();
    std::vector<double> pageTimes, toolTimes, bareTimes;
    for (int round = bench::Rounds(11); round > 0; --round) {
        pageTimes.push_back(bench::Time(refreshPage));
        toolTimes.push_back(bench::Time(runTool));
        bareTimes.push_back(bench::Time(showBare));
    }
    const double pageTime = bench::Median(pageTimes);
    const double toolTime = bench::Median(toolTimes);
    const double bareTime = bench::Median(bareTimes);
    const double baseline = toolTime + bareTime;
    std::fprintf(stderr, "%d lines: Log page %s; sqlite3 tool %s + bare QTextBrowser %s = %s\n",
                 lines, bench::Ms(pageTime).c_str(), bench::Ms(toolTime).c_str(),
                 bench::Ms(bareTime).c_str(), bench::Ms(baseline).c_str());
    bench::RemoveTree(folder);
    bench::Row("Log page: refresh on " + std::to_string(lines) +
                   " entries vs sqlite3 tool printing them + bare QTextBrowser showing them",
               bench::Ms(pageTime), bench::Ms(baseline), bench::Ratio(pageTime, baseline),
               "<= 1.5x");
    return 0;
}
