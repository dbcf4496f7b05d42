// The tween engine's frame step with 1000 tweens running at once (goal: well under 1 ms a frame).
// Google Benchmark runs each function several times; every run starts on a fresh clock, and the engine
// takes that clock up (one step) before its tweens start, or they would wait for the last run's time.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/core/Trace.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/time/Loop.hpp"
#include "src/utils/Tween.hpp"

using lorvane::utils::Tween;

namespace {

/// A fresh loop clock, taken up by the tween engine.
void freshClock() {
    Tween::killAll();
    rt::Loop::main().reset();
    Tween::updateAll();
}

void BM_FrameStepOf1000Tweens(benchmark::State& state) {
    rt::setTraceSink([](std::string_view) {});
    auto& loop = rt::Loop::main();
    freshClock();
    std::vector<rt::Ptr<rt::DisplayObject>> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(rt::make<rt::DisplayObject>());
    // Long tweens of two display properties each: every step renders all of them.
    for (auto& o : objects) Tween::to(o, 3600, rt::Value::dict({{"x", 500}, {"alpha", 0}}));
    Tween::updateAll();
    for (auto _ : state) {
        loop.advance(1000.0 / 30);
        Tween::updateAll();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["x"] = objects.front()->x();  // shows that the tweens moved
    if (objects.front()->x() <= 0) state.SkipWithError("the tweens did not move: the run measured no work");
    Tween::killAll();
}
BENCHMARK(BM_FrameStepOf1000Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameStepOf1000DelayedCalls(benchmark::State& state) {
    rt::setTraceSink([](std::string_view) {});
    freshClock();
    std::vector<rt::Callback> calls;
    for (int i = 0; i < 1000; ++i) calls.push_back(rt::Callback::from([] {}));
    // An hour away: every step looks at all 1000 pending calls.
    for (auto& c : calls) Tween::delayedCall(3600, c);
    Tween::updateAll();
    for (auto _ : state) {
        rt::Loop::main().advance(1000.0 / 30);
        Tween::updateAll();
    }
    Tween::killAll();
}
BENCHMARK(BM_FrameStepOf1000DelayedCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
