// The drag games' two hot paths, at stage resolution.
// - One drop judged over 10 target spots by pixel overlap: a 160 x 160 card whose box touches all ten
//   spots (rounded boxes of 90 x 110 in two rows). Goal: under 2 ms per judgement in Release.
// - One frame of dragging a card with the drag look (drop shadow): the pointer move, the engine's move
//   and the drawing of a slide of 20 objects at 1067 x 600. Goal: under 4 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/input/InputManager.hpp"
#include "runtime/time/Loop.hpp"
#include "src/data/games/DraggableClip.hpp"
#include "src/data/games/HitManage.hpp"

namespace {

using lorvane::data::games::DraggableClip;
using lorvane::data::games::HitManage;

rt::Ptr<rt::Clip> card(double x, double y, double w, double h, std::uint32_t color) {
    auto clip = rt::make<rt::Clip>();
    auto& g = clip->graphics();
    g.lineStyle(3, 0x333333);
    g.beginFill(color);
    g.drawRoundRect(0, 0, w, h, 16);
    g.endFill();
    clip->setX(x);
    clip->setY(y);
    return clip;
}

void BM_JudgeDropOverTenSpots(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto root = rt::make<rt::Clip>();
    stage->addChild(root);
    rt::List spots;
    for (int i = 0; i < 10; ++i) {
        // Columns 50 apart: the fifth starts (x 448.5 with its line) before the card ends (x 461.5).
        auto spot = card(250 + (i % 5) * 50.0, 150 + (i / 5) * 130.0, 90, 110, 0xf3e9c6);
        root->addChild(spot);
        spots.emplace_back(spot);
    }
    auto item = card(300, 200, 160, 160, 0xe8543a);
    root->addChild(item);
    auto judge = rt::make<HitManage>(rt::Value::list({rt::Value(item)}), rt::Value::list(spots));
    auto dropped = judge->drops().front();
    auto release = rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP);
    release->stageX = 380;
    release->stageY = 280;
    dropped->setEvt(release);
    int touched = 0;
    for (const auto& spot : spots) touched += spot.as<rt::DisplayObject>()->hitTestObject(*item) ? 1 : 0;
    state.counters["spots_touched"] = touched;
    for (auto _ : state) benchmark::DoNotOptimize(judge->check(*dropped));
    DraggableClip::gc();
    rt::Loop::main().reset();
}
BENCHMARK(BM_JudgeDropOverTenSpots)->Unit(benchmark::kMillisecond);

void BM_DragFrameWithShadow(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    rt::StageRenderer renderer(1067, 600);
    stage->setRenderHook([&] { renderer.render(*stage); });
    for (int i = 0; i < 20; ++i) stage->addChild(card(-100 + (i % 5) * 200.0, 20 + (i / 5) * 150.0, 120, 90, 0x88aadd));
    auto dragged = card(100, 100, 120, 120, 0xe8543a);
    stage->addChild(dragged);
    DraggableClip::isBoolFilters = true;
    auto item = DraggableClip::make(dragged);
    item->useOffset = true;
    item->initiateDragAndDrop();
    auto& input = rt::InputManager::of(stage);
    input.mouseDown({160, 160});
    int step = 0;
    for (auto _ : state) {
        ++step;
        input.mouseMove({160.0 + step % 400, 160.0 + (step % 200)});
    }
    input.mouseUp({160, 160});
    DraggableClip::gc();
    DraggableClip::isBoolFilters = false;
    rt::InputManager::release(*stage);
    rt::Loop::main().reset();
}
BENCHMARK(BM_DragFrameWithShadow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
