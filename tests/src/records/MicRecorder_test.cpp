/*
 * Checks the microphone recorder and the WAV encoder it writes through. A virtual device plays a
 * prepared voice file as the microphone, the main loop is advanced by hand, and the tests then
 * read header fields and samples straight from the output bytes. A recording goes from record
 * through blocks of samples, each announced by a RECORDING event, to stop, which produces the file
 * and sends COMPLETE. The microphone is shared between tests, so its rate is put back after each
 * one. The last test drives the encoder alone, without a device.
 */
#include "src/records/MicRecorder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/core/Error.hpp"
#include "runtime/event/StatusEvent.hpp"
#include "src/records/Wav.hpp"
#include "src/records/WaveEncoder.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace lorvane::records {
namespace {

// Reads n bytes, up to four, as a little-endian number, the byte order of WAV fields. Bytes 0x44
// 0xAC give 0xAC44 = 44100. An offset past the end throws through vector::at.
std::uint32_t at(const std::vector<std::uint8_t>& b, std::size_t offset, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t(b.at(offset + std::size_t(i))) << (8 * i);
    return v;
}
// Samples begin after the 44-byte header. The cast to 16 bits brings back the sign, and the index
// counts single values, so in stereo index 3 is the right channel of the second frame.
int sampleAt(const std::vector<std::uint8_t>& wav, std::size_t index) { return std::int16_t(at(wav, 44 + 2 * index, 2)); }

/// A recorder on the virtual device, whose microphone hears half a second at 0.5, then half a second
/// at -0.25, then silence.
class MicRecorderTest : public rt::testaudio::AudioTest {
protected:
    // The voice changes level at sample 22050, which is 500 ms at 44100 Hz, so a sample's value
    // tells which part of the voice was recorded. The device is in place before the recorder is
    // made.
    void SetUp() override {
        AudioTest::SetUp();
        std::vector<float> voice(44100, 0.5f);
        std::fill(voice.begin() + 22050, voice.end(), -0.25f);
        const auto micFile = rt::testaudio::tempPath("voice.wav");
        const auto bytes = rt::testaudio::wavBytes(voice, 44100, 1);
        std::ofstream(micFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        rt::SoundMixer::useDevice(rt::audio::makeVirtualDevice({"", micFile}));
        recorder = rt::make<MicRecorder>(encoder);
        recorder->addEventListener(RecordingEvent::RECORDING, rt::listener<RecordingEvent>([this](RecordingEvent& e) {
            times.push_back(e.time);
        }));
        recorder->addEventListener(rt::Event::COMPLETE, rt::Callback::from([this] { ++completes; }));
    }
    // record writes the recorder's rate to the shared microphone, where it would otherwise carry
    // over into the next test.
    void TearDown() override {
        recorder.reset();
        rt::Microphone::getMicrophone()->setRate(8);
        AudioTest::TearDown();
    }

    std::shared_ptr<WaveEncoder> encoder = std::make_shared<WaveEncoder>();
    rt::Ptr<MicRecorder> recorder;
    std::vector<double> times;
    int completes = 0;
};

TEST_F(MicRecorderTest, RecordsTheMicrophoneAsSixteenBitMonoWav) {
    recorder->record();
    rt::Loop::main().advance(1000);
    recorder->stop();
    EXPECT_EQ(completes, 1);

    const auto& wav = recorder->output()->data;
    const std::size_t samples = (wav.size() - 44) / 2;
    // Every sample of the second, in blocks of 2048 and a shorter last one, one "recording" event each.
    EXPECT_EQ(samples, 44100u);
    // 44100 samples make 21 full blocks of 2048, or 43008 samples, and a last one of 1092 that is
    // written out at stop: 22 events.
    EXPECT_EQ(times.size(), 22u);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_LT(times.front(), 100);
    EXPECT_NEAR(times.back(), 1000, 100);

    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus two
    // bytes for each sample.
    EXPECT_EQ(at(wav, 4, 4), 36 + 2 * samples);
    EXPECT_EQ(at(wav, 22, 2), 1u);
    EXPECT_EQ(at(wav, 24, 4), 44100u);
    // Bytes per second: 44100 samples of one channel at 2 bytes.
    EXPECT_EQ(at(wav, 28, 4), 88200u);
    EXPECT_EQ(at(wav, 32, 2), 2u);
    EXPECT_EQ(at(wav, 34, 2), 16u);
    EXPECT_EQ(at(wav, 40, 4), 2 * samples);
    // 0.5 x 32767 = 16383.5 is cut to 16383, and -0.25 gives -8191. The two later checks stand on
    // either side of the change at 22050.
    EXPECT_NEAR(sampleAt(wav, 0), 16383, 1);
    EXPECT_NEAR(sampleAt(wav, 22049), 16383, 1);
    EXPECT_NEAR(sampleAt(wav, 22051), -8191, 1);

    // Read back as the player reads it.
    const auto decoded = Wav().decode(wav);
    EXPECT_EQ(decoded.setting(), AudioSetting(1, 44100, 16));
    EXPECT_EQ(decoded.length(), samples);
    EXPECT_NEAR(decoded.left[100], 0.5, 1e-4);
}

// No time passes between record and stop, so no block arrives, yet the file is still made and
// COMPLETE is still sent.
TEST_F(MicRecorderTest, AnEmptyRecordingIsTheBareHeader) {
    recorder->record();
    recorder->stop();
    const auto& wav = recorder->output()->data;
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(at(wav, 4, 4), 36u);
    EXPECT_EQ(at(wav, 40, 4), 0u);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(times.empty());
}

TEST_F(MicRecorderTest, ANewRecordingStartsEmptyAndRewritesTheEncodersFile) {
    recorder->record();
    rt::Loop::main().advance(300);
    recorder->stop();
    const auto first = recorder->output();
    // Taken now because the second recording rewrites this same object; afterwards first->data
    // holds the new bytes.
    const std::size_t firstSize = first->data.size();
    EXPECT_NEAR(sampleAt(first->data, 0), 16383, 1);

    // Nothing is kept between the recordings; the second one hears where the voice has gone on to.
    rt::Loop::main().advance(400);
    // The voice runs on between recordings: 300 + 400 = 700 ms is past the change at 500, so the
    // second file begins at -0.25.
    recorder->record();
    rt::Loop::main().advance(100);
    recorder->stop();
    EXPECT_EQ(recorder->output(), first);
    EXPECT_LT(first->data.size(), firstSize);
    EXPECT_NEAR(sampleAt(first->data, 0), -8191, 1);
    EXPECT_EQ(completes, 2);
}

TEST_F(MicRecorderTest, CancelClosesTheMicrophoneAndKeepsTheLastFile) {
    recorder->record();
    rt::Loop::main().advance(300);
    recorder->stop();
    // A copy of the bytes, not the shared output object, which would compare equal to itself
    // whatever cancel did.
    const auto kept = recorder->output()->data;
    recorder->record();
    EXPECT_TRUE(recorder->recording());
    rt::Loop::main().advance(300);
    recorder->cancel();
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(rt::Microphone::getMicrophone()->hasEventListener(rt::SampleDataEvent::SAMPLE_DATA));
    EXPECT_EQ(recorder->output()->data, kept);
    // The one COMPLETE is from the first stop; cancel sends none.
    EXPECT_EQ(completes, 1);
}

TEST_F(MicRecorderTest, RecordingTimeRestartsWhenTheMicrophoneStatusChanges) {
    recorder->record();
    rt::Loop::main().advance(500);
    ASSERT_FALSE(times.empty());
    EXPECT_GT(times.back(), 400);
    times.clear();
    auto status = rt::make<rt::StatusEvent>(rt::StatusEvent::STATUS);
    status->code = rt::Microphone::UNMUTED;
    // The recorder has a microphone only once record has run, so the status event can be sent no
    // earlier than this.
    recorder->microphone()->dispatchEvent(status);
    rt::Loop::main().advance(100);
    ASSERT_FALSE(times.empty());
    // A block lasts 2048 / 44100 s, about 46 ms, so the first time after a restart is below 60.
    // Without the restart it would be above 500.
    EXPECT_LT(times.front(), 60);
    recorder->stop();
}

TEST_F(MicRecorderTest, SettingsReachTheMicrophoneAtRecordButTheFileStays44100) {
    // Before record the settings are held in the recorder alone and its microphone is still null.
    EXPECT_EQ(recorder->toString(), "[MicRecorder gain=50 rate=44 silenceLevel=0 timeOut=4000 microphone:null]");
    recorder->setRate(22);
    recorder->setGain(100);
    recorder->setSilenceLevel(5);
    recorder->record();
    const auto mic = recorder->microphone();
    ASSERT_EQ(mic, rt::Microphone::getMicrophone());
    EXPECT_EQ(mic->rate(), 22);
    EXPECT_EQ(mic->gain(), 100);
    EXPECT_EQ(mic->silenceLevel(), 5);
    EXPECT_EQ(mic->silenceTimeout(), 4000);
    EXPECT_EQ(recorder->toString(), "[MicRecorder gain=100 rate=22 silenceLevel=5 timeOut=4000 microphone:[object Microphone]]");

    rt::Loop::main().advance(1000);
    recorder->stop();
    const auto& wav = recorder->output()->data;
    // Rate 22 stands for 22050 samples a second, so one second gives about that many, while the
    // header keeps the encoder's 44100.
    EXPECT_NEAR(double(wav.size() - 44) / 2, 22050, 1024);
    EXPECT_EQ(at(wav, 24, 4), 44100u);
    // Gain 100 doubles the voice.
    EXPECT_NEAR(sampleAt(wav, 500), 32767, 40);
}

// The failed stop must leave no trace: no output object and no COMPLETE.
TEST_F(MicRecorderTest, StopWithoutRecordIsAnError) {
    EXPECT_THROW(recorder->stop(), rt::Error);
    EXPECT_EQ(recorder->output(), nullptr);
    EXPECT_EQ(completes, 0);
}

TEST(WaveEncoder, ConvertsEachFloatCutTowardZero) {
    struct Case {
        float sample;
        double volume;
        int code;
    };
    // Samples are multiplied by the volume, limited to -1..1 and scaled by 32767. 0.9 x 2 = 1.8
    // becomes 32767, and -3 becomes -32767, not -32768. Cutting toward zero turns -16383.5 into
    // -16383.
    for (const Case& c : {Case{1.0f, 1, 32767}, Case{-1.0f, 1, -32767}, Case{0.5f, 1, 16383}, Case{-0.5f, 1, -16383},
                          Case{0.0f, 1, 0}, Case{1.0f, 0.5, 16383}, Case{0.9f, 2, 32767}, Case{-3.0f, 1, -32767}}) {
        SCOPED_TRACE(testing::Message() << c.sample << " x " << c.volume);
        WaveEncoder encoder(c.volume);
        const std::vector<float> one{c.sample};
        EXPECT_EQ(sampleAt(encoder.encode(one, 1)->data, 0), c.code);
    }
    // Stereo input is written as given, and the header follows the arguments.
    WaveEncoder encoder;
    const std::vector<float> pairs{0.5f, -0.5f, 1.0f, -1.0f};
    const auto& wav = encoder.encode(pairs, 2, 16, 22050)->data;
    EXPECT_EQ(at(wav, 22, 2), 2u);
    EXPECT_EQ(at(wav, 24, 4), 22050u);
    // Two channels of 2 bytes make a frame of 4 bytes, which gives both this byte rate and the
    // frame size below.
    EXPECT_EQ(at(wav, 28, 4), 22050u * 4);
    EXPECT_EQ(at(wav, 32, 2), 4u);
    EXPECT_EQ(sampleAt(wav, 3), -32767);
}

}  // namespace
}  // namespace lorvane::records
