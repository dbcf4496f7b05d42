// Laying out an instruction of about 60 words with three pictures into rows of one-line pieces, as a
// screen does when its picture text is set (goal: a few milliseconds, well inside one frame).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/core/Trace.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/MTextField.hpp"
#include "src/text/SplitTextField.hpp"

namespace {

class Icon : public rt::Container {
    RT_OBJECT(Icon, rt::Container)

public:
    void onCreate() override {
        graphics().beginFill(0x3366CC);
        graphics().drawRect(0, 0, 30, 20);
        graphics().endFill();
    }
};

void BM_SplitSixtyWordsWithThreePictures(benchmark::State& state) {
    rt::setTraceSink([](std::string_view) {});
    rt::ClassRegistry::main().add<Icon>("com.lorvane.bench.Icon");
    auto screen = rt::make<rt::Container>();
    auto editorField = rt::make<rt::TextField>();
    editorField->setWidth(600);
    rt::TextFormat format;
    format.size = 22;
    editorField->setDefaultTextFormat(format);
    screen->addChild(editorField);
    auto field = rt::make<lorvane::display::MTextField>(editorField);
    field->imgSelector = rt::Value::dict({{"icon", "com.lorvane.bench.Icon"}});

    std::string text;
    for (int sentence = 0; sentence < 3; ++sentence)
        text += "When you are not sure what to do next, tap the <b>button</b> [image=icon][/image] and listen to the "
                "helper before you try again. ";
    int round = 0;
    for (auto _ : state) field->setHtmlText(text + std::to_string(round++));
    state.counters["rows"] = static_cast<double>(lorvane::text::SplitTextField::lineIncludeObj.size());
}
BENCHMARK(BM_SplitSixtyWordsWithThreePictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
