// Loading and instantiating a package of 500 symbols, next to a bare XML parse of the same file: the
// package loader should stay within three times the parse. BM_LoadOverParse gives that ratio fairly: both
// sides warm (page faults and allocator growth paid before timing), timed in the same iterations, and
// taken in turn, parse first and load first alternately.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/Package.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/SymbolFactory.hpp"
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

void pugixmlParse(const std::string& text) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
}

// One load as the app does it: the previous domain is torn down by the next one's load.
void loadAndInstantiate() {
    auto domain = rt::make<rt::ClassDomain>();
    auto loader = rt::make<rt::PackageLoader>();
    loader->load("Bench.pkg", domain);
    rt::Loop::main().advance(0);
    for (int i = 0; i < SYMBOLS; ++i) benchmark::DoNotOptimize(domain->instantiate("bench.S" + std::to_string(i)));
    // The stage frame after: new clips run their frame 1 and are forgotten by the frame step.
    rt::Clip::runEnteredFrameActions();
}

struct Fixture {
    // A folder of this process's own: a run beside it rewrites its file, and loads of a file being written fail.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lorvane-bench-load-" + std::to_string(getpid()));
    std::string text = packageText();
    Fixture() {
        // The heap keeps what is freed at its top, as it does once the process has unmapped a block as big as
        // the parse's document: otherwise it hands the bare parse's memory back to the system after every
        // parse, and the parse pays a page fault a page each time while the loader, which keeps its blocks,
        // does not. Big blocks are still mapped and unmapped as they come, so a load that takes its big
        // blocks fresh still pays for it.
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Bench.pkg", std::ios::binary) << text;
        rt::Files::main().setAppFolder(folder);
        // Warm-up, so that no benchmark pays the first touches of memory and the heap's growth that whichever
        // ran first used to pay alone.
        for (int i = 0; i < 5; ++i) {
            pugixmlParse(text);
            loadAndInstantiate();
        }
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) pugixmlParse(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// The process's page faults so far (each a page of memory taken fresh from the system).
double pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// "page_faults": the page faults a load.
void BM_LoadAndInstantiatePackage(benchmark::State& state) {
    fixture();
    const double before = pageFaults();
    for (auto _ : state) loadAndInstantiate();
    state.counters["page_faults"] = (pageFaults() - before) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}
BENCHMARK(BM_LoadAndInstantiatePackage)->Unit(benchmark::kMillisecond);

// Each iteration times one bare parse and one load, their order swapped every iteration; the time reported is
// the load's, and "ratio" is the load's total over the parse's. "parse_faults" and "load_faults" are the page
// faults of each (a side that takes its memory fresh from the system pays for it in the kernel).
void BM_LoadOverParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = fixture().text;
    Clock::duration parse{}, load{};
    double parseFaults = 0, loadFaults = 0;
    bool parseFirst = true;
    for (auto _ : state) {
        const auto timeParse = [&] {
            const double faults = pageFaults();
            const auto t = Clock::now();
            pugixmlParse(text);
            parse += Clock::now() - t;
            parseFaults += pageFaults() - faults;
        };
        const auto timeLoad = [&] {
            const double faults = pageFaults();
            const auto t = Clock::now();
            loadAndInstantiate();
            const auto took = Clock::now() - t;
            load += took;
            loadFaults += pageFaults() - faults;
            return took;
        };
        if (parseFirst) timeParse();
        const auto took = timeLoad();
        if (!parseFirst) timeParse();
        parseFirst = !parseFirst;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["parse_ms"] = ms(parse);
    state.counters["load_ms"] = ms(load);
    state.counters["ratio"] = ms(load) / ms(parse);
    state.counters["parse_faults"] = parseFaults / static_cast<double>(state.iterations());
    state.counters["load_faults"] = loadFaults / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadOverParse)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// The load's phases one by one, without the loader's file reading and events: the package's parse, the
// definitions of its classes (timelines, drawings), an instance of every symbol with the frame after,
// and the teardown of the domain and package. The time reported is their sum.
void BM_LoadPhases(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = fixture().text;
    Clock::duration phases[4]{};
    for (auto _ : state) {
        auto t = Clock::now();
        const auto lap = [&](int phase) {
            const auto now = Clock::now();
            phases[phase] += now - t;
            t = now;
        };
        const auto begin = t;
        auto package = std::make_shared<const rt::Package>(rt::Package::parse(text, "Bench.pkg"));
        lap(0);
        auto domain = rt::make<rt::ClassDomain>();
        rt::SymbolFactory::define(package, domain, {}, {});
        lap(1);
        for (int i = 0; i < SYMBOLS; ++i) benchmark::DoNotOptimize(domain->instantiate("bench.S" + std::to_string(i)));
        rt::Clip::runEnteredFrameActions();
        lap(2);
        domain.reset();
        package.reset();
        lap(3);
        state.SetIterationTime(std::chrono::duration<double>(t - begin).count());
    }
    const char* const names[] = {"parse_ms", "define_ms", "instantiate_ms", "teardown_ms"};
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] =
            std::chrono::duration<double, std::milli>(phases[i]).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadPhases)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
