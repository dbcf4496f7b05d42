// Sound: decoding next to libmpg123 alone, mixing eight channels, and one spectrum reading.

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/audio/AudioDecoder.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/time/Loop.hpp"

namespace {

/// A 30 s MP3 made once by sox and lame: a melody of tones with a little noise, at `rate` and `channels`.
const std::vector<std::uint8_t>& mp3(int rate, int channels) {
    // Read once per rate and channel count and kept for the life of the process. Inserting another
    // key does not move a map's elements, so the references the benchmarks hold stay valid.
    static std::map<std::pair<int, int>, std::vector<std::uint8_t>> made;
    auto& bytes = made[{rate, channels}];
    // Empty means not read yet, so a stream that could not be made is tried again at the next
    // call.
    if (!bytes.empty()) return bytes;
    const auto dir = std::filesystem::temp_directory_path() / "lorvane-bench-audio";
    std::filesystem::create_directories(dir);
    const auto file = dir / ("30s-" + std::to_string(rate) + "-" + std::to_string(channels) + ".mp3");
    // The file stays in the temp folder between runs, so later runs skip the encoding and decode
    // the same bytes.
    if (!std::filesystem::exists(file)) {
        const std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                    " -t wav - synth 30 sine 220-880 sine 330 whitenoise vol 0.3 2>/dev/null | lame "
                                    "--quiet - '" + file.string() + "'";
        if (std::system(command.c_str()) != 0) std::cerr << "could not make " << file << " (sox and lame)\n";
    }
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

/// The same stream decoded by libmpg123 alone, to floats, the least any decoder of it has to do.
/// With `toMixerFormat`, libmpg123 also converts to 44100 Hz stereo by itself (its own resampler).
std::size_t decodeWithMpg123Alone(const std::vector<std::uint8_t>& bytes, bool toMixerFormat) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    // Forcing floats is what lets the loop below read the output bytes as `float`, whatever the
    // stream's own encoding.
    mpg123_param(h, MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET | (toMixerFormat ? MPG123_FORCE_STEREO : 0), 0);
    if (toMixerFormat) mpg123_param(h, MPG123_FORCE_RATE, 44100, 0);
    mpg123_open_feed(h);
    // The whole stream goes in at once, so the loop never has to feed more: when libmpg123 asks
    // for input, the stream is used up.
    mpg123_feed(h, bytes.data(), bytes.size());
    std::vector<float> out;
    for (;;) {
        off_t num = 0;
        unsigned char* audio = nullptr;
        std::size_t size = 0;
        const int ret = mpg123_decode_frame(h, &num, &audio, &size);
        // `size` counts bytes: a stereo frame of 1152 samples per channel is 9216 bytes, so 2304
        // floats.
        if (ret == MPG123_OK) {
            const auto* f = reinterpret_cast<const float*>(audio);
            out.insert(out.end(), f, f + size / sizeof(float));
        } else if (ret == MPG123_NEW_FORMAT) {
            // Reported before the first samples and carrying none. The length is in samples per
            // channel, so it is multiplied by the channels: 30 s at 44100 Hz stereo reserves about
            // 2.6 million floats. Without a known length the vector just grows as it fills.
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            if (mpg123_length(h) > 0) out.reserve(std::size_t(mpg123_length(h)) * std::size_t(channels));
        } else {
            // Out of input, done or an error: each ends the decode with what came out so far.
            break;
        }
    }
    mpg123_delete(h);
    return out.size();
}

// The arguments are the rate and the channel count. The MP3 is fetched before the loop, so making
// or reading it is not timed.
void BM_DecodeMp3(benchmark::State& state) {
    const auto& bytes = mp3(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto r = rt::audio::decodeToMixerFormat(bytes);
        benchmark::DoNotOptimize(r.pcm.samples.data());
    }
}

// Keeps the stream's own rate and channels, so at 22050 Hz mono it does less than
// `decodeToMixerFormat`, which also resamples.
void BM_DecodeMp3WithMpg123Alone(benchmark::State& state) {
    const auto& bytes = mp3(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(decodeWithMpg123Alone(bytes, false));
}

void BM_DecodeMp3WithMpg123AloneToMixerFormat(benchmark::State& state) {
    const auto& bytes = mp3(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(decodeWithMpg123Alone(bytes, true));
}

// 44100 Hz stereo needs no resampling; 22050 Hz mono (the narration) is resampled and made stereo.
BENCHMARK(BM_DecodeMp3)->Args({44100, 2})->Args({22050, 1})->Unit(benchmark::kMillisecond);
// RatioReporter finds these runs by function name and arguments, so a change to either here must
// be made there too, or its ratio line is not printed.
BENCHMARK(BM_DecodeMp3WithMpg123Alone)->Args({44100, 2})->Args({22050, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3WithMpg123AloneToMixerFormat)->Args({22050, 1})->Unit(benchmark::kMillisecond);

// Two floats a frame: 10 s gives 441000 frames, 882000 floats. A fixed seed gives the same samples
// in every run.
std::vector<float> noise(double seconds, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-0.2f, 0.2f);
    std::vector<float> f(std::size_t(seconds * 44100) * 2);
    for (float& s : f) s = d(rng);
    return f;
}

/// Ten seconds of eight overlapping channels with volumes and pans, mixed as the virtual clock passes.
void BM_Mix8ChannelsFor10Seconds(benchmark::State& state) {
    std::vector<rt::Ptr<rt::Sound>> sounds;
    for (unsigned i = 0; i < 8; ++i) sounds.push_back(rt::Sound::fromFrames(noise(10, i)));
    for (auto _ : state) {
        // Clearing the last round and starting the channels is left out of the time; only the
        // clock's advance, which does the mixing, is measured.
        state.PauseTiming();
        rt::Loop::main().reset();
        rt::SoundMixer::reset();
        // Volumes run from 0.5 to 0.85 and pans from -1 to 0.75, so no two channels share a
        // setting.
        for (unsigned i = 0; i < 8; ++i) sounds[i]->play(0, 0, {0.5 + 0.05 * i, -1.0 + 0.25 * i});
        state.ResumeTiming();
        rt::Loop::main().advance(10000);
    }
    // Seconds of work per second of audio, shown in ms by the inverted rate below.
    state.counters["ms per audio second"] = benchmark::Counter(10.0 * double(state.iterations()),
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix8ChannelsFor10Seconds)->Unit(benchmark::kMillisecond);

void BM_ComputeSpectrum(benchmark::State& state) {
    rt::Loop::main().reset();
    rt::SoundMixer::reset();
    rt::Sound::fromFrames(noise(10, 7))->play();
    // Half a second in, the sound is playing. The clock then stands still, so every reading is of
    // the same moment.
    rt::Loop::main().advance(500);
    rt::SoundMixer::SpectrumArray bins{};
    for (auto _ : state) {
        rt::SoundMixer::computeSpectrum(bins);
        benchmark::DoNotOptimize(bins.data());
    }
}
BENCHMARK(BM_ComputeSpectrum)->Unit(benchmark::kMicrosecond);

/// Prints, after the table, the decode ratios against libmpg123 alone (goal: at most 1.2).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Keyed by full name, such as "BM_DecodeMp3/44100/2". The times are in each benchmark's
        // own unit, so a ratio holds only while both sides use milliseconds.
        for (const Run& r : runs) _times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        struct Pair {
            const char* args;
            const char* baseline;
            const char* what;
        };
        for (const Pair& p : {Pair{"44100/2", "BM_DecodeMp3WithMpg123Alone/", "against its own decode"},
                              Pair{"22050/1", "BM_DecodeMp3WithMpg123Alone/", "against its own decode at 22050 Hz mono"},
                              Pair{"22050/1", "BM_DecodeMp3WithMpg123AloneToMixerFormat/",
                                   "against libmpg123 converting to 44100 Hz stereo itself"}}) {
            const auto ours = _times.find(std::string("BM_DecodeMp3/") + p.args);
            const auto alone = _times.find(std::string(p.baseline) + p.args);
            // A filter on the command line can leave either side out; that pair is then skipped.
            // 60 ms against 50 ms prints 1.20.
            if (ours != _times.end() && alone != _times.end() && alone->second > 0)
                std::printf("decode ratio %s %s: %.2f (goal <= 1.2)\n", p.args, p.what, ours->second / alone->second);
        }
    }

private:
    std::map<std::string, double> _times;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN, because the reporter has to be handed to the run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
