/*
 * Checks the audio player's timing, keys, stopping, pausing and volume against a virtual clock.
 * The fixture writes start and complete events, and the callbacks made by note, into one list as
 * "name@milliseconds", so a single comparison covers both order and time. Sounds have known
 * lengths, which lets the expected times be worked out by hand. Time moves on only through
 * h.advance, and some tests clear the list between phases while the clock runs on.
 */
#include "src/media/Audio.hpp"

#include <gtest/gtest.h>

#include "runtime/audio/SoundMixer.hpp"
#include "src/utils/TalkingManager.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::testing {
namespace {

using Events = std::vector<std::string>;

// A voice waits 500 ms before it starts: a runs from 500 to 800, b from 800 + 500 = 1300 to 1500,
// and the callback follows with no further wait.
TEST_F(AudioFixture, SequencesPauseBeforeEachVoiceAndCallBackAtTheEnd) {
    addSound("a", 300);
    addSound("b", 200);
    audio->playAudio(rt::Value::list({"a", "b"}), note("f"));
    // The mouth flag is already set during the pause, before the first sound is heard.
    EXPECT_TRUE(utils::TalkingManager::playMouth);
    h.advance(3000);
    EXPECT_EQ(events, (Events{"start@500", "complete@800", "start@1300", "complete@1500", "f@1500"}));
    EXPECT_TRUE(audio->keys().empty());
}

// The delay is given in seconds: 400 ms of sound plus 2 s puts the callback at 2400. playSound
// itself has no pause in front.
TEST_F(AudioFixture, OptionsPauseBeforeTheCallback) {
    addSound("x", 400);
    audio->playSound("x", note("f"), rt::Value::dict({{"delayBeforeFunc", true}, {"delayTimeBeforeFunc", 2}}));
    h.advance(5000);
    EXPECT_EQ(events, (Events{"start@0", "complete@400", "f@2400"}));
}

// The unknown name uses up its 500 ms and sends no events, then b waits its own 500 ms and starts
// at 1000.
TEST_F(AudioFixture, MissingNamesCostOnlyTheirPause) {
    addSound("b", 100);
    audio->playAudio(rt::Value::list({"nothing", "b"}), note("f"));
    h.advance(2000);
    EXPECT_EQ(events, (Events{"start@1000", "complete@1100", "f@1100"}));
}

TEST_F(AudioFixture, RepeatedNamesGetTheFirstFreeKeyAndAllCanBeStopped) {
    addSound("x", 1000);
    for (int i = 0; i < 3; ++i) audio->playSound("x", note("never"));
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"x", "x_1", "x_2"}));
    EXPECT_TRUE(h.traced("Name the same bankname:  x_2"));

    audio->stopAudioByName("x_1");
    audio->playSound("x", note("never"));
    // The freed suffix _1 is taken again before _3 would be, and the new entry goes to the end of
    // the key order.
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"x", "x_2", "x_1"}));

    audio->stopAllAudio(true);
    EXPECT_TRUE(audio->keys().empty());
    h.advance(3000);
    for (const auto& e : events) EXPECT_EQ(e.find("never"), std::string::npos) << e;
}

TEST_F(AudioFixture, AnEffectStopsWeakEntriesAndIsFiledUnderItsName) {
    addSound("x", 1000);
    audio->playEffect("x");
    EXPECT_FALSE(utils::TalkingManager::playMouth);
    // The first effect is stopped before the second is filed, so the name x is free again and no
    // x_1 appears.
    audio->playEffect("x");
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"x"}));
}

TEST_F(AudioFixture, StrongEntriesEndOnlyByForce) {
    addSound("s", 1000);
    audio->playSound("s", note("never"), rt::Value::dict({{"isWeak", false}}));
    events.clear();
    audio->stopAllAudio();
    // An unforced stop sends COMPLETE for a strong entry yet leaves it in the keys. The forced
    // stop sends a second one, and the callback runs in neither case.
    EXPECT_EQ(events, (Events{"complete@0"}));
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"s"}));
    audio->stopAllAudio(true);
    EXPECT_TRUE(audio->keys().empty());
    h.advance(2000);
    EXPECT_EQ(events, (Events{"complete@0", "complete@0"}));
}

