// The lesson fixture (tests/fixtures/lesson) played as a child plays it: quick taps on the panel's
// buttons, the app put in the background, the reward after the game, and a script that names things
// the module lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/app/Application.hpp"
#include "runtime/audio/AudioDevice.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"
#include "src/display/ButtonControlBack.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/data/ShellFixture.hpp"

namespace lorvane {
namespace {

/// The virtual device, keeping every frame the mixer wrote (left channel) so a test can tell when
/// something was heard.
class RecordingDevice : public rt::audio::AudioDevice {
public:
    RecordingDevice() : _inner(rt::audio::makeVirtualDevice()) {}
    [[nodiscard]] rt::audio::StreamFrame framesPlayed() const override { return _inner->framesPlayed(); }
    [[nodiscard]] rt::audio::StreamFrame lookahead() const override { return _inner->lookahead(); }
    [[nodiscard]] double servicePeriodMs() const override { return _inner->servicePeriodMs(); }
    [[nodiscard]] double timeOfFrame(rt::audio::StreamFrame f) const override { return _inner->timeOfFrame(f); }
    [[nodiscard]] std::size_t writableFrames() const override { return _inner->writableFrames(); }
    void write(const float* frames, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) (*_left).push_back(frames[2 * i]);
        _inner->write(frames, count);
    }
    [[nodiscard]] bool mayDropSilence() const override { return false; }
    [[nodiscard]] bool needsContinuousStream() const override { return true; }
    bool startCapture() override { return false; }
    void stopCapture() override {}
    std::size_t readCapture(float*, std::size_t) override { return 0; }

    /// The loudest sample heard between the clock times `fromMs` and `toMs`.
    [[nodiscard]] static double peak(const std::vector<float>& left, double startMs, double fromMs, double toMs) {
        double most = 0;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const double t = startMs + static_cast<double>(i) / 44.1;
            if (t >= fromMs && t < toMs) most = std::max(most, static_cast<double>(std::fabs(left[i])));
        }
        return most;
    }
    std::shared_ptr<std::vector<float>> _left = std::make_shared<std::vector<float>>();

private:
    std::unique_ptr<rt::audio::AudioDevice> _inner;
};

class LessonPlayTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        utils::Tween::updateAll();
    }
    void TearDown() override {
        rt::SoundMixer::reset();
        ShellTest::TearDown();
    }

    [[nodiscard]] int mark() const { return static_cast<int>(harness.traces().size()); }
    /// The traces equal to `text` from position `from` up to `to` (the end when negative).
    [[nodiscard]] int countFrom(const std::string& text, int from, int to = -1) const {
        const int end = to < 0 ? mark() : to;
        int n = 0;
        for (int i = from; i < end; ++i) n += harness.traces()[static_cast<std::size_t>(i)] == text;
        return n;
    }
    static rt::Ptr<display::ControlPanel> panel() { return Global::controlPanel<display::ControlPanel>(); }
    /// The stage drawn as the learner sees it (800 x 600 points at one pixel a point).
    [[nodiscard]] std::vector<unsigned char> drawStage() {
        rt::StageRenderer renderer(800, 600);
        renderer.render(harness.stage());
        return {renderer.pixels(), renderer.pixels() + static_cast<std::ptrdiff_t>(renderer.stride()) * 600};
    }
};

