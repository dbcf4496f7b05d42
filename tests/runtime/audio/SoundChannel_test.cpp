/*
 * Plays sounds and follows their channels on the virtual clock: the position they report, the
 * moment SOUND_COMPLETE comes, and what stop(), stopAll() and a loop reset do to both. Time moves
 * when a test calls advance(), so ends can be checked to within 0.05 ms. The later tests ask SDL
 * for a driver that does not exist, or for ALSA, and check that the mixer goes on in silence with
 * one trace, a muted microphone and SDL's audio shut down after the start.
 */
#include "runtime/audio/SoundChannel.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/audio/Microphone.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "runtime/event/StatusEvent.hpp"
#include "runtime/audio/sdl/SdlAudioDevice.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

TEST_F(AudioTest, ChannelsEndAndReportPositionsOnTheVirtualClock) {
    struct Probe {
        double at;
        double position;
    };
    // loops counts the passes after the first, so for a start within the sound the length is (1000
    // - startTime) * (loops + 1). From 400 with one loop that is 2 * 600 = 1200 ms, and at 700 ms
    // the second pass is 100 ms in, at position 500.
    struct Case {
        const char* name;
        double playAt, startTime;
        int loops;
        double endsAt;
        std::vector<Probe> probes;
    };
    // One sound of 1000 ms; each loop starts again from the start time.
    const std::vector<Case> cases{
        {"once", 0, 0, 0, 1000, {{0, 0}, {250, 250}, {999, 999}, {1000, 1000}, {1500, 1000}}},
        {"from an offset", 0, 400, 0, 600, {{0, 400}, {100, 500}, {700, 1000}}},
        {"three times", 0, 0, 2, 3000, {{1250, 250}, {2999, 999}, {3100, 1000}}},
        {"looped from an offset", 0, 400, 1, 1200, {{700, 500}, {1100, 900}}},
        {"started later", 300, 0, 0, 1300, {{300, 0}, {800, 500}}},
        {"start past the end", 0, 5000, 0, 0, {{10, 1000}}},
    };
    auto sound = Sound::fromFrames(testaudio::constantFrames(1000, 0.1f, 0.1f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop::main().reset();
        SoundMixer::reset();
        double endedAt = -1;
        Ptr<SoundChannel> channel;
        // channel stays null until this runs, so a case's first probe may not come before playAt.
        // The listener is added after play() returns, yet the case that starts past the end still
        // expects its event: the end has to come later than play() itself.
        Loop::main().schedule(c.playAt, [&] {
            channel = sound->play(c.startTime, c.loops);
            channel->addEventListener(Event::SOUND_COMPLETE, Callback::from([&] { endedAt = Loop::main().now(); }));
        });
        double now = 0;
        for (const Probe& p : c.probes) {
            // advance() takes a span, not a time, which is why a case's probes must be in rising
            // order.
            Loop::main().advance(p.at - now);
            now = p.at;
            EXPECT_NEAR(channel->position(), p.position, 0.05) << "at " << p.at;
        }
        Loop::main().advance(4000);
        EXPECT_NEAR(endedAt, c.endsAt, 0.05);
        EXPECT_FALSE(channel->isPlaying());
    }
}

TEST_F(AudioTest, AStoppedChannelKeepsItsPositionAndSendsNoEnd) {
    auto sound = Sound::fromFrames(testaudio::constantFrames(1000, 0.1f, 0.1f));
    auto a = sound->play();
    auto b = sound->play(0, 3);
    int ended = 0;
    for (auto& c : {a, b}) c->addEventListener(Event::SOUND_COMPLETE, Callback::from([&] { ++ended; }));
    Loop::main().advance(300);
    a->stop();
    Loop::main().advance(200);
    SoundMixer::stopAll();
    // Long enough for both to have ended, a at 1000 ms and b, with its three loops, at 4000 ms,
    // had they not been stopped.
    Loop::main().advance(5000);
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(a->position(), 300, 0.05);
    EXPECT_NEAR(b->position(), 500, 0.05);
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(AudioTest, AnEndListenerMayPlayTheSoundAgainAtOnce) {
    auto sound = Sound::fromFrames(testaudio::constantFrames(200, 0.1f, 0.1f));
    std::vector<double> ends;
    // Declared before it is assigned, so that the lambda can capture the variable it is stored in
    // and add it again.
    Callback again;
    again = Callback::from([&] {
        ends.push_back(Loop::main().now());
        if (ends.size() < 3) sound->play()->addEventListener(Event::SOUND_COMPLETE, again);
    });
    sound->play()->addEventListener(Event::SOUND_COMPLETE, again);
    Loop::main().advance(1000);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_NEAR(ends[0], 200, 0.05);
    EXPECT_NEAR(ends[1], 400, 0.05);
    EXPECT_NEAR(ends[2], 600, 0.05);
}

TEST_F(AudioTest, ChannelsOfAnEarlierRunOfTheLoopEndSilently) {
    auto sound = Sound::fromFrames(testaudio::constantFrames(100, 0.1f, 0.1f));
    int ended = 0;
    auto stale = sound->play();
    stale->addEventListener(Event::SOUND_COMPLETE, Callback::from([&] { ++ended; }));
    Loop::main().reset();  // as between two tests, with no word to the sound system
    auto fresh = sound->play();
    // Adding 10 keeps the two listeners apart: 10 means that the fresh sound alone ended, 11 that
    // the stale one did too.
    fresh->addEventListener(Event::SOUND_COMPLETE, Callback::from([&] { ended += 10; }));
    Loop::main().advance(500);
    EXPECT_EQ(ended, 10);
    EXPECT_FALSE(stale->isPlaying());
}

TEST_F(AudioTest, WithoutAnAudioDeviceSoundRunsSilentAfterOneTrace) {
    // No driver of that name exists, as on a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "none-on-this-machine", 1);
    SoundMixer::useDevice(audio::openSystemDevice());
    // Left set, the variable would also steer later openings in this process.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(traces.size(), 1u);
    // rfind() with position 0 matches at the start of the trace alone; the text between the two
    // checked parts is left open.
    EXPECT_EQ(traces[0].rfind("Sound: no audio device (", 0), 0u) << traces[0];
    EXPECT_NE(traces[0].find("); sound runs silent"), std::string::npos) << traces[0];
    double endedAt = -1;
    Sound::fromFrames(testaudio::constantFrames(250, 0.1f, 0.1f))->play()->addEventListener(
        Event::SOUND_COMPLETE, Callback::from([&] { endedAt = Loop::main().now(); }));
    Loop::main().advance(1000);
    EXPECT_NEAR(endedAt, 250, 0.05);
    EXPECT_EQ(traces.size(), 1u);
}

TEST_F(AudioTest, WithoutAnAudioDeviceTheMicrophoneIsMutedInsteadOfHearingSilence) {
    setenv("SDL_AUDIODRIVER", "none-on-this-machine", 1);
    SoundMixer::useDevice(audio::openSystemDevice());
    unsetenv("SDL_AUDIODRIVER");
    auto mic = Microphone::getMicrophone();
    std::vector<std::string> statuses;
    int blocks = 0;
    auto status = mic->addEventListener(StatusEvent::STATUS, listener<StatusEvent>([&](StatusEvent& e) { statuses.push_back(e.code); }));
    auto samples = mic->addEventListener(SampleDataEvent::SAMPLE_DATA, Callback::from([&] { ++blocks; }));
    Loop::main().advance(500);
    EXPECT_TRUE(mic->muted());
    EXPECT_EQ(statuses, (std::vector<std::string>{Microphone::MUTED}));
    EXPECT_EQ(blocks, 0);
    // Both listeners write to locals of this test, so they must be off the microphone before it
    // returns.
    samples.disconnect();
    status.disconnect();
}

// Only where ALSA is there and finds no card (as on a machine without sound): its messages stay off
// standard error, the one trace says that sound is off.
TEST_F(AudioTest, WithoutASoundCardAlsaWritesNothingToStandardError) {
    const std::string file = testing::TempDir() + "alsa-stderr.txt";
    // Text still in the buffer goes to the real standard error before descriptor 2 is switched;
    // the second flush below, before it is switched back, sends to the file what was written
    // meanwhile.
    std::fflush(stderr);
    const int saved = dup(2);
    const int to = open(file.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(to, 0);
    dup2(to, 2);
    close(to);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    SoundMixer::useDevice(audio::openSystemDevice());
    unsetenv("SDL_AUDIODRIVER");
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(file);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The skip waits until standard error is restored, since it leaves the test at once.
    if (traces.empty() || traces[0].rfind("Sound: no audio device (", 0) != 0) GTEST_SKIP() << "a sound device opened";
    EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
    EXPECT_EQ(traces.size(), 1u);
}

// Where ALSA finds no card: SDL's audio stays up through the start (shutting it down waits for its
// device watch), then goes, so that its device watch does not wake the idle app 10 times a second.
TEST_F(AudioTest, WithoutASoundCardSdlsAudioIsShutDownOnceTheStartIsOver) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    SoundMixer::useDevice(audio::openSystemDevice());
    unsetenv("SDL_AUDIODRIVER");
    if (traces.empty() || traces[0].rfind("Sound: no audio device (", 0) != 0) GTEST_SKIP() << "a sound device opened";
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "up on the way to the first frame";
    // Moves the clock past the start; the shutdown is expected while the loop runs, not inside
    // useDevice().
    Loop::main().advance(1500);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "shut down after the start";
}

}  // namespace
}  // namespace rt
