// A headless run that plays two overlapping MP3s, its --audio-out file checked by sox.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>

#include "runtime/app/LaunchOptions.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "runtime/display/Stage.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

/// The figures `sox FILE -n [trim FROM LENGTH] stat` reports, by name ("Length (seconds)", "RMS
/// amplitude", "Rough frequency", ...).
std::map<std::string, double> soxStat(const std::string& file, double from = -1, double length = 0) {
    // The left channel alone: sox estimates the frequency of one channel.
    std::string command = "sox '" + file + "' -n remix 1";
    if (from >= 0) command += " trim " + std::to_string(from) + " " + std::to_string(length);
    command += " stat 2>&1";
    std::map<std::string, double> stat;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return stat;
    char line[256];
    const std::regex row(R"(^(.+?):\s+(-?[0-9.]+)\s*$)");
    while (std::fgets(line, sizeof line, pipe)) {
        std::cmatch m;
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (std::regex_match(text.c_str(), m, row)) {
            std::string name = m[1].str();
            name = std::regex_replace(name, std::regex(R"(\s+)"), " ");
            stat[name] = std::stod(m[2].str());
        }
    }
    pclose(pipe);
    return stat;
}

TEST_F(AudioTest, AnAudioOutFileThatCanNotBeWrittenFailsTheRunOnStandardError) {
    LaunchOptions options;
    options.headless = true;
    options.seconds = 1;
    options.audioOut = "/nonexistent-folder/out.wav";
    std::string error;
    SoundMixer::useDevice(
        audio::makeVirtualDevice({options.audioOut, "", [&](const std::string& text) { error = text; }}));
    EXPECT_EQ(error, "can not write the audio output file /nonexistent-folder/out.wav: No such file or directory");

    // As the executable runs it: said on standard error, the run goes on, and it ends as failed.
    HeadlessRunner runner(make<Stage>(), options, {});
    ::testing::internal::CaptureStderr();
    runner.reportFailure(error);
    EXPECT_EQ(runner.run(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lorvane: " + error + "\n");
    EXPECT_DOUBLE_EQ(Loop::main().now(), 1000);
}

TEST_F(AudioTest, AnAudioOutFileOnAFullDeviceIsToldOnceAtTheWriteThatFails) {
    // /dev/full opens, and fails every write that reaches it.
    std::vector<std::string> errors;
    SoundMixer::useDevice(
        audio::makeVirtualDevice({"/dev/full", "", [&](const std::string& text) { errors.push_back(text); }}));
    EXPECT_TRUE(errors.empty()) << "it opened";
    LaunchOptions options;
    options.headless = true;
    options.seconds = 2;
    HeadlessRunner runner(make<Stage>(), options, {});
    EXPECT_EQ(runner.run(), 0);
    SoundMixer::closeDevice();
    EXPECT_EQ(errors, std::vector<std::string>{"can not write the audio output file /dev/full: No space left on device"});

    // A file that fails only at its close (the header of a run that wrote nothing) is told there.
    errors.clear();
    SoundMixer::useDevice(
        audio::makeVirtualDevice({"/dev/full", "", [&](const std::string& text) { errors.push_back(text); }}));
    SoundMixer::closeDevice();
    EXPECT_EQ(errors, std::vector<std::string>{"can not write the audio output file /dev/full: No space left on device"});

    // Without a listener it is said on standard error.
    ::testing::internal::CaptureStderr();
    SoundMixer::useDevice(audio::makeVirtualDevice({"/dev/full", ""}));
    SoundMixer::closeDevice();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lorvane: Sound: can not write the audio output file /dev/full: No space left on device\n");
}

TEST_F(AudioTest, AHeadlessRunWritesWhatItPlayedToTheAudioOutFile) {
    const std::string out = testaudio::tempPath("headless-run.wav");
    LaunchOptions options;
    options.headless = true;
    options.seconds = 1.5;
    options.audioOut = out;
    SoundMixer::useDevice(audio::makeVirtualDevice({options.audioOut, options.mic}));

    // A 440 Hz tone from 0 to 500 ms and a 660 Hz one from 300 ms (its file begins with the encoder's
    // 50 ms of delay and ends a little after), each of amplitude 0.5 played at volume 0.8.
    auto low = make<Sound>();
    auto high = make<Sound>();
    ASSERT_TRUE(low->loadBytes(testaudio::readFile(testaudio::fixture("tone-440-stereo.mp3"))));
    ASSERT_TRUE(high->loadBytes(testaudio::readFile(testaudio::fixture("tone-660-mono22k.mp3"))));
    Loop::main().schedule(0, [&] { low->play(0, 0, {0.8}); });
    Loop::main().schedule(300, [&] { high->play(0, 0, {0.8}); });
    HeadlessRunner runner(make<Stage>(), options, {});
    EXPECT_EQ(runner.run(), 0);
    SoundMixer::closeDevice();

    auto whole = soxStat(out);
    ASSERT_FALSE(whole.empty()) << "sox could not read " << out;
    EXPECT_DOUBLE_EQ(whole["Length (seconds)"], 1.5);
    EXPECT_DOUBLE_EQ(whole["Samples read"], 1.5 * 44100);
    EXPECT_NEAR(whole["Maximum amplitude"], 0.8, 0.05) << "both tones at their peaks together";
    struct Segment {
        const char* what;
        double from, length, rms, hz;
    };
    const double one = 0.4 / std::sqrt(2.0);  // the RMS of one tone at amplitude 0.4
    for (const Segment& s : {Segment{"the low tone alone", 0.05, 0.2, one, 440},
                             Segment{"both", 0.38, 0.1, one * std::sqrt(2.0), 0},
                             Segment{"the high tone alone", 0.55, 0.2, one, 660},
                             Segment{"silence", 1.0, 0.4, 0, 0}}) {
        SCOPED_TRACE(s.what);
        auto stat = soxStat(out, s.from, s.length);
        EXPECT_NEAR(stat["RMS amplitude"], s.rms, 0.03);
        if (s.hz > 0) {
            EXPECT_NEAR(stat["Rough frequency"], s.hz, 15);
        }
    }

    // Sample by sample, the file is the sum of the two decoded tones at their times and volumes.
    auto played = audio::decodeWav(testaudio::readFile(out));
    ASSERT_TRUE(played.ok());
    const auto& a = *low->frames();
    const auto& b = *high->frames();
    double worst = 0;
    for (std::size_t f = 0; f < played.pcm.frames(); ++f) {
        for (std::size_t ch = 0; ch < 2; ++ch) {
            double expected = 0;
            if (2 * f + ch < a.size()) expected += 0.8 * a[2 * f + ch];
            const std::size_t fb = f - 13230;  // 300 ms
            if (f >= 13230 && 2 * fb + ch < b.size()) expected += 0.8 * b[2 * fb + ch];
            worst = std::max(worst, std::fabs(played.pcm.samples[2 * f + ch] - expected));
        }
    }
    EXPECT_LT(worst, 1.0 / 16000);
}

}  // namespace
}  // namespace rt
