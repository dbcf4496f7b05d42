// The lesson player on the fixture module tests/fixtures/lesson, on the virtual clock:
// - one frame of a busy slide through the whole per-frame loop and the render at 1067 x 600: karaoke
//   colouring, two talking characters, 20 tweens. Goal: under 4 ms in Release.
// - a slide change, whole: the per-slide clean-up, the transition's frames, the build of the new slide's
//   work flow and screen, up to 20 frames after the change began. Goal: under 20 ms.
#include <benchmark/benchmark.h>

#include "bench/FixtureDirs.hpp"

#include "runtime/display/Shape.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/load/TopLevel.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/AppSetup.hpp"
#include "src/WorkFlow.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/SlideControl.hpp"
#include "src/utils/TalkingManager.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace {

using namespace lorvane;

/// The fixture module by itself, loaded and on its first slide; one for the whole run (the engines keep
/// their clocks across a loop reset).
struct Lesson {
    rt::testing::Harness harness;
    rt::Ptr<rt::PackageLoader> loader;

    Lesson() {
        testkit::freshRun();
        Global::clearLoadPattern();
        Global::enterFrameList.clear();
        installApp();
        const auto folder = std::filesystem::path(benchSourceDir) / "tests/fixtures/lesson";
        loader = rt::TopLevel::start(harness.stagePtr(), folder, "LS_01_01.pkg");
        for (int i = 0; i < 100 && !Global::module(); ++i) harness.advance(100);
        harness.advance(1000);
    }
    ~Lesson() {
        if (auto flow = Global::workFlowSlot().made()) std::static_pointer_cast<WorkFlow>(flow)->clear();
        utils::Tween::killAll();
        Global::resetVar();
        testkit::freshRun();
    }
    [[nodiscard]] bool ready() const { return Global::module() && Global::slideControl(); }
    static Lesson& run() {
        static Lesson lesson;
        return lesson;
    }
};

/// A character clip whose mouth the talking manager moves while speech plays.
rt::Ptr<rt::Clip> character(double x) {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 3;
    timeline->labels = {{"default", 1}, {"little", 2}, {"wide", 3}};
    auto mouth = rt::Clip::fromTimeline(timeline);
    mouth->setName("mouth");
    auto face = rt::make<rt::Clip>();
    auto head = rt::make<rt::Shape>();
    head->graphics().beginFill(0xf4c27a);
    head->graphics().drawCircle(0, 0, 60);
    head->graphics().endFill();
    face->addChild(head);
    face->addChild(mouth);
    face->setX(x);
    face->setY(420);
    return face;
}

void BM_BusyLessonFrame(benchmark::State& state) {
    Lesson& lesson = Lesson::run();
    if (!lesson.ready()) return state.SkipWithError("the module did not start");
    Global::slideControl()->gotoCurSlide();
    lesson.harness.advance(1500);
    const auto& root = Global::module();
    for (double x : {120.0, 680.0}) {
        auto face = character(x);
        root->addChild(face);
        utils::TalkingManager::checkAndAddAvatarToList(face);
    }
    for (int i = 0; i < 20; ++i) {
        auto dot = rt::make<rt::Shape>();
        dot->graphics().beginFill(0x3366cc + i * 1000);
        dot->graphics().drawCircle(0, 0, 14);
        dot->graphics().endFill();
        dot->setX(40 * i);
        dot->setY(560);
        root->addChild(dot);
        utils::Tween::to(rt::Value(rt::Ptr<rt::Object>(dot)), 10000,
                         rt::Value::dict({{"x", 40 * i + 600}, {"y", 160}, {"alpha", 0.2}}));
    }
    rt::StageRenderer renderer(1067, 600);
    auto karaoke = Global::speechKaraoke();
    for (auto _ : state) {
        if (karaoke->param().isDict() && !karaoke->param().asDict().get("tweenObjStart").toBool()) {
            state.PauseTiming();
            karaoke->replay();
            state.ResumeTiming();
        }
        lesson.harness.advanceFrames(1);
        if (state.range(0)) renderer.render(lesson.harness.stage());
    }
}
// render:0 is the per-frame loop alone.
BENCHMARK(BM_BusyLessonFrame)->ArgName("render")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SlideChange(benchmark::State& state) {
    Lesson& lesson = Lesson::run();
    if (!lesson.ready()) return state.SkipWithError("the module did not start");
    auto control = Global::slideControl();
    lesson.harness.advance(2000);
    bool forward = true;
    for (auto _ : state) {
        if (forward) control->gotoNextSlide();
        else control->gotoBackSlide();
        control->initWorkFlow();
        forward = !forward;
        // The frames that finish the transition and build the new screen are part of the change.
        lesson.harness.advanceFrames(20);
    }
}
BENCHMARK(BM_SlideChange)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
