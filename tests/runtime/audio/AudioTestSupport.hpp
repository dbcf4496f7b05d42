#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/audio/AudioDecoder.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::testaudio {

/// Stereo frames at the mixer rate: `ms` of a constant level on each side.
inline std::vector<float> constantFrames(double ms, float left, float right) {
    std::vector<float> f(std::size_t(std::llround(ms * 44.1)) * 2);
    for (std::size_t i = 0; i < f.size(); i += 2) {
        f[i] = left;
        f[i + 1] = right;
    }
    return f;
}

inline std::vector<float> sineFrames(double ms, double hz, double amplitude) {
    std::vector<float> f(std::size_t(std::llround(ms * 44.1)) * 2);
    for (std::size_t i = 0; i < f.size() / 2; ++i)
        f[2 * i] = f[2 * i + 1] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / 44100.0));
    return f;
}

/// A 16-bit PCM WAV file of interleaved samples.
inline std::vector<std::uint8_t> wavBytes(const std::vector<float>& samples, int rate, int channels) {
    std::vector<std::uint8_t> b;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const std::uint32_t data = std::uint32_t(samples.size() * 2);
    tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(channels, 2);
    put(rate, 4), put(rate * channels * 2, 4), put(channels * 2, 2), put(16, 2), tag("data"), put(data, 4);
    for (float s : samples) put(std::uint16_t(std::int16_t(std::lrint(s * 32767))), 2);
    return b;
}

inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string fixture(const std::string& name) {
    return std::string(LORVANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name;
}

/// A file of the running test's own: ctest runs tests side by side.
inline std::string tempPath(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(LORVANE_BINARY_DIR) / "test-audio" /
               (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("outside-tests"));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

/// True when a playing of `sound` sends its end on the next turn (a sound with nothing to play).
inline bool playingEndsAtOnce(const Ptr<Sound>& sound) {
    bool ended = false;
    sound->play()->addEventListener(Event::SOUND_COMPLETE, Callback::from([&] { ended = true; }));
    Loop::main().advance(1);
    return ended;
}

/// A fresh loop on the virtual clock and a fresh mixer, with the traces captured.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loop::main().reset();
        SoundMixer::reset();
        _previousSink = setTraceSink([this](std::string_view t) { traces.emplace_back(t); });
    }
    void TearDown() override {
        SoundMixer::reset();
        Loop::main().reset();
        setTraceSink(_previousSink);
    }
    /// Plays the run into a WAV file from now on; `finish()` closes it and gives its samples.
    void recordOutput(const std::string& name, const std::string& micIn = "") {
        _outPath = tempPath(name);
        SoundMixer::useDevice(audio::makeVirtualDevice({_outPath, micIn}));
    }
    audio::PcmData finishOutput() {
        SoundMixer::closeDevice();
        auto r = audio::decodeWav(readFile(_outPath));
        EXPECT_TRUE(r.ok()) << r.error;
        return r.pcm;
    }

    std::vector<std::string> traces;

private:
    TraceSink _previousSink;
    std::string _outPath;
};

}  // namespace rt::testaudio
