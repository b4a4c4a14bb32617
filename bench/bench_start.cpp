// Cold start: the program (build/Source/Lumaris) on an empty rig with a fresh
// home, from exec to its main window fully painted, versus a bare
// QMainWindow with the same style sheet and size; and the peak memory of
// both at that moment. StartProbe.cpp, preloaded into both, defines
// "painted" and ends each run there.
//
// It runs on an X server (scripts/bench starts Xvfb): the window icon and the
// first paint travel to the server, which the offscreen platform skips, so
// an offscreen run would not measure what a user waits for.
#include "Measure.h"
#include "Process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

struct Start {
    double seconds = 0;
    long peakKiB = 0;
    int width = 0;
    int height = 0;
};

Start StartOnce(const std::string &program, const std::vector<std::string> &environment,
                const std::string &probeOut)
{
    std::remove(probeOut.c_str());
    const double begin = bench::Now();
    bench::ProcessOptions options;
    options.environment = environment;
    const bench::ProcessResult result = bench::Run({program}, options);
    Start start;
    std::string word;
    double painted = 0;
    std::ifstream in(probeOut);
    if (result.exitCode != 0 || !(in >> word >> painted >> start.width >> start.height) ||
        word != "painted") {
        std::fprintf(stderr, "%s did not report its first paint (exit %d)\n", program.c_str(),
                     result.exitCode);
        std::exit(1);
    }
    start.seconds = painted - begin;
    start.peakKiB = result.peakKiB;
    return start;
}

} // namespace

int main()
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_start needs an X server (scripts/bench runs it under Xvfb)\n");
        return 2;
    }
    const std::string folder = bench::TempFolder("lmx-bench-start");
    const std::string home = folder + "/home";
    const std::string probeOut = folder + "/painted";
    // An empty rig: no device, so the first scan's progress dialog closes
    // at once and nothing but the program itself is measured.
    unsetenv("LMX_RIG");
    unsetenv("LMX_RIG_STATE");
    std::vector<std::string> environment = {"HOME=" + home,
                                            "XDG_CONFIG_HOME=" + home + "/.config",
                                            "XDG_DATA_HOME=" + home + "/.local/share",
                                            "XDG_CACHE_HOME=" + home + "/.cache",
                                            "XDG_RUNTIME_DIR=" + folder,
                                            "QT_QPA_PLATFORM=xcb",
                                            "LD_PRELOAD=" LMX_BENCH_PROBE,
                                            "LMX_PROBE_OUT=" + probeOut};

    // The first run of each fills the font and file caches and gives the
    // size the program's window opens with.
    const Start first = StartOnce(LMX_BENCH_PROGRAM, environment, probeOut);
    environment.push_back("LMX_BENCH_SIZE=" + std::to_string(first.width) + "x" +
                          std::to_string(first.height));
    StartOnce(LMX_BENCH_BARE, environment, probeOut);

    std::vector<double> programTimes, bareTimes, programPeaks, barePeaks;
    for (int round = 0, rounds = bench::Rounds(15); round < rounds; ++round) {
        const Start program = StartOnce(LMX_BENCH_PROGRAM, environment, probeOut);
        const Start bare = StartOnce(LMX_BENCH_BARE, environment, probeOut);
        programTimes.push_back(program.seconds);
        bareTimes.push_back(bare.seconds);
        programPeaks.push_back(double(program.peakKiB));
        barePeaks.push_back(double(bare.peakKiB));
    }
    bench::RemoveTree(folder);

    const double program = bench::Median(programTimes), bare = bench::Median(bareTimes);
    const double programPeak = bench::Median(programPeaks), barePeak = bench::Median(barePeaks);
    std::fprintf(stderr, "start to painted %dx%d window: program %s, bare window %s; peak %s, %s\n",
                 first.width, first.height, bench::Ms(program).c_str(), bench::Ms(bare).c_str(),
                 bench::MiB(programPeak).c_str(), bench::MiB(barePeak).c_str());
    bench::Row("cold start on an empty rig: exec to main window painted, vs bare QMainWindow",
               bench::Ms(program), bench::Ms(bare), bench::Ratio(program, bare), "<= 1.3x");
    bench::Row("peak memory at that moment, same comparison", bench::MiB(programPeak),
               bench::MiB(barePeak), bench::Ratio(programPeak, barePeak), "<= 1.1x");
    return 0;
}
