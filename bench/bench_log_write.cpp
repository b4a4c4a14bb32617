// The activity log: 100,000 entries for ten products written through
// ActivityLog, each entry its own call as the program makes them, versus the
// sqlite3 tool inserting the same rows from a script in one transaction.
#include "ActivityLog.h"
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

} // namespace

int main()
{
    const std::string folder = bench::TempFolder("lmx-bench-log-write");
    setenv("HOME", (folder + "/home").c_str(), 1);
    const int entries = bench::LogEntries();
    const int perProduct = entries / bench::kLogProducts;
    const std::string script = folder + "/rows.sql";
    if (!bench::WriteLogScript(script, entries)) return 2;

    std::vector<double> tool;
    for (int round = 0; round < 3; ++round) {
        const std::string database = folder + "/tool-" + std::to_string(round) + ".sqlite";
        tool.push_back(bench::Time([&] {
            if (!bench::RunSqliteTool(database, script)) std::exit(2);
        }));
    }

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

    const double baseline = bench::Median(tool);
    std::fprintf(stderr,
                 "%d entries: ActivityLog %s (%.1f us an entry), sqlite3 tool %s (%.1f us a row); "
                 "one sync of a 4 KiB write on this disk: %.1f us\n",
                 entries, bench::Ms(log).c_str(), log * 1e6 / entries, bench::Ms(baseline).c_str(),
                 baseline * 1e6 / entries, SyncSeconds(folder) * 1e6);
    const std::string stored = bench::AskSqliteTool(ActivityLog::databasePath().toStdString(),
                                                    "SELECT count(*) FROM activity");
    if (stored != std::to_string(perProduct * bench::kLogProducts)) {
        std::fprintf(stderr, "the log holds %s entries of %d\n", stored.c_str(),
                     perProduct * bench::kLogProducts);
        return 1;
    }
    bench::RemoveTree(folder);
    bench::Row("activity log: write " + std::to_string(entries) +
                   " entries, ActivityLog vs sqlite3 tool in one transaction",
               bench::Ms(log), bench::Ms(baseline), bench::Ratio(log, baseline),
               "<= 3x, each entry durable");
    return 0;
}
