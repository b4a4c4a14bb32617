// The activity log: 100,000 entries for ten products written through
// ActivityLog, each entry its own call as the program makes them, versus the
// sqlite3 tool inserting the same rows with the same durability, each row its
// own statement (and, for scale, all of them in one transaction).
#include "records/ActivityLog.h"
#include "LogRows.h"
#include "Measure.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// The sqlite3 tool's time for a script, median of three fresh databases.
double ToolSeconds(const std::string &folder, const std::string &script, const char *name)
{
    std::vector<double> rounds;
    for (int round = 0; round < 3; ++round) {
        const std::string database = folder + "/" + name + std::to_string(round) + ".sqlite";
        rounds.push_back(bench::Time([&] {
            if (!bench::RunSqliteTool(database, script)) std::exit(2);
        }));
    }
    return bench::Median(rounds);
}

} // namespace

int main()
{
    const std::string folder = bench::TempFolder("lmx-bench-log-write");
    setenv("HOME", (folder + "/home").c_str(), 1);
    const int entries = bench::LogEntries();
    const int perProduct = entries / bench::kLogProducts;
    const std::string bulkScript = folder + "/bulk.sql";
    const std::string durableScript = folder + "/durable.sql";
    if (!bench::WriteLogScript(bulkScript, entries, bench::LogScriptCommits::OneTransaction) ||
        !bench::WriteLogScript(durableScript, entries, bench::LogScriptCommits::EachRow))
        return 2;
    const double bulk = ToolSeconds(folder, bulkScript, "bulk-");
    const double durable = ToolSeconds(folder, durableScript, "durable-");

    const double log = bench::Time([&] {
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

    std::fprintf(stderr,
                 "%d entries: ActivityLog %s (%.1f us an entry); sqlite3 tool, each row durable "
                 "%s (%.1f us a row), all rows in one transaction %s (%.1f us a row); one sync "
                 "of a 4 KiB write on this disk: %.1f us\n",
                 entries, bench::Ms(log).c_str(), log * 1e6 / entries, bench::Ms(durable).c_str(),
                 durable * 1e6 / entries, bench::Ms(bulk).c_str(), bulk * 1e6 / entries,
                 SyncSeconds(folder) * 1e6);
    const std::string stored = bench::AskSqliteTool(ActivityLog::databasePath().toStdString(),
                                                    "SELECT count(*) FROM activity");
    if (stored != std::to_string(perProduct * bench::kLogProducts)) {
        std::fprintf(stderr, "the log holds %s entries of %d\n", stored.c_str(),
                     perProduct * bench::kLogProducts);
        return 1;
    }
    bench::RemoveTree(folder);
    // The goal's baseline keeps the same promise as the log: every row on
    // disk when its statement ends. A bulk load in one transaction promises
    // nothing per row; it is shown for scale.
    bench::Row("activity log: write " + std::to_string(entries) +
                   " entries, ActivityLog vs sqlite3 tool, each row durable",
               bench::Ms(log), bench::Ms(durable), bench::Ratio(log, durable),
               "<= 3x, each entry durable");
    bench::Row("  (for scale) vs sqlite3 tool, all rows in one transaction", bench::Ms(log),
               bench::Ms(bulk), bench::Ratio(log, bulk), "none");
    return 0;
}
