// A bubbling event through a 10-deep tree with capture and bubble listeners on every level.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/event/MouseEvent.hpp"

namespace {

void BM_BubblingEventThrough10Levels(benchmark::State& state) {
    // Each container is the child of the one before it, so the last is the deepest and the event
    // passes all ten.
    std::vector<rt::Ptr<rt::Container>> chain{rt::make<rt::Container>()};
    for (int i = 1; i < 10; ++i)
        chain.push_back(
            std::static_pointer_cast<rt::Container>(chain.back()->addChild(rt::make<rt::Container>())));
    int calls = 0;
    auto count = rt::Callback::from([&calls] { ++calls; });
    for (auto& level : chain) {
        // One callback serves both phases; the `true` below registers it for capture.
        level->addEventListener(rt::MouseEvent::CLICK, count);
        level->addEventListener(rt::MouseEvent::CLICK, count, true);
    }
    const auto& target = chain.back();
    // Each round makes a new event, so its allocation is part of the measured time.
    for (auto _ : state) target->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    state.SetItemsProcessed(state.iterations());
    // The average of listener calls per dispatch, which shows whether both phases really ran.
    state.counters["listeners/event"] = double(calls) / double(state.iterations());
}
BENCHMARK(BM_BubblingEventThrough10Levels);

}  // namespace

BENCHMARK_MAIN();
