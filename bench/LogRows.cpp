/*
 * Makes the rows of the activity-log benchmarks and drives the sqlite3 command-line tool.
 * Products, entry texts and entry times all come from indices alone, so the log and the tool get
 * identical rows. WriteLogScript writes those rows as one SQL script, RunSqliteTool feeds a script
 * to the tool as its standard input, and AskSqliteTool captures the tool's answer to a single
 * statement.
 */
#include "LogRows.h"

#include "Measure.h"
#include "Process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

namespace {

std::string SqliteTool()
{
    // Looked up once per process. An empty path ends the benchmark with exit code 2, so callers
    // never get an empty program path.
    static const std::string path = FindProgram("sqlite3");
    if (path.empty()) {
        std::fprintf(stderr, "the sqlite3 tool is missing (Debian package sqlite3)\n");
        std::exit(2);
    }
    return path;
}

} // namespace

int LogEntries()
{
    const char *text = std::getenv("LMX_BENCH_LOG_ENTRIES");
    // atoi gives 0 for text that is not a number, so that case falls back, and so does a negative
    // value.
    const int entries = text ? std::atoi(text) : 0;
    return entries > 0 ? entries : Smoke() ? 100 : 100000;
}

LogProduct LogProductAt(int product)
{
    char serial[32];
    // The serial is built from 1000 + product, as LogEntryText builds it: product 3 gives
    // FB4-0001003.
    std::snprintf(serial, sizeof serial, "FB4-%07d", 1000 + product);
    return {54, "Forensic Berth", serial, "4.0.1"};
}

std::string LogEntryText(int product, int k)
{
    char text[160];
    std::snprintf(
        text, sizeof text,
        "Detected Forensic Berth (FB4-%07d) connected to drive Keswick KS1000 (KS1-%06d).",
        1000 + product, k);
    return text;
}

int64_t LogEntryTime(int k)
{
    // Entries with the same k share a timestamp across products; the activity key (timestamp,
    // device_id) still differs because each product has its own device_id.
    return 1700000000 + k;
}

bool WriteLogScript(const std::string &path, int entries, LogScriptCommits commits)
{
    std::ofstream out(path, std::ios::trunc);
    out << "CREATE TABLE IF NOT EXISTS `devices` (      `product_id` INTEGER NOT NULL,      `name` "
           "TEXT NOT NULL ,      `serial` TEXT NOT NULL ,      `firmware` TEXT,      PRIMARY KEY "
           "(`product_id`, `serial`));\n"
           "CREATE TABLE IF NOT EXISTS `activity` (      `timestamp` INTEGER NOT NULL ,      "
           "`device_id` INTEGER NOT NULL,      `details` TEXT,      FOREIGN KEY (`device_id`)  "
           "REFERENCES `devices`(rowid),      PRIMARY KEY (`timestamp`, `device_id`));\n";
    if (commits == LogScriptCommits::OneTransaction)
        out << "BEGIN;\n";
    else // the log's own journal settings: each row on disk when its statement ends
        out << "PRAGMA journal_mode=WAL;\nPRAGMA synchronous=FULL;\n";
    for (int p = 0; p < kLogProducts; ++p) {
        const LogProduct product = LogProductAt(p);
        out << "INSERT INTO `devices` VALUES(" << product.productId << ", '" << product.name
            << "', '" << product.serial << "', '" << product.firmware << "');\n";
    }
    // Integer division drops the remainder: 105 entries give 10 per product, 100 rows in all.
    const int perProduct = entries / kLogProducts;
    for (int p = 0; p < kLogProducts; ++p)
        for (int k = 0; k < perProduct; ++k)
            out << "INSERT INTO `activity` VALUES(" << LogEntryTime(k) << ", " << p + 1 << ", '"
                << LogEntryText(p, k) << "');\n";
    if (commits == LogScriptCommits::OneTransaction) out << "COMMIT;\n";
    // False when any write to the script failed.
    return bool(out.flush());
}

bool RunSqliteTool(const std::string &database, const std::string &scriptPath)
{
    ProcessOptions options;
    options.input = scriptPath;
    // Only exit code 0 counts; Run reports -1 when the tool could not run or was killed by a
    // signal.
    return Run({SqliteTool(), database}, options).exitCode == 0;
}

std::string AskSqliteTool(const std::string &database, const std::string &sql)
{
    ProcessOptions options;
    options.captureOutput = true;
    std::string output = Run({SqliteTool(), database, sql}, options).output;
    // Strips the line endings the tool prints after its answer, so a single value compares as
    // plain text.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

} // namespace bench
