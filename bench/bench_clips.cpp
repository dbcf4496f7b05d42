// One stage frame with 1000 playing clips, each building and dropping timeline children as it plays.
#include <benchmark/benchmark.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/time/Loop.hpp"

namespace {

void BM_FrameOf1000PlayingClips(benchmark::State& state) {
    rt::Loop::main().reset();
    rt::Clip::resetFrameState();
    // 24 frames: a child on all of them moving by tween, one on the first half, one on the second,
    // and a stop-free action on the last frame.
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 24;
    timeline->labels = {{"start", 1}, {"half", 12}};
    auto shape = [] {
        auto s = rt::make<rt::Shape>();
        s->graphics().beginFill(0x3366cc);
        s->graphics().drawRect(0, 0, 10, 10);
        return rt::Ptr<rt::DisplayObject>(s);
    };
    timeline->children.push_back(
        {"mover", 1, 24, shape, {{.frame = 1}, {.frame = 24, .x = 100, .tween = rt::KeyTween::Linear}}});
    timeline->children.push_back({"first", 1, 12, shape, {{.frame = 1, .y = 20}}});
    timeline->children.push_back({"second", 13, 24, shape, {{.frame = 13, .y = 40}}});
    int loops = 0;
    timeline->actions[24] = [&loops](rt::Clip&) { ++loops; };

    auto stage = rt::make<rt::Stage>();
    for (int i = 0; i < 1000; ++i) {
        auto clip = rt::Clip::fromTimeline(timeline);
        clip->setX(i % 40 * 20);
        stage->addChild(clip);
    }
    stage->runFrame();
    for (auto _ : state) stage->runFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["loops"] = loops;
    stage->removeChildren();
    rt::Clip::resetFrameState();
    rt::Loop::main().reset();
}
BENCHMARK(BM_FrameOf1000PlayingClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
