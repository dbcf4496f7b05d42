// One frame of a karaoke reading a 400-character text in 5 s: every frame colours about three more
// characters, so the field is formatted and laid out again on each (goal: well under 1 ms a frame).
#include <benchmark/benchmark.h>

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
    loop.reset();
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
    for (auto _ : state) {
        loop.advance(1000.0 / 30);
        Tween::updateAll();
        if (!karaoke->tweenObjStart()) karaoke->replay();
    }
    state.counters["coloured"] = karaoke->param().asDict().get("jishu").toNumber();
    TextKaraoke::gc();
    Tween::killAll();
    Global::bank.reset();
}
BENCHMARK(BM_KaraokeFrameOf400Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
