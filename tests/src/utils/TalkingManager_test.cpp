/*
 * Checks how sound drives mouths and how random timing drives eyes, by reading the frame label a
 * clip shows after simulated time. The mouth tests play a made-up voice through the audio fixture
 * and compare the label with the part of the voice being heard, either on listed avatars or on the
 * clip in Global::currentMouthTarget. The eye tests turn a long stretch of frames into runs of
 * equal labels and check the length of each run. Mouth target, blink limits and random seed are
 * global state, so they are set or cleared around the tests that use them.
 */
#include "src/utils/TalkingManager.hpp"

#include <gtest/gtest.h>

#include "runtime/display/Timeline.hpp"
#include "src/utils/BlinkEyes.hpp"
#include "src/utils/BlinkingManager.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::testing {
namespace {

using utils::TalkingManager;

/// A clip whose frames carry `labels` in order, stopped on frame 1.
rt::Ptr<rt::Clip> labelled(std::vector<std::string> labels) {
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = static_cast<int>(labels.size());
    // Frame numbers start at 1, so labels[0] goes on frame 1.
    for (std::size_t i = 0; i < labels.size(); ++i) tl->labels.push_back({labels[i], static_cast<int>(i) + 1});
    auto clip = rt::Clip::fromTimeline(tl);
    clip->stop();
    return clip;
}

rt::Ptr<rt::Clip> character(const std::string& name) {
    auto c = rt::make<rt::Clip>();
    c->setName(name);
    // Frame 1 is "start" and not "default", so a mouth that reads "default" was put there by the
    // manager and is not merely untouched.
    auto mouth = labelled({"start", "default", "wide", "little", "closed"});
    mouth->setName("mouth");
    c->addChild(mouth);
    return c;
}

std::string mouthOf(const rt::Clip& c) {
    // The cast is unchecked: the clip must have a child named "mouth" that is itself a clip, as
    // character() builds it.
    return std::static_pointer_cast<rt::Clip>(c.getChildByName("mouth"))->currentFrameLabel();
}

class Mouths : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The target is global and holds a strong pointer, so a talker left by one test would take
        // the voice away from the avatars of the next.
        Global::currentMouthTarget.reset();
        // A syllable, a quiet gap, a syllable: broadband like a voice, so its spectrum sums high.
        std::vector<float> f;
        std::uint32_t seed = 1;
        auto tone = [&](double ms, double level) {
            for (long i = 0; i < std::lround(ms * 44.1); ++i) {
                // Unsigned arithmetic wraps at 32 bits, giving the same noise on every run. The
                // top 24 bits divided by 2^24 lie in [0, 1), and times 2 minus 1 in [-1, 1),
                // before scaling by level.
                seed = seed * 1664525u + 1013904223u;
                const float s = static_cast<float>(level * (double(seed >> 8) / double(1 << 24) * 2 - 1));
                // The sample goes in twice, once for each stereo channel: 300 ms is 13230 frames
                // and so 26460 floats.
                f.push_back(s);
                f.push_back(s);
            }
        };
        // The voice lasts 900 ms: loud to 300, silent to 600, loud to the end.
        tone(300, 0.8), tone(300, 0), tone(300, 0.8);
        rt::Ptr<load::Bank> bank = (*Global::bank)[load::BankType::AUDIO];
        bank->setItem("voice", rt::Value(rt::Sound::fromFrames(std::move(f))));
        addSound("effect", 600);
    }
    void TearDown() override {
        Global::currentMouthTarget.reset();
        AudioFixture::TearDown();
    }
};

TEST_F(Mouths, AVoiceMovesTheMouthWithItsLoudnessAndRestsAfterIt) {
    auto c = character("bear");
    h.stage().addChild(c);
    TalkingManager::checkAndAddAvatarToList(c);
    h.advanceFrames(1);
    EXPECT_EQ(mouthOf(*c), "default");

    audio->playAudio("voice");
    // The times count on the voice starting 500 ms after playAudio. The checks then fall at 150 ms
    // (first syllable), 450 ms (gap), 750 ms (second syllable) and 1150 ms (past the end).
    h.advance(500 + 150);
    EXPECT_EQ(mouthOf(*c), "wide");
    h.advance(300);
    EXPECT_EQ(mouthOf(*c), "closed");
    h.advance(300);
    EXPECT_EQ(mouthOf(*c), "wide");
    h.advance(400);
    EXPECT_EQ(mouthOf(*c), "default");
}

TEST_F(Mouths, AnEffectNeverMovesAMouth) {
    auto c = character("bear");
    h.stage().addChild(c);
    TalkingManager::checkAndAddAvatarToList(c);
    audio->playAudio("voice");
    h.advance(700);
    audio->playEffect("effect");
    // The checks run from 800 to 1200 ms after playAudio. A voice still driving the mouth would
    // show "closed" in its gap and "wide" again by the last check, so a steady "default" means the
    // mouth rests once the effect plays.
    for (int i = 0; i < 5; ++i) {
        h.advance(100);
        EXPECT_EQ(mouthOf(*c), "default");
    }
}

TEST_F(Mouths, ATalkerSpeaksInsteadAndRestsWhenTheSoundEnds) {
    auto c = character("bear");
    auto talker = character("owl");
    h.stage().addChild(c);
    h.stage().addChild(talker);
    TalkingManager::checkAndAddAvatarToList(c);
    // While a target is set, the voice moves that clip and the listed avatar stays at rest.
    Global::currentMouthTarget = talker;
    audio->playAudio("voice");
    h.advance(650);
    EXPECT_EQ(mouthOf(*talker), "wide");
    EXPECT_EQ(mouthOf(*c), "default");
    h.advance(1000);
    EXPECT_EQ(mouthOf(*talker), "default");
    // Effects do not move the talker's mouth either once the voice is over.
    audio->playEffect("effect");
    h.advance(300);
    EXPECT_EQ(mouthOf(*talker), "default");
}

