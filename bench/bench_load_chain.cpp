// The whole load chain of a module of 12 slides and 80 sounds, from the config file to the last slide's
// batch, on the virtual clock: what it costs the machine, without the bar's deliberate run to full.
// The app folder is of a real lesson's size (bench/fixtures/make_load_chain_app.py, made at build time):
// 12 slide packages of about 20 KB and 80 narration MP3s of 2 to 4 s at 22050 Hz mono. Sounds are
// checked at load and decoded when first played, so the chain does not wait for decoding; the second
// benchmark adds the decoding of what the first slide plays. Goal: under 150 ms on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

// The fixture kit names the source and build trees as the test suites get them.
static const std::string benchSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().string();
static const std::string benchBinaryDir = std::filesystem::temp_directory_path().string();
#define LORVANE_SOURCE_DIR benchSourceDir
#define LORVANE_BINARY_DIR benchBinaryDir

#include "runtime/audio/Sound.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/time/Loop.hpp"
#include "src/load/BankType.hpp"
#include "src/load/LoadManager.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace {

using namespace lorvane;

void loadChain(benchmark::State& state, bool playFirstSlide) {
    auto previous = rt::setTraceSink([](std::string_view) {});
    rt::Files::main().setAppFolder(LOAD_CHAIN_APP);
    rt::Files::main().clearFaults();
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
        const auto& sounds = (*Global::bank)[load::BankType::AUDIO]->bank();
        if (playFirstSlide) {
            // The first slide's narration (m12_001) as it starts playing.
            auto first = sounds->get("m12_001").as<rt::Sound>();
            if (!first || !first->frames()) state.SkipWithError("the first slide's sound did not decode");
        }
        state.counters["slides"] = static_cast<double>(Global::moduleSlide().size());
        state.counters["sounds"] = static_cast<double>(sounds->size());
        load::LoadManager::gc();
        base->removeChildren();
    }
    testkit::freshRun();
    rt::setTraceSink(std::move(previous));
}

void BM_LoadChainOf12SlidesAnd80Sounds(benchmark::State& state) { loadChain(state, false); }
void BM_LoadChainAndTheFirstSlidesSound(benchmark::State& state) { loadChain(state, true); }
BENCHMARK(BM_LoadChainOf12SlidesAnd80Sounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChainAndTheFirstSlidesSound)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
