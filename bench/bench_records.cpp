// The learner's recording: encoding ten seconds of microphone samples as WAV, reading them back for
// playback, and one mixing request of the WAV player (8192 frames, four sounds at once).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "src/records/AudioSamples.hpp"
#include "src/records/Wav.hpp"
#include "src/records/WavSound.hpp"
#include "src/records/WavSoundChannel.hpp"
#include "src/records/WavSoundPlayer.hpp"
#include "src/records/WaveEncoder.hpp"

using namespace lorvane::records;

namespace {

// A sine of amplitude 0.5, so samples stay between -0.5 and 0.5; at 0.05 radian a step it repeats
// after about 126 samples.
std::vector<float> voice(std::size_t samples) {
    std::vector<float> v(samples);
    for (std::size_t i = 0; i < samples; ++i) v[i] = float(0.5 * std::sin(double(i) * 0.05));
    return v;
}

void BM_EncodeTenSecondsOfRecording(benchmark::State& state) {
    const auto samples = voice(441000);
    WaveEncoder encoder;
    for (auto _ : state) benchmark::DoNotOptimize(encoder.encode(samples, 1)->data.data());
    // Counts the float input, 441000 * 4 = 1764000 bytes a round. The decoding benchmark counts
    // WAV bytes instead, so the two rates do not compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(samples.size() * sizeof(float)));
}
BENCHMARK(BM_EncodeTenSecondsOfRecording);

void BM_DecodeTenSecondsOfRecording(benchmark::State& state) {
    WaveEncoder encoder;
    // Encoded once before the loop, so that only decoding is timed.
    const auto bytes = encoder.encode(voice(441000), 1)->data;
    for (auto _ : state) benchmark::DoNotOptimize(Wav().decode(bytes).left.data());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeTenSecondsOfRecording);

void BM_MixFourSoundsIntoOneRequest(benchmark::State& state) {
    WaveEncoder encoder;
    // One sound serves all four channels, so its samples are encoded once, outside the timed loop.
    auto sound = rt::make<WavSound>(encoder.encode(voice(441000), 1)->data);
    std::vector<rt::Ptr<WavSoundChannel>> channels;
    for (int i = 0; i < 4; ++i)
        channels.push_back(rt::make<WavSoundChannel>(sound, rt::make<rt::SoundChannel>(), 0, 1000000));
    AudioSamples mix(AudioSetting(2), WavSoundPlayer::MAX_BUFFERSIZE);
    for (auto _ : state) {
        // Emptying the buffer is part of the measured round; without it a round would start from
        // the samples the last one left.
        mix.clearSamples();
        for (const auto& c : channels) c->buffer(mix);
        benchmark::DoNotOptimize(mix.left.data());
    }
    // Items are frames of the finished mix, 8192 a round, not 4 * 8192 channel frames.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(WavSoundPlayer::MAX_BUFFERSIZE));
}
BENCHMARK(BM_MixFourSoundsIntoOneRequest);

}  // namespace
BENCHMARK_MAIN();
