/*
 * Checks how a sound built from WAV bytes is mixed and played. The channel tests call buffer() by
 * hand, so the frames of each mixing buffer can be compared with sums worked out in advance. The
 * player tests go through the shared player instead and read back what the output file recorded
 * while the main loop was advanced. Both rest on one chain: samples are encoded to bytes, the
 * sound decodes them, and a channel scales them by volume and pan and adds them to the mix.
 */
#include "src/records/WavSound.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "runtime/core/Error.hpp"
#include "src/records/Wav.hpp"
#include "src/records/WavSoundPlayer.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace lorvane::records {
namespace {

/// The WAV bytes of a 44100 Hz sound whose samples are `left` (and `right` for a stereo one).
std::vector<std::uint8_t> wav(std::vector<double> left, std::vector<double> right = {}) {
    // The channel count follows from `right`: left empty, the file is mono.
    AudioSamples s(AudioSetting(right.empty() ? 1 : 2));
    s.left = std::move(left);
    s.right = std::move(right);
    return Wav().encode(s);
}
// `playback` is the setting the sound is played in, apart from the one it is encoded with, so a
// stereo file can be played as mono.
rt::Ptr<WavSound> sound(std::vector<double> left, std::vector<double> right = {}, AudioSetting playback = AudioSetting()) {
    return rt::make<WavSound>(wav(std::move(left), std::move(right)), playback);
}
/// Samples that say which frame of the sound they are: k / 32767 for frame k.
std::vector<double> ramp(std::size_t frames) {
    std::vector<double> r(frames);
    // The wrap keeps values within 0 to 1: frame 32767 is 1.0 and frame 32768 is 0 again. k /
    // 32767 is also the level that the 16-bit code k decodes to, so the tests can compare without
    // a tolerance.
    for (std::size_t i = 0; i < frames; ++i) r[i] = double(i % 32768) / 32767;
    return r;
}

/// One mixing pass of channels made directly, outside the player.
class WavSoundChannelTest : public ::testing::Test {
protected:
    rt::Ptr<WavSoundChannel> channel(const rt::Ptr<WavSound>& s, double startTime = 0, int loops = 0,
                                     rt::SoundTransform transform = {}) {
        auto control = rt::make<rt::SoundChannel>();
        control->setSoundTransform(transform);
        auto c = rt::make<WavSoundChannel>(s, control, startTime, loops);
        // Counts the ends of passes for all channels a test makes here, so a second channel goes
        // on from the first one's count.
        c->setCallBack(rt::Callback::from([this] { ++callBacks; }));
        return c;
    }
    // buffer() adds to what is already here, so a test that mixes again clears it first.
    AudioSamples mix{AudioSetting(2), WavSoundPlayer::MAX_BUFFERSIZE};
    int callBacks = 0;
};

// Frames 0 to 49 get 0.5 from each sound, 1.0 together; frames 50 to 99 get 0.5 from the longer
// one alone; frame 100 is past both.
TEST_F(WavSoundChannelTest, SoundsAddUpAtHalfTheirLevelOnEachSideAtPanZero) {
    channel(sound(std::vector<double>(100, 1.0)))->buffer(mix);
    channel(sound(std::vector<double>(50, 1.0)))->buffer(mix);
    EXPECT_DOUBLE_EQ(mix.left[0], 1.0);
    EXPECT_DOUBLE_EQ(mix.right[49], 1.0);
    EXPECT_DOUBLE_EQ(mix.left[50], 0.5);
    EXPECT_DOUBLE_EQ(mix.right[99], 0.5);
    EXPECT_DOUBLE_EQ(mix.left[100], 0.0);
}

TEST_F(WavSoundChannelTest, VolumeAndPanOfTheControlChannelAndTheSidesTaken) {
    const std::vector<double> ones(10, 1.0), minus(10, -1.0);
    struct Case {
        const char* what;
        rt::Ptr<WavSound> sound;
        rt::SoundTransform transform;
        double left, right;
    };
    // The expected level is sample times volume times the share of the side: 0.5 each at pan 0,
    // and 1 and 0 at pan -1. Half volume at the centre gives 1 * 0.5 * 0.5 = 0.25. Stereo played
    // as mono gives 0.5 on both sides because the left samples are taken; a mean of 1 and -1 would
    // be silent.
    const std::vector<Case> cases{
        {"mono, centre", sound(ones), {1, 0}, 0.5, 0.5},
        {"mono, left", sound(ones), {1, -1}, 1.0, 0.0},
        {"mono, right", sound(ones), {1, 1}, 0.0, 1.0},
        {"mono, half volume", sound(ones), {0.5, 0}, 0.25, 0.25},
        {"stereo", sound(ones, minus), {1, 0}, 0.5, -0.5},
        {"stereo played as mono", sound(ones, minus, AudioSetting(1)), {1, 0}, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mix.clearSamples();
        channel(c.sound, 0, 0, c.transform)->buffer(mix);
        EXPECT_DOUBLE_EQ(mix.left[9], c.left);
        EXPECT_DOUBLE_EQ(mix.right[9], c.right);
    }
    // Volume and pan are read again at each pass.
    auto longer = channel(sound(std::vector<double>(20000, 1.0)));
    // 20000 frames outlast the first buffer, so the same channel still has samples for the second
    // one.
    mix.clearSamples();
    longer->buffer(mix);
    longer->control()->setSoundTransform({1, -1});
    mix.clearSamples();
    longer->buffer(mix);
    EXPECT_DOUBLE_EQ(mix.left[0], 1.0);
    EXPECT_DOUBLE_EQ(mix.right[0], 0.0);
}

TEST_F(WavSoundChannelTest, LoopsReplayFromTheStartFrameWithACallBackAtEveryPassEnd) {
    // Two loops mean three passes in all, which fit in one buffer: frames 0 to 299, with a call
    // back after each hundred.
    auto c = channel(sound(ramp(100)), 0, 2);
    c->buffer(mix);
    EXPECT_EQ(callBacks, 3);
    EXPECT_TRUE(c->finished());
    for (std::size_t f : {0u, 99u, 100u, 150u, 299u}) EXPECT_DOUBLE_EQ(mix.left[f], double(f % 100) / 32767 / 2) << f;
    EXPECT_DOUBLE_EQ(mix.left[300], 0.0);

    // A start time maps to its frame; a pass goes on into the next mixing buffer.
    mix.clearSamples();
    auto s = sound(ramp(44100));
    EXPECT_DOUBLE_EQ(s->length(), 1000);
    // The start time is cut to whole milliseconds before it becomes a frame: 500 * 44.1 = 22050,
    // where 500.7 would give 22081.
    auto late = channel(s, 500.7, 1);
    late->buffer(mix);
    EXPECT_DOUBLE_EQ(mix.left[0], 22050.0 / 32767 / 2);
    // Still the three from the first channel: the late one has not reached the end of a pass.
    EXPECT_EQ(callBacks, 3);
    // Each pass runs from frame 22050 to 44100, so two passes are 44100 frames. Six buffers hold
    // them and add two call backs to the three.
    for (int pass = 0; pass < 5; ++pass) late->buffer(mix);
    EXPECT_EQ(callBacks, 5);
    EXPECT_TRUE(late->finished());
}

TEST_F(WavSoundChannelTest, NewBytesShorterThanWherePlayingStandsEndThePass) {
    auto s = sound(ramp(20000));
    auto c = channel(s, 0, 1);
    c->buffer(mix);
    // The channel has played a whole buffer and stands beyond frame 100, where the new samples
    // have nothing to read.
    s->loadWav(wav(ramp(100)));
    EXPECT_EQ(s->samples().length(), 100u);
    mix.clearSamples();
    c->buffer(mix);
    // The first pass ends where it stood; the second plays the new samples.
    EXPECT_EQ(callBacks, 2);
    EXPECT_TRUE(c->finished());
    // The pass that was cut short adds no frames, so the second one begins at frame 0 of this
    // buffer.
    EXPECT_DOUBLE_EQ(mix.left[99], 99.0 / 32767 / 2);
    EXPECT_DOUBLE_EQ(mix.left[100], 0.0);
    // Bytes that are no WAV keep the samples there were.
    EXPECT_THROW(s->loadWav(std::vector<std::uint8_t>{1, 2, 3}), rt::Error);
    EXPECT_EQ(s->samples().length(), 100u);
}

TEST_F(WavSoundChannelTest, ACallBackThatLoadsOtherBytesIsHeardInTheNextPass) {
    auto s = sound(ramp(100));
    auto c = channel(s, 0, 1);
    c->setCallBack(rt::Callback::from([&] {
        // The call back runs inside buffer(), between two passes, so the channel has to take the
        // samples afresh for the next pass. Loading on the first call only keeps the end of the
        // second pass from loading again.
        if (++callBacks == 1) s->loadWav(wav(std::vector<double>(50, 1.0)));
    }));
    c->buffer(mix);
    EXPECT_EQ(callBacks, 2);
    EXPECT_DOUBLE_EQ(mix.left[99], 99.0 / 32767 / 2);
    // Frames 0 to 99 come from the ramp; the 50 new frames of level 1.0 follow at 100 to 149,
    // halved by the centre pan.
    EXPECT_DOUBLE_EQ(mix.left[100], 0.5);
    EXPECT_DOUBLE_EQ(mix.left[149], 0.5);
    EXPECT_DOUBLE_EQ(mix.left[150], 0.0);
}

TEST_F(WavSoundChannelTest, StartTimesUpToTheLengthAreAccepted) {
    auto s = sound(std::vector<double>(1000, 1.0));  // 22.67 ms
    // 1000 / 44.1 is 22.67 ms, cut to 22 for the latest start, so 22 is accepted and 23 throws.
    EXPECT_NO_THROW(channel(s, 22));
    try {
        (void)channel(s, 23);
        ADD_FAILURE() << "played";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), "startTime greater than sound's length, max startTime is 22");
    }
    // A start before the sound plays it from its start; negative loops play it once.
    auto early = channel(s, -40, -3);
    early->buffer(mix);
    EXPECT_DOUBLE_EQ(mix.left[0], 0.5);
    EXPECT_DOUBLE_EQ(mix.left[1000], 0.0);
    EXPECT_EQ(callBacks, 1);
    EXPECT_TRUE(early->finished());
}

