// Cold start: the program (build/Source/Lumaris) on an empty rig with a
// fresh home and default settings, from exec until the X server has drawn
// every visible pixel of its main window, versus a bare QMainWindow of the
// same size with the same style sheets; and the peak memory of both 3 s
// after that moment.
//
// Both run on an X server of the benchmark's own (Xvfb), and PaintWatch
// watches that server from outside: a program's own view of its paint (a
// flush returned) may come before the pixels are there, and says nothing of
// parts of the window painted later.
#include "Measure.h"
#include "PaintWatch.h"
#include "Process.h"
#include "XvfbServer.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct Start {
    double seconds = 0;
    long peakKiB = 0; // 0 when not measured
    int width = 0;
    int height = 0;
};

// One start of a program on a fresh home; its peak memory `holdSeconds`
// after its window was covered, when that is above zero.
Start StartOnce(const std::string &program, const std::string &home,
                const std::vector<std::string> &environment, bench::PaintWatch &watch,
                double holdSeconds)
{
    bench::RemoveTree(home);
    watch.Arm();
    bench::ProcessOptions options;
    options.environment = environment;
    const double begin = bench::Now();
    const pid_t pid = bench::Start({program}, options);
    while (!watch.CoveredAt() && bench::Running(pid) && bench::Now() - begin < 60)
        watch.Pump(0.05);
    Start start;
    start.seconds = watch.CoveredAt() - begin;
    start.width = watch.Width();
    start.height = watch.Height();
    if (!watch.CoveredAt()) {
        std::fprintf(stderr, "%s: its window was not drawn whole (%s)%s\n", program.c_str(),
                     watch.Missing().c_str(), bench::Running(pid) ? "" : ", and it ended");
        bench::Stop(pid);
        std::exit(1);
    }
    if (holdSeconds > 0) {
        while (bench::Now() < watch.CoveredAt() + holdSeconds && bench::Running(pid))
            watch.Pump(0.05);
        start.peakKiB = bench::Running(pid) ? bench::PeakKiB(pid) : 0;
        if (start.peakKiB == 0) {
            std::fprintf(stderr, "%s ended before its memory was read\n", program.c_str());
            bench::Stop(pid);
            std::exit(1);
        }
    }
    bench::Stop(pid);
    return start;
}

} // namespace

int main()
{
    const bench::XvfbServer server(1280, 1024);
    if (server.Display().empty()) return 2;
    bench::PaintWatch watch(server.Display());
    if (!watch.Ok()) {
        std::fprintf(stderr, "cannot watch %s's damage\n", server.Display().c_str());
        return 2;
    }
    const std::string folder = bench::TempFolder("lmx-bench-start");
    const std::string home = folder + "/home";
    // An empty rig: no device, so nothing but the program itself is measured.
    unsetenv("LMX_RIG");
    unsetenv("LMX_RIG_STATE");
    std::vector<std::string> environment = {"DISPLAY=" + server.Display(),
                                            "HOME=" + home,
                                            "XDG_CONFIG_HOME=" + home + "/.config",
                                            "XDG_DATA_HOME=" + home + "/.local/share",
                                            "XDG_CACHE_HOME=" + home + "/.cache",
                                            "XDG_RUNTIME_DIR=" + folder,
                                            "QT_QPA_PLATFORM=xcb"};
    const double hold = bench::Smoke() ? 0.2 : 3.0;

    // The first run of each fills the font and file caches and gives the
    // size the program's window opens with.
    const Start first = StartOnce(LMX_BENCH_PROGRAM, home, environment, watch, 0);
    environment.push_back("LMX_BENCH_SIZE=" + std::to_string(first.width) + "x" +
                          std::to_string(first.height));
    StartOnce(LMX_BENCH_BARE, home, environment, watch, 0);

    // Memory changes little from run to run: the first pairs hold on to
    // read it, the others end at the paint.
    std::vector<double> programTimes, bareTimes, programPeaks, barePeaks;
    const int rounds = bench::Rounds(40);
    const int memoryRounds = std::min(rounds, 10);
    for (int round = 0; round < rounds; ++round) {
        const double holdNow = round < memoryRounds ? hold : 0;
        const Start program = StartOnce(LMX_BENCH_PROGRAM, home, environment, watch, holdNow);
        const Start bare = StartOnce(LMX_BENCH_BARE, home, environment, watch, holdNow);
        if (bare.width != first.width || bare.height != first.height) {
            std::fprintf(stderr, "the bare window opened at %dx%d, not %dx%d\n", bare.width,
                         bare.height, first.width, first.height);
            return 1;
        }
        programTimes.push_back(program.seconds);
        bareTimes.push_back(bare.seconds);
        if (holdNow > 0) {
            programPeaks.push_back(double(program.peakKiB));
            barePeaks.push_back(double(bare.peakKiB));
        }
    }
    bench::RemoveTree(folder);

    const double program = bench::Median(programTimes), bare = bench::Median(bareTimes);
    const double programPeak = bench::Median(programPeaks), barePeak = bench::Median(barePeaks);
    const std::string size = std::to_string(first.width) + " x " + std::to_string(first.height);
    std::fprintf(stderr,
                 "exec to every pixel of the %s window drawn: program %s, bare window %s (%d "
                 "pairs); peak %.1f s later %s, %s (%d pairs)\n",
                 size.c_str(), bench::Ms(program).c_str(), bench::Ms(bare).c_str(), rounds, hold,
                 bench::MiB(programPeak).c_str(), bench::MiB(barePeak).c_str(), memoryRounds);
    bench::Row("cold start on an empty rig, fresh home: exec until X damage covers every "
               "visible pixel of the " +
                   size + " main window, vs bare QMainWindow with the same style sheets",
               bench::Ms(program), bench::Ms(bare), bench::Ratio(program, bare), "<= 1.3x");
    char holding[64];
    std::snprintf(holding, sizeof holding, "peak memory %.1f s after that paint", hold);
    bench::Row(std::string(holding) + ", same comparison", bench::MiB(programPeak),
               bench::MiB(barePeak), bench::Ratio(programPeak, barePeak), "<= 1.15x");
    return 0;
}
