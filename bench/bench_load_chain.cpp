// The whole load chain of a module of 12 slides and 80 sounds from the fixture app folder, from the
// config file to the last slide's batch, on the virtual clock: what it costs the machine, without the
// bar's deliberate run to full. Goal: under 150 ms on one core.
#include <benchmark/benchmark.h>

#include "bench/FixtureDirs.hpp"

#include "runtime/core/Trace.hpp"
#include "runtime/time/Loop.hpp"
#include "src/load/BankType.hpp"
#include "src/load/LoadManager.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace {

using namespace lorvane;

void BM_LoadChainOf12SlidesAnd80Sounds(benchmark::State& state) {
    auto previous = rt::setTraceSink([](std::string_view) {});
    testkit::ModuleFolder folder("bench-load-chain");
    auto base = rt::make<rt::Container>();
    for (auto _ : state) {
        rt::Loop::main().reset();
        testkit::freshRun();
        Global::clearLoadPattern();
        Global::setLoadPattern("act");
        Global::setBaseContainer(base);
        Global::setModuleName("M12");
        load::LoadManager::load(rt::Value());
        const auto& chain = load::LoadManager::loadManager();
        while (chain->loadStart() && rt::Loop::main().now() < 60000) rt::Loop::main().advance(5);
        if (!chain->allComplete()) state.SkipWithError("the chain did not complete");
        state.counters["slides"] = static_cast<double>(Global::moduleSlide().size());
        state.counters["sounds"] = static_cast<double>((*Global::bank)[load::BankType::AUDIO]->bank()->size());
        load::LoadManager::gc();
        base->removeChildren();
    }
    testkit::freshRun();
    rt::setTraceSink(std::move(previous));
}
BENCHMARK(BM_LoadChainOf12SlidesAnd80Sounds)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
