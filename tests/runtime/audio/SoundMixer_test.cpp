/*
 * Checks what the mixer puts out against numbers worked out by hand, mostly by recording a run and
 * decoding the file. A test opens the recording, plays constant levels or sines, advances the loop
 * to have them mixed, and closes the device with finishOutput() before it reads samples; side()
 * and level() reduce a stretch of one side to its mean. Two tests read computeSpectrum() instead,
 * and the last one puts in a device of its own to see when the mixer calls it in use.
 */
#include "runtime/audio/SoundMixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "runtime/audio/Sound.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

/// The samples of one side of `pcm` between two times, ms.
std::vector<float> side(const audio::PcmData& pcm, int channel, double fromMs, double toMs) {
    // Times are cut down to whole frames and the end is left out: 201 to 400 ms is frames 8864 to
    // 17639. A stretch past the end of pcm gives fewer samples, or none.
    std::vector<float> out;
    for (std::size_t f = std::size_t(fromMs * 44.1); f < std::size_t(toMs * 44.1) && f < pcm.frames(); ++f)
        out.push_back(pcm.samples[f * 2 + std::size_t(channel)]);
    return out;
}

// The mean keeps the sign, so an inverted constant level reads negative. An empty stretch fails
// the test and gives -1 instead of dividing by zero.
double level(const std::vector<float>& s) {
    EXPECT_FALSE(s.empty());
    return s.empty() ? -1 : std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
}

