// The menu app's start on the real app folder content/, to the first frame that shows the six-module
// menu and takes input (fonts, menu texts, config package, the nine shared packages, the menu built and
// drawn once):
// - warm: rerun inside this process, from the top-level package's load, on the virtual clock (the work
//   alone; libraries, fonts and caches are warm from the runs before).
// - fresh (needs a display): a new process each time, as the app starts: the process, SDL, the window,
//   the audio device, the loop on the wall clock, to the first present of the menu. Its counter
//   app_peak_MB is that process's peak resident size (the app's memory, not this benchmark's).
// Goals: under 0.15 s, and under 60 MB peak memory.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

static const std::string benchSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().string();
static const std::string benchBinaryDir = std::filesystem::temp_directory_path().string();
#define LORVANE_SOURCE_DIR benchSourceDir
#define LORVANE_BINARY_DIR benchBinaryDir

#include "runtime/audio/SoundMixer.hpp"
#include "runtime/audio/sdl/SdlAudioDevice.hpp"
#include "runtime/backend/sdl/SdlWindow.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/AppSetup.hpp"
#include "src/data/MobileLoaderBase.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace {

using namespace lorvane;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool menuShown() {
    auto app = std::dynamic_pointer_cast<data::MobileLoaderBase>(Global::baseContainer());
    return app && app->btnContainer()->parent() == app && app->btnContainer()->numChildren() > 0;
}

void BM_MenuStartToFirstInteractiveFrame(benchmark::State& state) {
    const std::filesystem::path content = std::filesystem::path(benchSourceDir) / "content";
    for (auto _ : state) {
        rt::testing::Harness h;
        lorvane::testing::emptyHubSlots();
        testkit::freshRun();
        Global::clearLoadPattern();
        Global::enterFrameList.clear();
        installApp();
        auto loader = rt::TopLevel::start(h.stagePtr(), content, rt::TopLevel::MENU_PACKAGE);
        while (!menuShown() && h.now() < 10000) h.advance(1);
        if (!menuShown()) state.SkipWithError("the menu did not show");
        benchmark::DoNotOptimize(h.colorAt(400, 300));  // the first frame drawn with the menu
        state.counters["virtual_ms"] = h.now();
        loader.reset();
        Global::resetVar();
    }
    // This benchmark's own process, which has run every rerun.
    state.counters["bench_peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_MenuStartToFirstInteractiveFrame)->Unit(benchmark::kMillisecond);

constexpr const char* FRESH_START = "--fresh-start-in-a-window";
std::string g_self;

// The peak resident size of this process's own memory since its exec, in kilobytes (a parent's pages
// before the exec count in the kernel's rusage of the child, not here).
long ownPeakKilobytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// The child: the app's start in a window, as app/main.cpp does it, until the menu is on the screen;
// then "shown" and its peak memory in kilobytes on file descriptor 3 (the app's traces go to standard
// output). Exit status 3 without a window.
int freshStartChild() {
    const std::filesystem::path content = std::filesystem::path(benchSourceDir) / "content";
    installApp();
    auto stage = rt::make<rt::Stage>();
    auto loader = rt::TopLevel::start(stage, content, rt::TopLevel::MENU_PACKAGE);
    std::string error;
    auto window = rt::SdlWindow::open(stage, error);
    if (!window) return 3;
    rt::SoundMixer::useDevice(rt::audio::openSystemDevice());
    rt::Loop::main().useRealClock();
    while (window->step()) {
        // The step that built the menu has presented it.
        if (menuShown()) {
            char line[64];
            const int n = std::snprintf(line, sizeof line, "shown %ld\n", ownPeakKilobytes());
            if (write(3, line, std::size_t(n)) != n) std::_Exit(5);
            std::_Exit(0);
        }
        if (rt::Loop::main().now() > 10000) return 4;
        const double wait = rt::Loop::main().nextDue() - rt::Loop::main().now();
        if (wait > 0) usleep(useconds_t(std::min(wait, 5.0) * 1000));
    }
    return 4;
}

void BM_MenuFreshStartInAWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display (run it under Xvfb)");
    double peakMb = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) return state.SkipWithError("no pipe");
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(out[0]);
            if (out[1] != 3) {
                dup2(out[1], 3);
                close(out[1]);
            }
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(g_self.c_str(), g_self.c_str(), FRESH_START, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char word[64] = {};
        long peakKb = 0;
        const bool shown = read(out[0], word, sizeof word - 1) > 0 && std::sscanf(word, "shown %ld", &peakKb) == 1;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!shown) return state.SkipWithError("the fresh app did not show its menu");
        state.SetIterationTime(ms / 1000.0);
        peakMb = std::max(peakMb, double(peakKb) / 1024.0);
    }
    state.counters["app_peak_MB"] = peakMb;
}
BENCHMARK(BM_MenuFreshStartInAWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], FRESH_START) == 0) return freshStartChild();
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