TEST_F(WavSoundChannelTest, ASoundOfNoFramesEndsAtItsFirstPass) {
    auto empty = sound({});
    EXPECT_EQ(empty->length(), 0);
    // With no samples the file is its 44 header bytes alone.
    EXPECT_EQ(empty->bytesTotal(), 44);
    auto c = channel(empty, 0, 4);
    c->buffer(mix);
    c->buffer(mix);
    // Four loops would otherwise make five call backs. A sound without frames drops its loops, and
    // the second buffer() does not call back again.
    EXPECT_EQ(callBacks, 1);
    EXPECT_TRUE(c->finished());
    EXPECT_EQ(std::accumulate(mix.left.begin(), mix.left.end(), 0.0), 0.0);
}

/// The one player, heard through the virtual device's --audio-out file.
class WavSoundPlayerTest : public rt::testaudio::AudioTest {
protected:
    void TearDown() override {
        for (auto c : WavSound::player()->playingWavSounds()) WavSound::player()->stop(c);
        AudioTest::TearDown();
    }
    const std::vector<rt::Ptr<WavSoundChannel>>& channels() { return WavSound::player()->playingWavSounds(); }
    /// The frames heard, as (left, right) pairs.
    static std::pair<float, float> frame(const rt::audio::PcmData& pcm, std::size_t f) {
        // Samples are interleaved, so frame f sits at 2f and 2f + 1. at() throws for a frame past
        // the end of the recording.
        return {pcm.samples.at(2 * f), pcm.samples.at(2 * f + 1)};
    }
};