TEST_F(Mouths, EveryMouthThatMovedRestsWhenTheSoundEnds) {
    auto c = character("bear");
    auto owl = character("owl");
    auto fox = character("fox");
    for (const auto& clip : {c, owl, fox}) h.stage().addChild(clip);
    TalkingManager::checkAndAddAvatarToList(c);
    Global::currentMouthTarget = owl;
    audio->playAudio("voice");
    h.advance(650);
    EXPECT_EQ(mouthOf(*owl), "wide");
    // The owl is no longer the target when the voice ends, yet it must not be left with its mouth
    // open: resting covers each clip that was moved, not just the current target.
    Global::currentMouthTarget = fox;  // the talker changes while the sound plays
    h.advance(100);
    EXPECT_EQ(mouthOf(*fox), "wide");
    h.advance(1000);
    EXPECT_EQ(mouthOf(*owl), "default");
    EXPECT_EQ(mouthOf(*fox), "default");
    EXPECT_EQ(mouthOf(*c), "default");
}

TEST_F(Mouths, ControllersOfClipsThatAreGoneLeaveTheList) {
    for (int i = 0; i < 5; ++i) {
        // The local pointer is the clip's owner, so the clip goes at the end of each pass; the
        // list must not keep it alive, even after being given it twice.
        auto c = character("c" + std::to_string(i));
        TalkingManager::checkAndAddAvatarToList(c);
        TalkingManager::checkAndAddAvatarToList(c);
    }
    auto kept = character("kept");
    TalkingManager::checkAndAddAvatarToList(kept);
    EXPECT_EQ(TalkingManager::avatarList(), (std::vector<rt::Ptr<rt::Clip>>{kept}));
}

TEST(MouthFrames, LevelsFollowTheLoudness) {
    struct Case {
        float loudness;
        const char* frame;
    } cases[] = {{0, "closed"}, {0.099f, "closed"}, {0.1f, "little"}, {4.9f, "little"}, {5, "wide"}, {30, "wide"}};
    for (const auto& c : cases) EXPECT_STREQ(TalkingManager::mouthFrame(c.loudness), c.frame) << c.loudness;
}

class Eyes : public ::testing::Test {
protected:
    // A fixed seed makes the random open and closed times the same on every run.
    void SetUp() override { utils::Random::seed(7); }
    rt::testing::Harness h;
};

/// Frames spent in each state by `eye` over `frames` stage frames: runs of "open" and "close".
std::vector<std::pair<std::string, int>> runs(rt::testing::Harness& h, const rt::Clip& eye, int frames) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < frames; ++i) {
        h.advanceFrames(1);
        const std::string label = eye.currentFrameLabel();
        // A new run starts when the label changes; open, open, close gives {open, 2}, {close, 1}.
        if (out.empty() || out.back().first != label) out.push_back({label, 0});
        ++out.back().second;
    }
    return out;
}

TEST_F(Eyes, OpenForOneToFiveSecondsAndBlinkForATenthToAThird) {
    auto c = rt::make<rt::Clip>();
    auto eyes = labelled({"open", "close"});
    eyes->setName("eyes");
    c->addChild(eyes);
    h.stage().addChild(c);
    // The test keeps no pointer to the manager, so the blinking has to go on without one.
    rt::make<utils::BlinkingManager>()->init(c);
    auto r = runs(h, *eyes, 3000);
    // Without enough runs the loop below would check little or nothing and still pass.
    ASSERT_GT(r.size(), 10u);
    // The first and last runs are cut by the window.
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
        if (r[i].first == "open") {
            // At 30 frames a second, 1 to 5 s open is 30 to 150 frames, and 3 to 9 frames closed
            // is 0.1 to 0.3 s.
            EXPECT_GE(r[i].second, 30);
            EXPECT_LE(r[i].second, 150);
        } else {
            EXPECT_GE(r[i].second, 3);
            EXPECT_LE(r[i].second, 9);
        }
    }
}

TEST_F(Eyes, StartOnTheStageAndStopForGoodWhenTheyLeaveIt) {
    auto eye = rt::make<utils::BlinkEyes>();
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = 2;
    tl->labels = {{"open", 1}, {"close", 2}};
    eye->setTimeline(tl);
    eye->gotoAndStop("close");
    // 200 frames is longer than the longest open time of 150, so a running blinker would have
    // changed the label.
    h.advanceFrames(200);
    EXPECT_EQ(eye->currentFrameLabel(), "close");  // not on the stage yet

    h.stage().addChild(eye);
    EXPECT_EQ(eye->currentFrameLabel(), "open");
    // 2 s at 30 frames a second caps an open run at 60 frames.
    eye->setMaxOpenTime(2);
    auto r = runs(h, *eye, 600);
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
        if (r[i].first == "open") {
            EXPECT_LE(r[i].second, 60);
        }
    }
    // The limits are shared by the class, so the shorter open time would otherwise carry over into
    // other tests.
    utils::BlinkEyes::limits() = {};

    h.stage().removeChild(eye);
    h.stage().addChild(eye);
    const std::string before = eye->currentFrameLabel();
    h.advanceFrames(400);
    EXPECT_EQ(eye->currentFrameLabel(), before);
}

}  // namespace
}  // namespace lorvane::testing
