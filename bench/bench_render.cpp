// A busy slide drawn once per frame at 1067 x 600 (bench/BusySlide.hpp): through the runtime, and with
// cairo by hand (the same filter code). Both draw the same picture (a test compares them); the median
// frame times and their ratio are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BusySlide.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace {

// Frame times in milliseconds, appended by the benchmarks and read by main() after the run. The
// library may call a benchmark function several times to settle its iteration count; the frames of
// all those calls land here.
std::vector<double> g_runtimeMs, g_cairoMs;

template <class Frame>
void runFrames(benchmark::State& state, std::vector<double>& frameMs, Frame frame) {
    // Starts at 0 on every call, so both benchmarks go through the same frame numbers.
    int n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(n++);
        // The time is taken before push_back runs, so growing the vector is not counted in the
        // frame.
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
}

// Works on a copy, because nth_element reorders it. An even count gives the upper middle value: 1,
// 2, 3, 4 yields 3. An empty list gives 0, which main() takes as not measured.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_BusySlide(benchmark::State& state) {
    busyslide::RuntimeScene scene;
    rt::StageRenderer renderer(busyslide::WIDTH, busyslide::HEIGHT);
    runFrames(state, g_runtimeMs, [&](int frame) {
        scene.moveTo(frame);
        renderer.render(*scene.stage);
        benchmark::DoNotOptimize(renderer.pixels());
    });
    rt::Loop::main().reset();
}

void BM_BusySlideStraightCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, busyslide::WIDTH, busyslide::HEIGHT);
    cairo_t* cr = cairo_create(surface);
    runFrames(state, g_cairoMs, [&](int frame) {
        busyslide::drawFrameByHand(cr, frame);
        // cairo may hold drawing back, so the flush has to come before the pixels are read
        // directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_BusySlide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySlideStraightCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double runtimeMs = median(g_runtimeMs), cairoMs = median(g_cairoMs);
    // A benchmark filter can leave one list empty; its median of 0 then skips both the line and
    // the division.
    if (runtimeMs > 0 && cairoMs > 0)
        std::printf("busy slide, median frame: %.3f ms (goal <= 4), straight cairo %.3f ms, ratio %.2f (goal <= 1.3)\n",
                    runtimeMs, cairoMs, runtimeMs / cairoMs);
    return 0;
}