TEST_F(WavSoundPlayerTest, ARecordingPlaysOnceThroughTheOutputAndCallsBackAtItsEnd) {
    recordOutput("played.wav");
    auto recording = sound(std::vector<double>(8820, 0.8));  // 200 ms
    int ended = 0;
    recording->play();
    ASSERT_EQ(channels().size(), 1u);
    // play() makes the channel itself, so the call back can be set only afterwards, before the
    // loop advances and mixing runs.
    channels().back()->setCallBack(rt::Callback::from([&] { ++ended; }));
    rt::Loop::main().advance(1000);
    EXPECT_EQ(ended, 1);
    // A finished channel stays in the player's list, which is why back() still finds it.
    EXPECT_TRUE(channels().back()->finished());

    const auto pcm = finishOutput();
    ASSERT_GE(pcm.frames(), 44100u);
    std::size_t first = 0;
    while (first < pcm.frames() && frame(pcm, first).first == 0) ++first;
    // The silence before the first sample must be short. This also stops the test when the whole
    // recording is silent, as `first` would then equal the frame count.
    ASSERT_LT(first, 8192u);
    // 0.8 at the centre pan is 0.4 on each side; the tolerance covers the rounding to sample
    // codes.
    EXPECT_NEAR(frame(pcm, first).first, 0.4, 1e-3);
    EXPECT_NEAR(frame(pcm, first + 8819).second, 0.4, 1e-3);
    EXPECT_EQ(frame(pcm, first + 8820).first, 0);
    EXPECT_EQ(frame(pcm, 40000).second, 0);
}

