// Loading and instantiating a package of 500 symbols, next to a bare XML parse of the same file: the
// package loader should stay within three times the parse.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/Package.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/time/Loop.hpp"

namespace {

constexpr int SYMBOLS = 500;

// Symbols of a few children each (shapes, a path, a nested symbol) with keys, labels, actions and fields.
std::string packageText() {
    std::string xml = "<package main=\"bench.S0\" frameRate=\"30\">\n";
    for (int i = SYMBOLS - 1; i >= 0; --i) {
        const std::string n = std::to_string(i);
        xml += "  <symbol class=\"bench.S" + n + "\" frames=\"10\">\n"
               "    <label frame=\"1\" name=\"start\"/><label frame=\"10\" name=\"end\"/>\n"
               "    <child name=\"bg\" frames=\"1-10\"><shape><rect x=\"0\" y=\"0\" w=\"120\" h=\"40\" r=\"8\" fill=\"#44aa44\" stroke=\"#225522\"/></shape></child>\n"
               "    <child name=\"icon\" frames=\"1-10\" x=\"10\" y=\"5\"><shape><path d=\"M0 0 L10 0 L10 10 Q5 15 0 10 Z\" fill=\"#ff0000\"/></shape>\n"
               "      <key frame=\"10\" x=\"100\" rotation=\"45\" tween=\"easeInOut\"/></child>\n";
        if (i + 1 < SYMBOLS) xml += "    <child name=\"inner\" frames=\"1-5\" symbol=\"bench.S" + std::to_string(i + 1 < SYMBOLS ? SYMBOLS - 1 : i) + "\" x=\"3\"/>\n";
        xml += "    <action frame=\"10\">stop</action>\n"
               "    <field name=\"speed\" type=\"number\">" + n + "</field><field name=\"title\">Symbol " + n + "</field>\n"
               "  </symbol>\n";
    }
    return xml + "</package>\n";
}

struct Fixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "lorvane-bench-load";
    std::string text = packageText();
    Fixture() {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Bench.pkg", std::ios::binary) << text;
        rt::Files::main().setAppFolder(folder);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

void BM_LoadAndInstantiatePackage(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        auto domain = rt::make<rt::ClassDomain>();
        auto loader = rt::make<rt::PackageLoader>();
        loader->load("Bench.pkg", domain);
        rt::Loop::main().advance(0);
        for (int i = 0; i < SYMBOLS; ++i)
            benchmark::DoNotOptimize(domain->instantiate("bench.S" + std::to_string(i)));
        // The stage frame after: new clips run their frame 1 and are forgotten by the frame step.
        rt::Clip::runEnteredFrameActions();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}
BENCHMARK(BM_LoadAndInstantiatePackage)->Unit(benchmark::kMillisecond);

}  // namespace


namespace {
void BM_PackageParseOnly(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) benchmark::DoNotOptimize(rt::Package::parse(text, "Bench.pkg"));
}
BENCHMARK(BM_PackageParseOnly)->Unit(benchmark::kMillisecond);
void BM_InstantiateLoadedPackage(benchmark::State& state) {
    fixture();
    auto domain = rt::make<rt::ClassDomain>();
    auto loader = rt::make<rt::PackageLoader>();
    loader->load("Bench.pkg", domain);
    rt::Loop::main().advance(0);
    for (auto _ : state) {
        for (int i = 0; i < SYMBOLS; ++i) benchmark::DoNotOptimize(domain->instantiate("bench.S" + std::to_string(i)));
        rt::Clip::runEnteredFrameActions();
    }
}
BENCHMARK(BM_InstantiateLoadedPackage)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
