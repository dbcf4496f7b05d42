/*
 * Runs the microphone on the virtual clock, with a generated WAV file as its input, and checks the
 * samples and activity events it sends. MicrophoneTest::SetUp() writes a ramp, opens a device that
 * reads it and prepares a listener that collects blocks into samples; a test then sets the rate,
 * adds the listener and advances the loop. The last two tests use the plain AudioTest fixture, for
 * a run with no input file and for paths that are refused.
 */
#include "runtime/audio/Microphone.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "runtime/event/ActivityEvent.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

class MicrophoneTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // 300 ms at 22050 Hz mono: up from 0 to 0.8 and down again, then the file ends.
        std::vector<float> ramp(6615);
        // The level peaks halfway: i = 0 gives 0, i near 3307 (150 ms) gives 0.8, and i = 6614 is
        // back near 0.
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = 0.8f * (1.0f - std::fabs(float(i) / 3307.5f - 1.0f));
        micFile = testaudio::tempPath("mic.wav");
        auto bytes = testaudio::wavBytes(ramp, 22050, 1);
        std::ofstream(micFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The WAV must be complete on disk before the device opens it; the temporary stream closes
        // at the end of the statement above.
        recordOutput("mic-run.wav", micFile);
        mic = Microphone::getMicrophone();
        mic->setGain(50);
        mic->setSilenceLevel(10, 100);
        samples.clear();
        onSamples = listener<SampleDataEvent>([this](SampleDataEvent& e) {
            // A block's position is expected to count the samples sent before it, so a test that
            // listens again must empty samples first.
            EXPECT_DOUBLE_EQ(e.position, double(samples.size()));
            samples.insert(samples.end(), e.data.begin(), e.data.end());
        });
    }
    void TearDown() override {
        // The listener captures this, so it has to be off the microphone before the fixture goes
        // away.
        mic->removeEventListener(SampleDataEvent::SAMPLE_DATA, onSamples);
        mic->setRate(8);
        AudioTest::TearDown();
    }

    std::string micFile;
    Ptr<Microphone> mic;
    std::vector<float> samples;
    Callback onSamples;
};

TEST_F(MicrophoneTest, HearsTheMicFileAtItsRateThenSilence) {
    struct Case {
        int rate;
        double gain;
        std::size_t perSecond;
        float peak;
    };
    // The file peaks at 0.8 and a gain of 50 leaves it so: 100 doubles it to 1.6, clipped to 1.0,
    // and 25 halves it to 0.4. At 100 ms, two thirds up the ramp, that makes 0.533, 1.0 and 0.267.
    for (const Case& c : {Case{44, 50, 44100, 0.8f}, Case{22, 100, 22050, 1.0f}, Case{11, 25, 11025, 0.4f}}) {
        SCOPED_TRACE(c.rate);
        mic->setRate(c.rate);
        mic->setGain(c.gain);
        samples.clear();
        mic->addEventListener(SampleDataEvent::SAMPLE_DATA, onSamples);
        Loop::main().advance(1000);
        mic->removeEventListener(SampleDataEvent::SAMPLE_DATA, onSamples);
        // Whole blocks of about 46 ms have come.
        EXPECT_NEAR(double(samples.size()), double(c.perSecond), double(c.perSecond) / 20);
        const float peak = *std::max_element(samples.begin(), samples.end());
        EXPECT_NEAR(peak, c.peak, 0.03);
        // The ramp is heard from the first sample, then silence once the file has ended.
        EXPECT_NEAR(samples[c.perSecond / 10], std::min(1.0, 0.8 * (c.gain / 50) * 2 / 3), 0.02);
        EXPECT_NEAR(samples[samples.size() - 1], 0.0, 1e-3);
        // The next case has to hear the ramp from its start, so the clock, the mixer and the
        // device are set up anew.
        Loop::main().reset();
        SoundMixer::reset();
        recordOutput("mic-run.wav", micFile);
    }
}

TEST_F(MicrophoneTest, ReportsActivityAgainstItsSilenceLevel) {
    mic->setRate(44);
    std::vector<std::pair<double, bool>> activity;
    auto onActivity = listener<ActivityEvent>([&](ActivityEvent& e) { activity.emplace_back(Loop::main().now(), e.activating); });
    mic->addEventListener(ActivityEvent::ACTIVITY, onActivity);
    // Still -1 here, with no sample listener added; once the microphone has listened, silence
    // reads 0 instead.
    EXPECT_EQ(mic->activityLevel(), -1);
    mic->addEventListener(SampleDataEvent::SAMPLE_DATA, onSamples);
    Loop::main().advance(1000);
    mic->removeEventListener(ActivityEvent::ACTIVITY, onActivity);
    // The ramp passes level 10 within its first block; silence from 300 ms stays below it, and after the
    // 100 ms timeout the microphone counts as silent.
    ASSERT_EQ(activity.size(), 2u);
    EXPECT_TRUE(activity[0].second);
    EXPECT_LT(activity[0].first, 100);
    EXPECT_FALSE(activity[1].second);
    EXPECT_GT(activity[1].first, 400);
    EXPECT_LT(activity[1].first, 600);
    EXPECT_EQ(mic->activityLevel(), 0);
    EXPECT_FALSE(mic->muted());
}

TEST_F(AudioTest, WithoutAMicFileTheMicrophoneHearsSilence) {
    auto mic = Microphone::getMicrophone();
    std::size_t count = 0;
    // Starts at 1 to mark that no sample has come: the first one replaces it, and a run without
    // blocks fails the check for 0.
    float peak = 1;
    auto onSamples = listener<SampleDataEvent>([&](SampleDataEvent& e) {
        count += e.data.size();
        for (float s : e.data) peak = std::max(peak == 1 ? 0.0f : peak, std::fabs(s));
    });
    mic->setRate(8);
    mic->addEventListener(SampleDataEvent::SAMPLE_DATA, onSamples);
    Loop::main().advance(500);
    mic->removeEventListener(SampleDataEvent::SAMPLE_DATA, onSamples);
    EXPECT_NEAR(double(count), 4000, 400);
    EXPECT_EQ(peak, 0.0f);
}

TEST_F(AudioTest, AMicFileThatIsNoRegularFileIsRefusedUnreadOnStandardError) {
    // A FIFO once blocked the run for ever; /dev/urandom read until memory ran out.
    const std::string fifo = testaudio::tempPath("mic-fifo");
    // An earlier run may have left the FIFO behind, and mkfifo fails when the path exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/urandom")}) {
        traces.clear();
        ::testing::internal::CaptureStderr();
        SoundMixer::useDevice(audio::makeVirtualDevice({"", path}));
        const std::string said = "Sound: the microphone file \"" + path +
                                 "\" can not be opened (not a regular file); the microphone hears silence";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lorvane: " + said + "\n");
        EXPECT_EQ(traces, std::vector<std::string>{said});
        SoundMixer::closeDevice();
    }
    std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace rt
