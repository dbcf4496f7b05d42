// Real slides of the app folder content/, drawn at window sizes, on the virtual clock:
// - Sort the Pictures' intro (AL_03_01) once the owl has said all and Next's halo pulses (the owl
//   blinks now and then): each frame through the per-frame loop, then drawn whole or drawn only where
//   it changed (the window draws by its changes). Counter: the pixels drawn per frame.
// - the same slide's idle frame without any drawing, as the window runs it with the pointer resting over
//   the slide: the frame, the window's question whether frames are wanted, and the look for what changed.
//   Counter: the display objects on the stage (the walks should cost what changes, not their number).
// - the first slide of each module, 20 s in, drawn whole: real content is heavier than the busy
//   slides of bench_render and bench_lesson.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

static const std::string benchSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().string();
static const std::string benchBinaryDir = std::filesystem::temp_directory_path().string();
#define LORVANE_SOURCE_DIR benchSourceDir
#define LORVANE_BINARY_DIR benchBinaryDir

#include "runtime/display/ChangeTracker.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "tests/src/load/ContentModule.hpp"

namespace {

using lorvane::testkit::ContentModule;

// One module at a time: the hub is the process's.
std::unique_ptr<ContentModule> g_module;
std::string g_moduleId;

ContentModule& startModule(const std::string& id) {
    if (g_moduleId != id) {
        g_module.reset();
        g_module = std::make_unique<ContentModule>(benchSourceDir, id);
        g_moduleId = id;
    }
    return *g_module;
}

// AL_03_01's intro once the owl has said all and Next pulses; false when Next did not show.
bool introWhileNextPulses(ContentModule& lesson) {
    auto& h = lesson.harness();
    if (h.now() < 10000) {
        if (!lesson.runUntilNextPulses()) return false;
        h.advance(8000);  // the owl's last words
    }
    return true;
}

int objectsUnder(const rt::DisplayObject& o) {
    int n = 1;
    if (const auto* c = dynamic_cast<const rt::Container*>(&o))
        for (const auto& child : c->children()) n += objectsUnder(*child);
    return n;
}

void BM_SortThePicturesIntroWhileNextPulses(benchmark::State& state) {
    ContentModule& lesson = startModule("AL_03_01");
    auto& h = lesson.harness();
    if (!introWhileNextPulses(lesson)) return state.SkipWithError("Next did not show");
    const int width = int(state.range(0)), height = int(state.range(1));
    // 0: drawn whole, 1: drawn by its changes, 2: not drawn (the per-frame loop alone).
    const int drawing = int(state.range(2));
    rt::StageRenderer renderer(width, height);
    renderer.renderChanges(h.stage());
    double pixels = 0;
    for (auto _ : state) {
        h.advanceFrames(1);
        if (drawing == 1) {
            for (const auto& r : renderer.renderChanges(h.stage())) pixels += r.width * r.height;
        } else if (drawing == 0) {
            renderer.render(h.stage());
            pixels += double(width) * height;
        }
        benchmark::DoNotOptimize(renderer.pixels());
    }
    state.counters["drawn_px_per_frame"] = benchmark::Counter(pixels / double(state.iterations()));
}
BENCHMARK(BM_SortThePicturesIntroWhileNextPulses)
    ->ArgNames({"w", "h", "drawing"})
    ->Args({1067, 600, 2})
    ->Args({1067, 600, 0})
    ->Args({1067, 600, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SortThePicturesIntroIdleFrameWithoutDrawing(benchmark::State& state) {
    ContentModule& lesson = startModule("AL_03_01");
    auto& h = lesson.harness();
    if (!introWhileNextPulses(lesson)) return state.SkipWithError("Next did not show");
    // Over the slide's picture, away from the buttons: the pointer is tested again after changed frames.
    h.moveTo(300, 300);
    const rt::Stage& stage = h.stage();
    rt::StageRenderer renderer(1067, 600);
    const rt::Matrix& toDevice = renderer.stageToSurface();
    const rt::Rectangle bounds = toDevice.applyBounds(rt::Stage::visibleArea());
    rt::ChangeTracker tracker;
    (void)tracker.look(stage, toDevice, toDevice.a, bounds);
    for (auto _ : state) {
        h.advanceFrames(1);
        benchmark::DoNotOptimize(stage.framesWanted());
        benchmark::DoNotOptimize(tracker.look(stage, toDevice, toDevice.a, bounds));
    }
    state.counters["objects"] = benchmark::Counter(objectsUnder(stage));
}
BENCHMARK(BM_SortThePicturesIntroIdleFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_FirstSlideOfEachModuleDrawnWhole(benchmark::State& state) {
    static const char* modules[] = {"AL_03_01", "DA_01_02", "GE_02_07", "ME_04_03", "ME_04_08", "NO_02_01"};
    const std::string id = modules[state.range(0)];
    state.SetLabel(id);
    ContentModule& lesson = startModule(id);
    auto& h = lesson.harness();
    if (h.now() < 20000) h.advance(20000 - h.now());
    rt::StageRenderer renderer(1067, 600);
    for (auto _ : state) {
        h.advanceFrames(1);
        renderer.render(h.stage());
        benchmark::DoNotOptimize(renderer.pixels());
    }
}
BENCHMARK(BM_FirstSlideOfEachModuleDrawnWhole)->DenseRange(0, 5)->ArgName("module")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_module.reset();
    return 0;
}
