/*
 * Plays sounds that have no loaded data and get their frames from a SAMPLE_DATA listener. The
 * sound asks for a block and the listener appends interleaved stereo floats to e.data; a short
 * reply is played out and then the sound ends. The tests read this from the requested positions,
 * the time of SOUND_COMPLETE and the recorded file.
 */
#include <gtest/gtest.h>

#include "runtime/audio/Sound.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

TEST_F(AudioTest, ASampleFedSoundPlaysWhatItIsGivenAndEndsWhenShortOfFrames) {
    recordOutput("fed.wav");
    auto sound = make<Sound>();
    std::vector<double> positions;
    const std::vector<std::size_t> replies{8192, 4096, 1000};
    sound->addEventListener(SampleDataEvent::SAMPLE_DATA, listener<SampleDataEvent>([&](SampleDataEvent& e) {
        // The count of requests so far picks the reply; the third, 1000 frames, is the short one,
        // so a fourth request would show up as an extra position.
        const std::size_t n = positions.size() < replies.size() ? replies[positions.size()] : 0;
        positions.push_back(e.position);
        // Each frame carries its own index on the left, so the output shows the order of the frames.
        for (std::size_t i = 0; i < n; ++i) {
            e.data.push_back(float(e.position + double(i)) / 20000.0f);
            e.data.push_back(-0.25f);
        }
    }));
    double endedAt = -1;
    Loop::main().advance(100);
    auto channel = sound->play();
    channel->addEventListener(Event::SOUND_COMPLETE, Callback::from([&] { endedAt = Loop::main().now(); }));
    Loop::main().advance(200);
    EXPECT_NEAR(channel->position(), 200, 0.05);
    Loop::main().advance(500);

    const double frames = 8192 + 4096 + 1000;
    EXPECT_EQ(positions, (std::vector<double>{0, 8192, 12288}));
    EXPECT_NEAR(endedAt, 100 + frames / 44.1, 0.05);
    EXPECT_NEAR(channel->position(), frames / 44.1, 0.05);
    auto out = finishOutput();
    const std::size_t start = 4410;
    // Looks at both sides of the join between the first two blocks (8191 and 8192) and at the last
    // of the 13288 frames.
    for (std::size_t f : {std::size_t(0), std::size_t(1), std::size_t(8191), std::size_t(8192), std::size_t(13287)}) {
        EXPECT_NEAR(out.samples[(start + f) * 2], float(f) / 20000.0f, 1e-4) << f;
        EXPECT_NEAR(out.samples[(start + f) * 2 + 1], -0.25f, 1e-4) << f;
    }
    EXPECT_EQ(out.samples[(start + 13288) * 2 + 1], 0.0f) << "silent after the last frame";
}

TEST_F(AudioTest, ASampleFedSoundWithoutFramesEndsAtOnce) {
    auto sound = make<Sound>();
    sound->addEventListener(SampleDataEvent::SAMPLE_DATA, listener<SampleDataEvent>([](SampleDataEvent&) {}));
    EXPECT_TRUE(testaudio::playingEndsAtOnce(sound));
}

}  // namespace
}  // namespace rt
