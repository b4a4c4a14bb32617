// The activity log: every entry of 100,000 read back through ActivityLog (the
// lines the Log page lists), versus the sqlite3 tool printing the same query.
#include "records/ActivityLog.h"
#include "LogRows.h"
#include "Measure.h"
#include "Process.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

int main()
{
    const std::string folder = bench::TempFolder("lmx-bench-log-read");
    setenv("HOME", (folder + "/home").c_str(), 1);
    const int entries = bench::LogEntries();
    const std::string script = folder + "/rows.sql";
    const std::string database = ActivityLog::databasePath().toStdString();
    QDir().mkpath(QFileInfo(ActivityLog::databasePath()).absolutePath());
    if (!bench::WriteLogScript(script, entries, bench::LogScriptCommits::OneTransaction) || !bench::RunSqliteTool(database, script))
        return 2;

    const std::string tool = bench::FindProgram("sqlite3");
    const std::string query =
        "SELECT datetime( `timestamp`, 'unixepoch', 'localtime' ) AS `time`, details FROM "
        "`activity` ORDER BY `timestamp` DESC";
    ActivityLog log;
    int lines = 0;
    const bench::Medians m = bench::Interleaved(
        bench::Rounds(21),
        [&] {
            QStringList out;
            log.entries(&out, -1);
            lines = out.size();
        },
        [&] {
            if (bench::Run({tool, database, query}).exitCode != 0) std::exit(2);
        });
    if (lines != entries / bench::kLogProducts * bench::kLogProducts) {
        std::fprintf(stderr, "ActivityLog listed %d entries\n", lines);
        return 1;
    }
    std::fprintf(stderr, "%d entries: ActivityLog %s, sqlite3 tool %s\n", lines,
                 bench::Ms(m.subject).c_str(), bench::Ms(m.baseline).c_str());
    bench::RemoveTree(folder);
    bench::Row("activity log: read " + std::to_string(lines) +
                   " entries back, ActivityLog vs sqlite3 tool printing them",
               bench::Ms(m.subject), bench::Ms(m.baseline), bench::Ratio(m.subject, m.baseline),
               "<= 1.3x");
    return 0;
}
