/*
 * Provides timing on the monotonic clock, medians over rounds, the formatting of figures into
 * table cells, temporary folders, and the environment settings for smoke runs and round counts.
 */
#include "Measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <time.h>

namespace bench {

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Time(const std::function<void()> &run)
{
    const double start = Now();
    run();
    return Now() - start;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An odd count takes the middle value. An even count averages the two middle values: {1, 4, 2,
    // 3} sorts to 1 2 3 4 and gives 2.5. An empty list gives 0. Sorting works on the by-value
    // copy.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Medians Interleaved(int rounds, const std::function<void()> &subject,
                    const std::function<void()> &baseline)
{
    // These warm-up calls are not timed.
    subject();
    baseline();
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(Time(subject));
        b.push_back(Time(baseline));
    }
    return {Median(a), Median(b)};
}

std::string Ms(double seconds)
{
    char text[32];
    // Below 10 ms it shows three decimals (0.0042 s gives "4.200 ms"), otherwise one (0.25 s gives
    // "250.0 ms").
    std::snprintf(text, sizeof text, seconds < 0.01 ? "%.3f ms" : "%.1f ms", seconds * 1000);
    return text;
}

std::string MiB(double kibibytes)
{
    char text[32];
    // 1536 KiB gives "1.5 MiB".
    std::snprintf(text, sizeof text, "%.1f MiB", kibibytes / 1024);
    return text;
}

std::string Ratio(double figure, double baseline)
{
    char text[32];
    // A zero or negative baseline gives "-" instead of a division; 3 against 2 gives "1.50x".
    if (baseline <= 0) return "-";
    std::snprintf(text, sizeof text, "%.2fx", figure / baseline);
    return text;
}

void Row(const std::string &what, const std::string &figure, const std::string &baseline,
         const std::string &ratio, const std::string &goal)
{
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\n", what.c_str(), figure.c_str(), baseline.c_str(),
                ratio.c_str(), goal.c_str());
    // Flushed at once so each row reaches a pipe even if the benchmark dies later.
    std::fflush(stdout);
}

std::string TempFolder(const std::string &prefix)
{
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, null-terminated copy. If it
    // fails, the benchmark exits with 2.
    if (!mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return buffer.data();
}

void RemoveTree(const std::string &path)
{
    std::error_code error;
    // The error_code overload ignores failures instead of throwing.
    std::filesystem::remove_all(path, error);
}

bool Smoke()
{
    return std::getenv("LMX_BENCH_SMOKE") != nullptr;
}

int Rounds(int fallback)
{
    const char *text = std::getenv("LMX_BENCH_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    // A non-number or non-positive LMX_BENCH_ROUNDS falls back, just as LMX_BENCH_LOG_ENTRIES
    // does.
    return rounds > 0 ? rounds : Smoke() ? 1 : fallback;
}

} // namespace bench