TEST_F(WavSoundPlayerTest, StoppingEverySoundOfTheAppDoesNotSilenceTheNextPlaying) {
    recordOutput("after-stop-all.wav");
    auto recording = sound(std::vector<double>(44100, 0.6));
    recording->play();
    rt::Loop::main().advance(300);
    rt::SoundMixer::stopAll();  // what a slide change does
    recording->stop();
    recording->play(0, 0, {1, 1});
    rt::Loop::main().advance(600);
    const auto pcm = finishOutput();
    // Right only, at full level, somewhere after the stop.
    bool heard = false;
    // The search starts about 300 ms in and accepts any later frame, as the exact start is not
    // fixed. The first playing cannot match: at the centre it gives 0.3 on both sides, not 0 and
    // 0.6.
    for (std::size_t f = 300 * 44; f < pcm.frames() && !heard; ++f) heard = std::abs(frame(pcm, f).second - 0.6f) < 1e-3 && frame(pcm, f).first == 0;
    EXPECT_TRUE(heard);
}

TEST_F(WavSoundPlayerTest, StopTakesOutEveryChannelOfItsSound) {
    auto a = sound(std::vector<double>(10, 1.0));
    auto b = sound(std::vector<double>(10, 1.0));
    a->play();
    b->play();
    a->play();
    ASSERT_EQ(channels().size(), 3u);
    EXPECT_EQ(channels()[1]->wavSound(), b);
    // The list read by property name must hold the same channels in the same order as the typed
    // one.
    const auto byName = WavSound::player()->get("playingWavSounds");
    ASSERT_EQ(byName.asList().size(), 3u);
    EXPECT_EQ(byName.asList()[2].as<WavSoundChannel>(), channels()[2]);
    // The channels stand as a, b, a, so both the first and the last must go.
    a->stop();
    ASSERT_EQ(channels().size(), 1u);
    EXPECT_EQ(channels()[0]->wavSound(), b);
    WavSound::player()->stop(channels()[0]);
    EXPECT_TRUE(channels().empty());
    // A start past the end adds nothing.
    EXPECT_THROW(a->play(1), rt::Error);
    // Ten frames last 0.23 ms, so 0 is the latest start and 1 is refused.
    EXPECT_TRUE(channels().empty());
}

}  // namespace
}  // namespace lorvane::records
