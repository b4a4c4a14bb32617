// The activity log: 100,000 entries for ten products written through
// ActivityLog, each entry its own call as the program makes them, versus the
// sqlite3 tool inserting the same rows with the same durability (WAL,
// synchronous=FULL, each row its own statement), and the syncs each makes
// for them (SyncCount.h); for scale, the tool with all rows in one
// transaction.
#include "LogRows.h"
#include "Measure.h"
#include "Process.h"
#include "SyncCount.h"
#include "records/ActivityLog.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

// What one sync of a small write costs on this disk: the least a durable
// entry can cost.
double SyncSeconds(const std::string &folder)
{
    const std::string path = folder + "/sync-probe";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0;
    char block[4096] = {};
    const int rounds = 200;
    const double seconds = bench::Time([&] {
        for (int i = 0; i < rounds; ++i)
            if (pwrite(fd, block, sizeof block, 0) < 0 || fdatasync(fd) != 0) break;
    });
    close(fd);
    unlink(path.c_str());
    return seconds / rounds;
}

struct Run {
    double seconds = 0;
    long syncs = 0;
};

// The sqlite3 tool on a script, on a fresh database named `name`, its syncs
// counted (SyncCount.h, preloaded).
Run RunTool(const std::string &folder, const std::string &script, const std::string &name)
{
    const std::string count = folder + "/" + name + "syncs";
    bench::ProcessOptions options;
    options.input = script;
    options.environment = {"LD_PRELOAD=" LMX_BENCH_SYNC_COUNT, "LMX_BENCH_SYNC_OUT=" + count};
    const std::string tool = bench::FindProgram("sqlite3");
    const std::string database = folder + "/" + name + ".sqlite";
    Run run;
    run.seconds = bench::Time([&] {
        if (bench::Run({tool, database}, options).exitCode != 0) {
            std::fprintf(stderr, "the sqlite3 tool did not run (Debian package sqlite3)\n");
            std::exit(2);
        }
    });
    std::ifstream(count) >> run.syncs;
    return run;
}

// The entries written through ActivityLog, each its own call, in a fresh
// home; the syncs counted in this process.
Run RunLog(const std::string &home, int perProduct)
{
    setenv("HOME", home.c_str(), 1);
    const long syncsBefore = BenchSyncs();
    Run run;
    run.seconds = bench::Time([&] {
        ActivityLog log;
        for (int p = 0; p < bench::kLogProducts; ++p) {
            const bench::LogProduct product = bench::LogProductAt(p);
            log.addDevice(product.productId, QString::fromStdString(product.name),
                          QString::fromStdString(product.serial),
                          QString::fromStdString(product.firmware));
        }
        for (int p = 0; p < bench::kLogProducts; ++p) {
            const bench::LogProduct product = bench::LogProductAt(p);
            log.setDevice(product.productId, QString::fromStdString(product.name),
                          QString::fromStdString(product.serial));
            for (int k = 0; k < perProduct; ++k) {
                const QDateTime when = QDateTime::fromSecsSinceEpoch(bench::LogEntryTime(k));
                log.addEntry(QString::fromStdString(bench::LogEntryText(p, k)), &when);
            }
        }
    });
    run.syncs = BenchSyncs() - syncsBefore;
    return run;
}

} // namespace

