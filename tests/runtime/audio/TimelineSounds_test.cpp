/*
 * Places a clip with two timeline sounds under a parent clip and records the mixed output, to show
 * that volume multiplies down the clip tree and follows later changes. Scheduled callbacks make
 * the changes while the loop advances 800 ms, and the samples are read afterwards.
 */
#include "runtime/audio/TimelineSounds.hpp"

#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Timeline.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

TEST_F(AudioTest, TimelineSoundsPlayAtTheClipsInheritedVolume) {
    auto sound = Sound::fromFrames(testaudio::constantFrames(1000, 0.4f, 0.4f));
    std::vector<std::string> asked;
    audio::installTimelineSounds([&](Clip&, const std::string& ref) -> Ptr<Sound> {
        asked.push_back(ref);
        return ref == "sfxHum" ? sound : nullptr;
    });
    recordOutput("timeline.wav");
    auto outer = make<Clip>();
    outer->setSoundVolume(0.5);
    auto timeline = std::make_shared<Timeline>();
    timeline->totalFrames = 1;
    timeline->sounds = {{1, "sfxHum", 0}, {1, "sfxNone", 0}};
    // Declared outside the callback that fills it, so the clip is still held once that callback
    // has returned.
    Ptr<Clip> inner;
    Loop::main().schedule(100, [&] {
        inner = Clip::fromTimeline(timeline);
        inner->setSoundVolume(0.5);
        outer->addChild(inner);
    });
    // The outer clip's volume changes while the sound plays: the sound follows.
    Loop::main().schedule(500, [&] { outer->setSoundVolume(1); });
    Loop::main().advance(800);
    // The resolver refers to locals of this test, so it must not stay installed.
    audio::installTimelineSounds(nullptr);
    auto out = finishOutput();

    EXPECT_EQ(asked, (std::vector<std::string>{"sfxHum", "sfxNone"}));
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Sound: the timeline sound \"sfxNone\" is not found"), traces.end());
    // Turns milliseconds into a left sample: 300 ms is frame 13230 at 44100 Hz, and two samples a
    // frame make index 26460.
    auto at = [&](double ms) { return out.samples[std::size_t(ms * 44.1) * 2]; };
    // Made at 100 ms at its own volume 0.5, before it joined the outer clip; then 0.5 x 0.5, then 0.5.
    EXPECT_NEAR(at(50), 0.0, 1e-4);
    EXPECT_NEAR(at(300), 0.1, 1e-3);
    EXPECT_NEAR(at(700), 0.2, 1e-3);
}

}  // namespace
}  // namespace rt
