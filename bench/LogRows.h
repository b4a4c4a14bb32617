// The rows of the activity-log benchmarks: ten products of the maker and
// their entries, the same for the log and for the sqlite3 tool.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

constexpr int kLogProducts = 10;

struct LogProduct {
    int productId;
    std::string name;
    std::string serial;
    std::string firmware;
};

// 100,000 (100 in a smoke run), or LMX_BENCH_LOG_ENTRIES for a quicker look.
int LogEntries();
LogProduct LogProductAt(int product);
// Entry k of a product: a detection text, one second after entry k - 1.
std::string LogEntryText(int product, int k);
int64_t LogEntryTime(int k);

enum class LogScriptCommits {
    OneTransaction, // every row in one transaction: a bulk load
    EachRow,        // each row its own statement, durable when it ends, as the log's entries are
};

// The log's schema, then every product and entry inserted, as a script for
// the sqlite3 tool.
bool WriteLogScript(const std::string &path, int entries, LogScriptCommits commits);
// Runs the sqlite3 tool on a database with a script as its input; false
// when it cannot run.
bool RunSqliteTool(const std::string &database, const std::string &scriptPath);
// What the sqlite3 tool answers to one statement.
std::string AskSqliteTool(const std::string &database, const std::string &sql);

} // namespace bench