int main()
{
    const std::string folder = bench::TempFolder("lmx-bench-log-write");
    const int entries = bench::LogEntries();
    const int perProduct = entries / bench::kLogProducts;
    const std::string bulkScript = folder + "/bulk.sql";
    const std::string durableScript = folder + "/durable.sql";
    if (!bench::WriteLogScript(bulkScript, entries, bench::LogScriptCommits::OneTransaction) ||
        !bench::WriteLogScript(durableScript, entries, bench::LogScriptCommits::EachRow))
        return 2;
    // The log and the tool take turns, each on a fresh file, and swap their
    // order every round: a disk that others load for a while, or that is
    // still writing back the last run, weighs on both, not on one of them.
    std::vector<double> logRounds, toolRounds, bulkRounds;
    long logSyncs = 0, toolSyncs = 0;
    for (int round = 0, rounds = bench::Rounds(3); round < rounds; ++round) {
        const std::string name = std::to_string(round);
        bulkRounds.push_back(RunTool(folder, bulkScript, "bulk-" + name).seconds);
        Run tool, log;
        if (round % 2 == 0) {
            tool = RunTool(folder, durableScript, "durable-" + name);
            log = RunLog(folder + "/home-" + name, perProduct);
        } else {
            log = RunLog(folder + "/home-" + name, perProduct);
            tool = RunTool(folder, durableScript, "durable-" + name);
        }
        toolRounds.push_back(tool.seconds);
        logRounds.push_back(log.seconds);
        toolSyncs = tool.syncs;
        logSyncs = log.syncs;
    }
    const double bulk = bench::Median(bulkRounds);
    const double durable = bench::Median(toolRounds);
    const double log = bench::Median(logRounds);
    std::fprintf(stderr,
                 "%d entries: ActivityLog %s (%.1f us an entry); sqlite3 tool, each row durable "
                 "%s (%.1f us a row), all rows in one transaction %s (%.1f us a row); one sync "
                 "of a 4 KiB write on this disk: %.1f us\n",
                 entries, bench::Ms(log).c_str(), log * 1e6 / entries, bench::Ms(durable).c_str(),
                 durable * 1e6 / entries, bench::Ms(bulk).c_str(), bulk * 1e6 / entries,
                 SyncSeconds(folder) * 1e6);
    std::fprintf(stderr, "syncs: ActivityLog %ld, sqlite3 tool each row durable %ld\n", logSyncs,
                 toolSyncs);
    const std::string stored = bench::AskSqliteTool(ActivityLog::databasePath().toStdString(),
                                                    "SELECT count(*) FROM activity");
    if (stored != std::to_string(perProduct * bench::kLogProducts)) {
        std::fprintf(stderr, "the log holds %s entries of %d\n", stored.c_str(),
                     perProduct * bench::kLogProducts);
        return 1;
    }
    bench::RemoveTree(folder);
    const int written = perProduct * bench::kLogProducts;
    // In WAL with synchronous=FULL every entry's commit syncs: fewer syncs
    // than entries means either the counter no longer sees SQLite's or some
    // entry was not on disk when its call returned. Neither is a figure.
    if (logSyncs < written) {
        std::fprintf(stderr, "%ld syncs counted for %d entries of the log\n", logSyncs, written);
        return 1;
    }
    // The goal's baseline keeps the same promise as the log: every row on
    // disk when its statement ends. A bulk load in one transaction promises
    // nothing per row; it is shown for scale.
    bench::Row("activity log: write " + std::to_string(written) +
                   " entries, ActivityLog vs sqlite3 tool, each row durable (WAL, "
                   "synchronous=FULL, one statement each)",
               bench::Ms(log), bench::Ms(durable), bench::Ratio(log, durable), "<= 1.2x");
    char perEntry[2][32];
    std::snprintf(perEntry[0], sizeof perEntry[0], "%.3f", double(logSyncs) / written);
    std::snprintf(perEntry[1], sizeof perEntry[1], "%.3f", double(toolSyncs) / written);
    bench::Row("  syncs per entry of the same writes (" + std::to_string(logSyncs) + " and " +
                   std::to_string(toolSyncs) + ")",
               perEntry[0], perEntry[1], bench::Ratio(double(logSyncs), double(toolSyncs)),
               "1 per entry");
    bench::Row("  (for scale) vs sqlite3 tool, all rows in one transaction", bench::Ms(log),
               bench::Ms(bulk), bench::Ratio(log, bulk), "none: for scale");
    return 0;
}