TEST_F(AudioTest, VolumesAndPanShapeTheMixedOutput) {
    struct Case {
        const char* name;
        // Both hold a volume and a pan; a pan to one side turns down the other. In the case
        // "both", 0.4 * 0.5 * 0.5 = 0.1 on the left, and the pan of -0.5 halves that to 0.05 on
        // the right.
        SoundTransform channel, master;
        double left, right;
    };
    // A constant level of 0.4 on both sides, so each case reads as two numbers.
    const std::vector<Case> cases{
        {"as recorded", {1, 0}, {1, 0}, 0.4, 0.4},
        {"half volume", {0.5, 0}, {1, 0}, 0.2, 0.2},
        {"left only", {1, -1}, {1, 0}, 0.4, 0.0},
        {"half right", {1, 0.5}, {1, 0}, 0.2, 0.4},
        {"master volume", {1, 0}, {0.25, 0}, 0.1, 0.1},
        {"master muted", {1, 0}, {0, 0}, 0.0, 0.0},
        {"both", {0.5, -0.5}, {0.5, 0}, 0.1, 0.05},
        // A channel's volume is heard within 0 to 1: never phase-inverted, never louder than recorded.
        {"below silence", {-0.1, 0}, {1, 0}, 0.0, 0.0},
        {"above full", {2.5, 0}, {1, 0}, 0.4, 0.4},
    };
    auto sound = Sound::fromFrames(testaudio::constantFrames(200, 0.4f, 0.4f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundMixer::reset();
        recordOutput("transform.wav");
        SoundMixer::setSoundTransform(c.master);
        sound->play(0, 0, c.channel);
        // Runs 100 ms past the end of the sound, so that the last check has silence to read.
        Loop::main().advance(300);
        auto out = finishOutput();
        EXPECT_NEAR(level(side(out, 0, 0, 200)), c.left, 1e-3);
        EXPECT_NEAR(level(side(out, 1, 0, 200)), c.right, 1e-3);
        EXPECT_NEAR(level(side(out, 0, 200, 300)), 0, 1e-4);
    }
}

TEST_F(AudioTest, AChannelsTransformChangesWhatIsMixedFromThenOn) {
    recordOutput("change.wav");
    auto channel = Sound::fromFrames(testaudio::constantFrames(400, 0.4f, 0.4f))->play();
    Loop::main().advance(200);
    EXPECT_NEAR(channel->leftPeak(), 0.4, 1e-6);
    channel->setSoundTransform({0.5, 1});
    Loop::main().advance(100);
    EXPECT_NEAR(channel->leftPeak(), 0.0, 1e-6);
    EXPECT_NEAR(channel->rightPeak(), 0.2, 1e-6);
    Loop::main().advance(200);
    auto out = finishOutput();
    EXPECT_NEAR(level(side(out, 0, 0, 200)), 0.4, 1e-3);
    // Starts 1 ms, about 44 frames, after the change, so that frames at the change itself stay out
    // of the mean.
    EXPECT_NEAR(level(side(out, 0, 201, 400)), 0.0, 1e-3);
    EXPECT_NEAR(level(side(out, 1, 201, 400)), 0.2, 1e-3);
}

TEST_F(AudioTest, OverlappingSoundsAddUpAndStopAllSilencesThem) {
    recordOutput("overlap.wav");
    auto a = Sound::fromFrames(testaudio::constantFrames(1000, 0.3f, 0.3f));
    // The negative right side shows that samples add with their signs: 0.3 + 0.2 = 0.5 on the
    // left, 0.3 - 0.2 = 0.1 on the right.
    auto b = Sound::fromFrames(testaudio::constantFrames(1000, 0.2f, -0.2f));
    a->play();
    Loop::main().schedule(200, [&] { b->play(); });
    Loop::main().schedule(600, [] { SoundMixer::stopAll(); });
    Loop::main().advance(800);
    auto out = finishOutput();
    EXPECT_NEAR(double(out.frames()), 800 * 44.1, 1);
    EXPECT_NEAR(level(side(out, 0, 0, 200)), 0.3, 1e-3);
    EXPECT_NEAR(level(side(out, 0, 201, 600)), 0.5, 1e-3);
    EXPECT_NEAR(level(side(out, 1, 201, 600)), 0.1, 1e-3);
    EXPECT_NEAR(level(side(out, 0, 601, 800)), 0.0, 1e-4);
}

TEST_F(AudioTest, TheAudioOutFileHoldsExactlyWhatWasPlayed) {
    recordOutput("exact.wav");
    auto tone = testaudio::sineFrames(250, 441, 0.8);
    Loop::main().advance(100);
    Sound::fromFrames(tone)->play();
    Loop::main().advance(400);
    auto out = finishOutput();
    ASSERT_EQ(out.frames(), std::size_t(500 * 44.1));
    const std::size_t start = 4410;
    for (std::size_t f = 0; f < out.frames(); ++f) {
        // f >= start is tested first because f - start is unsigned and would wrap for earlier
        // frames.
        const bool inTone = f >= start && f - start < tone.size() / 2;
        const float expected = inTone ? tone[(f - start) * 2] : 0.0f;
        ASSERT_NEAR(out.samples[f * 2], expected, 1.0 / 16000) << "frame " << f;
    }
}

TEST_F(AudioTest, TheSpectrumPeaksAtTheBinOfASine) {
    struct Case {
        int bin;
        double amplitude;
        SoundTransform transform;
    };
    for (const Case& c : {Case{20, 0.5, {}}, Case{5, 1.0, {}}, Case{100, 0.25, {1, 1}}}) {
        SCOPED_TRACE(c.bin);
        SoundMixer::reset();
        SoundMixer::SpectrumArray bins{};
        ASSERT_TRUE(SoundMixer::computeSpectrum(bins));
        EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f) << "silence reads 0";

        // The frequency at which 512 frames hold a whole number of cycles: bin 20 is 1722.66 Hz,
        // with exactly 20 of them.
        const double hz = c.bin * 44100.0 / 512;
        Sound::fromFrames(testaudio::sineFrames(1000, hz, c.amplitude))->play(0, 0, c.transform);
        Loop::main().advance(300);
        ASSERT_TRUE(SoundMixer::computeSpectrum(bins));
        // The left bins come first and the right ones after them. The right side is the one
        // measured, since the pan of 1 in the third case empties the left.
        const auto right = bins.begin() + SoundMixer::SPECTRUM_BINS;
        EXPECT_EQ(std::max_element(right, bins.end()) - right, c.bin);
        // The documented scale: sqrt(512) / 4 per unit of amplitude, half of it in each neighbour.
        const double reading = c.amplitude * std::sqrt(512.0) / 4;
        EXPECT_NEAR(right[c.bin], reading, 0.01 * reading);
        EXPECT_NEAR(right[c.bin - 1], reading / 2, 0.01 * reading);
        EXPECT_NEAR(right[c.bin + 1], reading / 2, 0.01 * reading);
        // The peak and its two half-size neighbours add up to twice the reading: at amplitude 0.5
        // that is 2.83 + 1.41 + 1.41, about 5.66.
        const double leftSum = std::accumulate(bins.begin(), right, 0.0);
        if (c.transform.pan == 1) EXPECT_NEAR(leftSum, 0.0, 1e-6);
        else EXPECT_NEAR(leftSum, 2 * reading, 0.05 * reading);
    }
}

