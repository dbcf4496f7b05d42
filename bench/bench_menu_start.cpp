// The menu app's start on the real app folder content/: from the top-level package's load to the first
// frame that shows the six-module menu and takes input (fonts, menu texts, config package, the nine
// shared packages, the menu built and drawn once). The loop's clock is virtual, so the time is the
// work alone. Goals: under 0.15 s, and under 60 MB peak memory (the process's peak resident size).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

static const std::string benchSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().string();
static const std::string benchBinaryDir = std::filesystem::temp_directory_path().string();
#define LORVANE_SOURCE_DIR benchSourceDir
#define LORVANE_BINARY_DIR benchBinaryDir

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
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_MenuStartToFirstInteractiveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
