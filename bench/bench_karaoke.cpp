// One frame of a karaoke reading a 400-character text in 5 s: every frame colours about three more
// characters, so the field is formatted and laid out again on each, as a frame's rendering would
// (goal: well under 1 ms a frame). Each run of the function starts on a fresh clock that the tween
// engine has taken up, so no run measures a karaoke that waits for an earlier run's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/audio/Sound.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Global.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Tween.hpp"

using lorvane::Global;
using lorvane::text::TextKaraoke;
using lorvane::utils::Tween;

namespace {

void BM_KaraokeFrameOf400Characters(benchmark::State& state) {
    rt::setTraceSink([](std::string_view) {});
    auto& loop = rt::Loop::main();
    Tween::killAll();
    loop.reset();
    Tween::updateAll();
    Global::bank = std::make_shared<lorvane::load::BankTable>();
    auto sounds = rt::make<lorvane::load::Bank>();
    (*Global::bank)[lorvane::load::BankType::AUDIO] = sounds;
    sounds->setItem("reading", rt::Value(rt::Sound::fromFrames(std::vector<float>(44100 * 2 * 5))));

    auto field = rt::make<rt::TextField>();
    field->setWidth(735);
    field->setHeight(200);
    field->setWordWrap(true);
    std::string text;
    while (text.size() < 400) text += "Count the cows in the field, then the pigs. ";
    field->setText(text.substr(0, 400));
    auto karaoke = TextKaraoke::play("reading", field, rt::Value::dict({{"fill", "no"}, {"click", "no"}}));
    Tween::updateAll();
    double colouredSum = 0;
    for (auto _ : state) {
        loop.advance(1000.0 / 30);
        Tween::updateAll();
        if (!karaoke->tweenObjStart()) karaoke->replay();
        // What the frame's rendering asks of the field first: its layout with the new colours.
        benchmark::DoNotOptimize(field->textHeight());
        colouredSum += karaoke->param().asDict().get("jishu").toNumber();
    }
    // About 200 on average when every frame coloured its share; 0 when the karaoke never ran.
    state.counters["coloured"] = colouredSum / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (colouredSum <= 0) state.SkipWithError("the karaoke coloured nothing: the run measured no work");
    TextKaraoke::gc();
    Tween::killAll();
    Global::bank.reset();
}
BENCHMARK(BM_KaraokeFrameOf400Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