TEST_F(AudioTest, OnTheSpectrumScaleAVoiceOpensTheMouthsOnItsWordsAndClosesThemInTheGaps) {
    // The talking mouths read the sum of the 256 left bins each frame: "wide" from 5, "little" from
    // 0.1, "closed" below. The fixture speaks "Apple" (about 60 to 370 ms), is silent, then speaks
    // "Banana" (about 690 to 1140 ms).
    auto sound = make<Sound>();
    ASSERT_TRUE(sound->loadBytes(testaudio::readFile(testaudio::fixture("voice-apple-banana.mp3"))));
    sound->play();
    std::string mouth;
    for (int frame = 1; frame <= 45; ++frame) {
        Loop::main().advance(1000.0 / 30);
        SoundMixer::SpectrumArray bins{};
        SoundMixer::computeSpectrum(bins);
        const double loudness = std::accumulate(bins.begin(), bins.begin() + SoundMixer::SPECTRUM_BINS, 0.0);
        mouth += loudness >= 5 ? 'W' : loudness >= 0.1 ? 'l' : '_';
    }
    SCOPED_TRACE(mouth);
    // Character i is the mouth after (i + 1) / 30 s, and the end index is left out: 2 to 11 covers
    // 100 to 367 ms, 12 to 20 covers 433 to 667 ms, 21 to 34 covers 733 to 1133 ms.
    auto count = [&](int from, int to, char c) { return std::count(mouth.begin() + from, mouth.begin() + to, c); };
    EXPECT_GE(count(2, 11, 'W'), 2) << "Apple";
    EXPECT_LE(count(2, 11, '_'), 1) << "Apple (its p closes the lips)";
    EXPECT_EQ(count(12, 20, '_'), 8) << "the gap";
    EXPECT_GE(count(21, 34, 'W'), 3) << "Banana";
    EXPECT_EQ(count(36, 45, '_'), 9) << "after the end";
}

}  // namespace
}  // namespace rt

namespace rt::testaudio {
namespace {

// A device on the clock that notes what the mixer tells it of its use, and a write while unused.
class UseNotingDevice final : public audio::AudioDevice {
public:
    explicit UseNotingDevice(std::vector<std::string>& notes) : _notes(notes) {}
    [[nodiscard]] audio::StreamFrame framesPlayed() const override { return _clock->framesPlayed(); }
    [[nodiscard]] audio::StreamFrame lookahead() const override { return _clock->lookahead(); }
    [[nodiscard]] double servicePeriodMs() const override { return _clock->servicePeriodMs(); }
    [[nodiscard]] double timeOfFrame(audio::StreamFrame frame) const override { return _clock->timeOfFrame(frame); }
    [[nodiscard]] std::size_t writableFrames() const override { return _clock->writableFrames(); }
    void write(const float* frames, std::size_t count) override {
        // An extra note here breaks the exact lists the test expects, so frames sent before
        // setInUse(true) are caught.
        if (!_inUse && count > 0) _notes.emplace_back("written while unused");
        _clock->write(frames, count);
    }
    [[nodiscard]] bool mayDropSilence() const override { return true; }
    [[nodiscard]] bool needsContinuousStream() const override { return false; }
    bool startCapture() override { return _clock->startCapture(); }
    void stopCapture() override { _clock->stopCapture(); }
    std::size_t readCapture(float* out, std::size_t max) override { return _clock->readCapture(out, max); }
    // Notes changes alone, so a mixer that repeats the same state adds nothing to the list.
    void setInUse(bool inUse) override {
        if (inUse != _inUse) _notes.emplace_back(inUse ? "in use" : "unused");
        _inUse = inUse;
    }

private:
    std::vector<std::string>& _notes;
    std::unique_ptr<audio::AudioDevice> _clock = audio::makeVirtualDevice();
    // Starts in use, so that a first setInUse(false) counts as a change and is noted as "unused".
    bool _inUse = true;
};

TEST_F(AudioTest, TheDeviceRestsWhileNothingPlaysAndIsInUseBeforeASoundIsWritten) {
    std::vector<std::string> notes;
    SoundMixer::useDevice(std::make_unique<UseNotingDevice>(notes));
    Loop::main().advance(50);
    EXPECT_EQ(notes, std::vector<std::string>{"unused"}) << "nothing plays";

    notes.clear();
    auto sound = Sound::fromFrames(constantFrames(100, 0.5f, 0.5f));
    sound->play();
    Loop::main().advance(40);
    EXPECT_EQ(notes, std::vector<std::string>{"in use"}) << "while it plays";
    Loop::main().advance(200);
    EXPECT_EQ(notes, (std::vector<std::string>{"in use", "unused"})) << "after its end";

    notes.clear();
    // Four passes would take 400 ms, so an "unused" within 30 ms of the stop comes from stop() and
    // not from the sound's end.
    auto channel = sound->play(0, 3);
    Loop::main().advance(30);
    channel->stop();
    Loop::main().advance(30);
    EXPECT_EQ(notes, (std::vector<std::string>{"in use", "unused"})) << "stopped";
}

}  // namespace
}  // namespace rt::testaudio
