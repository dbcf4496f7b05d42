// Speed of the text work a lesson does every frame: a karaoke laying its highlight over a growing range,
// and a field reading and writing its HTML.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "runtime/text/TextField.hpp"

namespace {

const char* LESSON =
    "<font color=\"#000000\">Look at the farm. There are <b>three</b> cows, <font "
    "color=\"#ff0000\">five</font> "
    "hens and <a href=\"event:two\">two</a> pigs. How many animals live on the farm? Count them one by one "
    "and "
    "tap the number you found. Then listen to the farmer and answer his question.</font>";

rt::Ptr<rt::TextField> lessonField() {
    auto f = rt::make<rt::TextField>();
    f->setWidth(735);
    f->setWordWrap(true);
    f->setMultiline(true);
    f->setHtmlText(LESSON);
    return f;
}

void BM_KaraokeFrame(benchmark::State& state) {
    auto f = lessonField();
    rt::TextFormat highlight = f->defaultTextFormat();
    highlight.color = 0x0000FF;
    int count = 1;
    for (auto _ : state) {
        f->setTextFormat(highlight, 0, count);
        benchmark::DoNotOptimize(f->numLines());
        count = count % f->length() + 1;
    }
}
BENCHMARK(BM_KaraokeFrame);

void BM_HtmlRoundTrip(benchmark::State& state) {
    auto f = lessonField();
    std::string html = f->htmlText();
    for (auto _ : state) {
        f->setHtmlText(html);
        benchmark::DoNotOptimize(html = f->htmlText());
    }
}
BENCHMARK(BM_HtmlRoundTrip);

void BM_CharIndexAtPoint(benchmark::State& state) {
    auto f = lessonField();
    for (auto _ : state) benchmark::DoNotOptimize(f->getCharIndexAtPoint(300, 30));
}
BENCHMARK(BM_CharIndexAtPoint);

// A text in as many colours as it has spans (a karaoke's saved HTML, a pasted page): reading it should
// cost in proportion to its length. `separator` is what stands between the spans.
std::string colourSpans(int spans, const char* separator) {
    std::string html;
    char span[64];
    for (int i = 0; i < spans; ++i) {
        std::snprintf(span, sizeof span, "<font color=\"#%06X\">n%d</font>%s", i * 37 & 0xFFFFFF, i % 10, separator);
        html += span;
    }
    return html;
}

void readColourSpans(benchmark::State& state, const char* separator) {
    const std::string html = colourSpans(static_cast<int>(state.range(0)), separator);
    auto f = rt::make<rt::TextField>();
    for (auto _ : state) {
        f->setHtmlText(html);
        benchmark::DoNotOptimize(f->length());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}

void BM_HtmlColourSpansInOneParagraph(benchmark::State& state) { readColourSpans(state, " "); }
BENCHMARK(BM_HtmlColourSpansInOneParagraph)->RangeMultiplier(2)->Range(1000, 16000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_HtmlColourSpansEachInAParagraph(benchmark::State& state) { readColourSpans(state, "<br>"); }
BENCHMARK(BM_HtmlColourSpansEachInAParagraph)->RangeMultiplier(2)->Range(1000, 16000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