TEST_F(LessonPlayTest, QuickTapsOnNextOrBackMoveOneSlide) {
    // Slides: intro, show, go (a game of 1 s), act, end. The taps meet a shown button each time: the
    // transition leaves the old slide's panel up for its first frames.
    struct Case {
        const char* what;
        bool next;  // else Back
        int taps;
        double gapMs;
        const char* tapsDuring;  // the item that runs when the taps come
        const char* lands;       // the first item of the slide one move away
    };
    const Case cases[] = {
        {"a double tap on Next, 20 ms apart", true, 2, 20, "[staticSpeech] LS_01_01_002", "[speech] LS_01_01_003"},
        {"a double tap on Next, 50 ms apart", true, 2, 50, "[staticSpeech] LS_01_01_002", "[speech] LS_01_01_003"},
        {"three quick taps on Next", true, 3, 25, "[staticSpeech] LS_01_01_002", "[speech] LS_01_01_003"},
        {"a double tap on Back during the game", false, 2, 30, "[game] LS_01_01_G001", "[staticSpeech] LS_01_01_002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        harness.clearTraces();
        startTopLevel("LS_01_01.pkg");
        advanceUntil(c.tapsDuring);
        if (::testing::Test::HasFatalFailure()) return;
        const int from = mark();
        const rt::Ptr<rt::DisplayObject> button =
            c.next ? rt::Ptr<rt::DisplayObject>(panel()->btnNext()) : rt::Ptr<rt::DisplayObject>(panel()->btnBack());
        for (int tap = 0; tap < c.taps; ++tap) {
            if (tap > 0) harness.advance(c.gapMs);
            ASSERT_TRUE(button->visible()) << "tap " << tap + 1 << " meets a shown button";
            display::ControlPanelButton::clickOn(button);
        }
        harness.advance(1500);  // the transition (1 s) and the new slide's start
        const int landed = find(c.lands, from);
        EXPECT_GE(landed, 0) << "the slide one move away starts";
        EXPECT_EQ(countFrom(c.next ? "gotoNextSlide" : "gotoBackSlide", from, landed), 1) << "one move";
    }
}

TEST_F(LessonPlayTest, NothingIsHeardWhileTheAppIsInactive) {
    auto device = std::make_unique<RecordingDevice>();
    auto left = device->_left;
    const double startMs = rt::Loop::main().now();
    rt::SoundMixer::useDevice(std::move(device));
    startTopLevel("LS_01_01.pkg");
    // The intro's speech item has started: its clip shows in 0.5 s and its voice follows 0.5 s later.
    advanceUntil("[speech] LS_01_01_001");
    auto& app = rt::Application::current();
    app.deactivate();
    const double away = rt::Loop::main().now();
    harness.advance(3000);
    app.activate();
    const double back = rt::Loop::main().now();
    EXPECT_EQ(find("[func] goNextSlide"), -1) << "the speech has not gone by while inactive";
    harness.advance(6000);
    EXPECT_GE(find("[func] goNextSlide"), 0) << "it is said after the activation, and the slide goes on";
    EXPECT_LT(RecordingDevice::peak(*left, startMs, away, back), 0.001) << "silence while inactive";
    EXPECT_GT(RecordingDevice::peak(*left, startMs, back, back + 3000), 0.05) << "the speech is heard after";
}

TEST_F(LessonPlayTest, TheRewardAfterTheGameIsSeenWhileItSounds) {
    // The shipped reward package, its sounds played by the fixture's narration, and a go slide that
    // rests after its game so the generated reward item plays.
    namespace fs = std::filesystem;
    const fs::path content = fs::path(LORVANE_SOURCE_DIR) / "content";
    fs::copy_file(content / "Data/Reward.pkg", _root / "Data/Reward.pkg");
    fs::create_directories(_root / "art");
    fs::copy_file(content / "art/trophy.svg", _root / "art/trophy.svg");
    for (const char* variant : {"A1", "A5", "A7"})
        fs::copy_file(_root / "Audio/LS_01_01/LS_01_01_001.mp3", _root / "Audio/Common" / (std::string(variant) + ".mp3"));
    editFile("Config.ssf", "<item>click</item></audio>", "<item>click</item><item>A1</item><item>A5</item><item>A7</item></audio>");
    editFile("Config.ssf", "<data src=\"Common\"><item>Reward</item></data>", "<data><item>Reward</item></data>");
    editScript("<flow type=\"func\" name=\"hideSpeech\" param=\"LS_01_01_003\"/>\n      <flow type=\"func\" name=\"goNextSlide\"/>",
               "<flow type=\"func\" name=\"hideSpeech\" param=\"LS_01_01_003\"/>");

    startTopLevel("LS_01_01.pkg");
    advanceUntil("[animation] Reward");
    ASSERT_EQ(slideName(), "go");
    harness.advance(500);
    auto holder = Global::module()->getChildByName("Reward");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->visible());
    auto player = Global::audio();
    EXPECT_TRUE(player->getItem("A1") || player->getItem("A5") || player->getItem("A7")) << "half a second in, the reward sounds";
    // What the reward adds to the screen: the stage drawn with and without it.
    const auto seen = drawStage();
    const bool visible = holder->visible();
    holder->setVisible(false);
    const auto without = drawStage();
    holder->setVisible(visible);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) changed += seen[i] != without[i];
    EXPECT_GT(changed, 4000u) << "the reward's stars are on the screen";
}

