// Timing and reporting shared by the benchmarks. Each benchmark measures its
// subject and a baseline in the same run, on this machine, and prints one
// table row per figure on standard output ("ROW", then tab-separated: what,
// figure, baseline, ratio, goal); scripts/bench gathers the rows. Details go
// to standard error. Nothing here fails on a figure.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds on the monotonic clock, comparable between processes.
double Now();
// Wall-clock seconds that one call of `run` takes.
double Time(const std::function<void()> &run);
double Median(std::vector<double> values);

struct Medians {
    double subject = 0;
    double baseline = 0;
};
// One untimed call of each, then `rounds` timed calls of each, alternating
// so that both see the same machine; the medians.
Medians Interleaved(int rounds, const std::function<void()> &subject,
                    const std::function<void()> &baseline);

std::string Ms(double seconds);
std::string MiB(double kibibytes);
std::string Ratio(double figure, double baseline);

// One row of the table.
void Row(const std::string &what, const std::string &figure, const std::string &baseline,
         const std::string &ratio, const std::string &goal);

// A fresh folder under the temporary folder; removed by RemoveTree.
std::string TempFolder(const std::string &prefix);
void RemoveTree(const std::string &path);

// A smoke run (LMX_BENCH_SMOKE set, as CTest runs the benchmarks): one
// round on tiny sizes, only to show that the benchmark still runs through;
// its figures mean nothing.
bool Smoke();

// The rounds to take: LMX_BENCH_ROUNDS when set, else one in a smoke run,
// else `fallback`.
int Rounds(int fallback);

} // namespace bench
