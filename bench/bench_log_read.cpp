// The activity log read back as the Log page reads it: the device list, then
// the entries of each device in turn (as choosing each device in its list
// shows them), versus the sqlite3 tool printing the answers to the same
// queries, all in one run of the tool. Second row: every entry at once (the
// page's "All devices"), versus the tool printing that one query.
#include "LogRows.h"
#include "Measure.h"
#include "Process.h"
#include "records/ActivityLog.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The queries ActivityLog::devices and ActivityLog::entries run
// (Source/records/ActivityLog.cpp: ListDevices, ListEntries, EntryFilter,
// EntryOrder): change them together, or the baseline does other work.
const char *const kDeviceQuery = "SELECT `name`, `serial`, `rowid` FROM `devices`;";
const char *const kEntryQuery =
    "SELECT datetime( `timestamp`, 'unixepoch', 'localtime' ) AS `time`, details FROM "
    "`activity` ";
const char *const kEntryOrder = "ORDER BY `timestamp` DESC;";

} // namespace

int main()
{
    const std::string folder = bench::TempFolder("lmx-bench-log-read");
    setenv("HOME", (folder + "/home").c_str(), 1);
    const int entries = bench::LogEntries();
    const int expected = entries / bench::kLogProducts * bench::kLogProducts;
    const std::string script = folder + "/rows.sql";
    const std::string database = ActivityLog::databasePath().toStdString();
    QDir().mkpath(QFileInfo(ActivityLog::databasePath()).absolutePath());
    if (!bench::WriteLogScript(script, entries, bench::LogScriptCommits::OneTransaction) ||
        !bench::RunSqliteTool(database, script))
        return 2;

    // The tool's queries: the device list, then each device's entries.
    const std::string perDevice = folder + "/per-device.sql";
    {
        std::ofstream out(perDevice);
        out << kDeviceQuery << "\n";
        for (int id = 1; id <= bench::kLogProducts; ++id)
            out << kEntryQuery << "WHERE `device_id` = " << id << " " << kEntryOrder << "\n";
    }
    const std::string tool = bench::FindProgram("sqlite3");
    ActivityLog log;

    int lines = 0;
    const bench::Medians each = bench::Interleaved(
        bench::Rounds(21),
        [&] {
            QList<QPair<QString, int>> devices;
            log.devices(&devices);
            lines = 0;
            for (const QPair<QString, int> &device : devices) {
                QStringList out;
                log.entries(&out, device.second);
                lines += out.size();
            }
        },
        [&] {
            if (!bench::RunSqliteTool(database, perDevice)) std::exit(2);
        });
    if (lines != expected) {
        std::fprintf(stderr, "ActivityLog listed %d entries device by device\n", lines);
        return 1;
    }

    const bench::Medians all = bench::Interleaved(
        bench::Rounds(21),
        [&] {
            QStringList out;
            log.entries(&out, -1);
            lines = out.size();
        },
        [&] {
            if (bench::Run({tool, database, std::string(kEntryQuery) + kEntryOrder}).exitCode != 0)
                std::exit(2);
        });
    if (lines != expected) {
        std::fprintf(stderr, "ActivityLog listed %d entries at once\n", lines);
        return 1;
    }
    std::fprintf(stderr,
                 "%d entries of %d devices: device by device ActivityLog %s, sqlite3 tool %s; "
                 "at once ActivityLog %s, sqlite3 tool %s\n",
                 lines, bench::kLogProducts, bench::Ms(each.subject).c_str(),
                 bench::Ms(each.baseline).c_str(), bench::Ms(all.subject).c_str(),
                 bench::Ms(all.baseline).c_str());
    bench::RemoveTree(folder);
    bench::Row("activity log: read " + std::to_string(lines) +
                   " entries back as the Log page does, the device list then each device's "
                   "entries, ActivityLog vs sqlite3 tool printing them",
               bench::Ms(each.subject), bench::Ms(each.baseline),
               bench::Ratio(each.subject, each.baseline), "<= 1.3x");
    bench::Row("  the same entries all at once (the page's \"All devices\")",
               bench::Ms(all.subject), bench::Ms(all.baseline),
               bench::Ratio(all.subject, all.baseline), "<= 1.3x");
    return 0;
}