TEST_F(LessonPlayTest, ASlideThatNamesWhatTheModuleLacksStillLetsTheLearnerGoOn) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* trace;
    };
    const Case cases[] = {
        {"a speech clip the slide lacks", "<flow type=\"staticSpeech\" name=\"LS_01_01_002\" isReturn=\"false\" hideAfter=\"true\"/>",
         "<flow type=\"speech\" name=\"LS_01_01_0é2\"/>",
         "Error! The speech item [LS_01_01_0é2] of the slide [show] has no speech clip on this slide"},
        {"an operation the module root lacks", "<flow type=\"func\" name=\"hideAnimation\" param=\"LS_A1\"/>",
         "<flow type=\"func\" name=\"hideAnimations\" param=\"LS_A1\"/>",
         "Error! The func item [hideAnimations] of the slide [show] names no operation of the module root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        harness.clearTraces();
        // The show slide waits for Next at its end instead of moving on by itself.
        editScript("<flow type=\"func\" name=\"hideAnimation\" param=\"LS_A1\"/>\n      <flow type=\"func\" name=\"goNextSlide\"/>",
                   "<flow type=\"func\" name=\"hideAnimation\" param=\"LS_A1\"/>");
        editScript(c.from, c.to);
        startTopLevel("LS_01_01.pkg");
        advanceUntil(c.trace);
        if (::testing::Test::HasFatalFailure()) return;
        const int from = mark();
        harness.advance(4000);
        EXPECT_EQ(slideName(), "show");
        EXPECT_GE(find("[animation] LS_A1", from), 0) << "the rest of the slide runs";
        EXPECT_TRUE(panel()->btnNext()->visible()) << "Next is there";
        const int next = mark();
        display::ControlPanelButton::clickOn(panel()->btnNext());
        harness.advance(1500);
        EXPECT_GE(find("[speech] LS_01_01_003", next), 0) << "the go slide starts";
    }
}

TEST_F(LessonPlayTest, ACommonSoundIsTracedOnlyWhenNoFolderHasIt) {
    // The common sounds are tried once more in the module's folder, where a module may have its own.
    struct Case {
        const char* what;
        const char* sounds;  // the config's common sound list
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"every common sound in the common folder only", "<item>click</item><item>cliquée</item>", {}},
        {"one missing from both folders", "<item>click</item><item>cliquée</item><item>écho</item>",
         {"[CommonAudioBank] -- The bank failed to load: Audio/Common/écho.mp3 (Cannot load "
          "\"Audio/Common/écho.mp3\": no such file.)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        harness.clearTraces();
        std::filesystem::copy_file(_root / "Audio/Common/click.mp3", _root / "Audio/Common/cliquée.mp3");
        editFile("Config.ssf", "<item>click</item></audio>", std::string(c.sounds) + "</audio>");
        startTopLevel("LS_01_01.pkg");
        harness.advance(3000);
        std::vector<std::string> failed;
        for (const auto& t : harness.traces())
            if (t.find("The bank failed to load: ") != std::string::npos) failed.push_back(t);
        EXPECT_EQ(failed, c.traced);
    }
}

}  // namespace
}  // namespace lorvane