TEST_F(AudioFixture, PauseAndResumeKeepThePlace) {
    addSound("a", 1000);
    // Paused in the pause before the sound: the sound starts at once on resume.
    audio->playAudio("a", note("f"));
    h.advance(200);
    audio->pauseAllAudio();
    h.advance(1000);
    audio->recoverAllAudio();
    h.advance(1500);
    // Paused at 200 and resumed at 1200, the voice starts at 1200; the 300 ms left of its pause
    // are dropped.
    EXPECT_EQ(events, (Events{"start@1200", "complete@2200", "f@2200"}));

    // Paused half-way through the sound: it goes on from where it stopped, with no new start.
    events.clear();
    audio->playSound("a", note("g"));
    h.advance(500);
    audio->pauseAllAudio();
    h.advance(2000);
    audio->recoverAllAudio();
    h.advance(1000);
    // The clock stands at 2700 here. Half the sound plays until 3200, the pause lasts until 5200,
    // and the other 500 ms end at 5700.
    EXPECT_EQ(events, (Events{"start@2700", "complete@5700", "g@5700"}));

    // A resume with nothing paused leaves playing entries alone.
    events.clear();
    audio->playSound("a");
    audio->recoverAllAudio();
    h.advance(1100);
    EXPECT_EQ(events, (Events{"start@6200", "complete@7200"}));
}

TEST_F(AudioFixture, TheRepeatPromptComesBackWhileTheLearnerIsIdle) {
    addSound("q", 1000);
    addSound("speech", 3000);
    audio->repeatSound("q");
    h.advance(6100);
    EXPECT_EQ(events, (Events{"start@5000", "complete@6000"}));

    // Heard to its end at 6 s: next at 17 s. A voice playing then makes it wait another 11 s.
    events.clear();
    h.advance(10400);  // 16.5 s
    audio->playSound("speech");
    h.advance(3000);  // the wait ends at 17 s while the speech plays
    EXPECT_EQ(events, (Events{"start@16500", "complete@19500"}));
    events.clear();
    h.advance(8000);  // 27.5 s
    EXPECT_TRUE(events.empty());
    h.advance(600);
    // The wait that ended at 17 s found the speech playing, so the prompt comes at 17 + 11 = 28 s,
    // not 11 s after the speech ended.
    EXPECT_EQ(events, (Events{"start@28000"}));

    audio->repeatSoundStop();
    // Cleared after the stop, so the check covers what comes later: the prompt begun at 28 s must
    // not complete and no new one may start.
    events.clear();
    h.advance(30000);
    EXPECT_TRUE(events.empty());
}

TEST_F(AudioFixture, VolumeIsClampedAndMuteKeepsIt) {
    struct Case {
        double set, stored;
    } cases[] = {{1.5, 1}, {-0.2, 0}, {0.4, 0.4}};
    for (const auto& c : cases) {
        audio->setVolume(c.set);
        EXPECT_DOUBLE_EQ(audio->volume(), c.stored);
        EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform().volume, c.stored);
    }
    audio->setMute(true);
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform().volume, 0);
    EXPECT_DOUBLE_EQ(audio->volume(), 0.4);
    audio->setMute(false);
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform().volume, 0.4);
    // Set by name, as the hub's start of a module does.
    audio->set("volume", 1);
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform().volume, 1);
}

TEST_F(AudioFixture, AGradualStopFadesByTenthsAndSkipsTheCallback) {
    addSound("music", 10000);
    audio->playSound("music", note("never"));
    audio->stopAudioGradually("music");
    EXPECT_NEAR(audio->getVolumeByName("music"), 0.9, 1e-9);
    h.advance(400);
    // One step of a tenth is taken at once and the rest follow about 100 ms apart; the tolerance
    // allows for one step more or less.
    EXPECT_NEAR(audio->getVolumeByName("music"), 0.5, 0.11);
    h.advance(1000);
    EXPECT_TRUE(audio->keys().empty());
    h.advance(10000);
    EXPECT_EQ(events, (Events{"start@0"}));
}

TEST_F(AudioFixture, AGradualStopOfAStrongEntryEndsAtExactlyZero) {
    addSound("music", 10000);
    audio->playSound("music", {}, rt::Value::dict({{"isWeak", false}}));
    audio->stopAudioGradually("music");
    h.advance(2000);
    ASSERT_EQ(audio->keys().size(), 1u);
    // Compared exactly on purpose: taking 0.1 from 1 ten times in doubles leaves a tiny remainder
    // instead of zero.
    EXPECT_EQ(audio->getVolumeByName("music"), 0.0);
}

TEST_F(AudioFixture, NothingPlaysAfterTheCleanUp) {
    addSound("q", 100);
    audio->repeatSound("q");
    audio->setMute(true);
    audio->gc();
    EXPECT_FALSE(audio->mute());
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform().volume, 1);
    audio->playSound("q");
    // Long enough to pass the 5 s wait of the repeat prompt set up before the clean-up.
    h.advance(20000);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace lorvane::testing
