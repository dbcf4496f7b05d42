// Pointer events over 1000 objects: 100 containers of 10 shapes each (rectangles, circles and rings,
// some turned), spread over the stage. Goal: under 50 microseconds per pointer event.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/input/HitTester.hpp"
#include "runtime/input/InputManager.hpp"
#include "runtime/time/Loop.hpp"

namespace {

// The generator has a fixed seed, so every call builds the same scene and both benchmarks, in any
// run, search the same layout.
rt::Ptr<rt::Stage> busyStage() {
    auto stage = rt::make<rt::Stage>();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-120, 900), y(0, 580), turn(-30, 30);
    for (int group = 0; group < 100; ++group) {
        auto c = rt::make<rt::Container>();
        c->setX(x(random));
        c->setY(y(random));
        c->setRotation(turn(random));
        for (int i = 0; i < 10; ++i) {
            auto s = rt::make<rt::Shape>();
            auto& g = s->graphics();
            g.beginFill(0x3366cc);
            // Over i = 0 to 9 this gives four rectangles (0, 3, 6, 9), three circles (1, 4, 7) and
            // three rings (2, 5, 8), set 6 units apart so that neighbours overlap.
            if (i % 3 == 0) g.drawRect(i * 6, 0, 30, 20);
            else if (i % 3 == 1) g.drawCircle(i * 6, 10, 12);
            else {
                // Both circles go into one fill, which makes a ring of outer radius 14 and inner
                // radius 7.
                g.drawCircle(i * 6, 10, 14);
                g.drawCircle(i * 6, 10, 7);
            }
            g.endFill();
            c->addChild(s);
        }
        stage->addChild(c);
    }
    return stage;
}

// The points are drawn before the timed loop, so generating random numbers costs the measurement
// nothing.
std::vector<rt::Point> probes() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-133, 933), y(0, 600);
    std::vector<rt::Point> points(512);
    for (auto& p : points) p = {x(random), y(random)};
    return points;
}

void BM_HitTest1000(benchmark::State& state) {
    auto stage = busyStage();
    const auto points = probes();
    std::size_t i = 0;
    // The index wraps after 512 points, so iteration 512 probes point 0 again.
    for (auto _ : state) benchmark::DoNotOptimize(rt::HitTester::targetAt(*stage, points[i++ % points.size()]));
    stage->removeChildren();
    rt::Loop::main().reset();
}

// A whole pointer move: hit test, over / out / roll events and the move event.
void BM_PointerMove1000(benchmark::State& state) {
    auto stage = busyStage();
    const auto points = probes();
    // One manager serves all iterations: each move starts from the previous probe, usually far
    // away, so the target keeps changing.
    rt::InputManager input(stage);
    std::size_t i = 0;
    for (auto _ : state) input.mouseMove(points[i++ % points.size()]);
    stage->removeChildren();
    // The main loop is shared by the whole process, so it is reset before another benchmark uses
    // it.
    rt::Loop::main().reset();
}

BENCHMARK(BM_HitTest1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMove1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
