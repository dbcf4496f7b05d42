/*
 * Checks resampling and WAV decoding against values worked out by formula, with the input built in
 * memory for each case.
 */
#include "runtime/audio/AudioDecoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rt::audio {
namespace {

TEST(AudioDecoder, ResamplingToTheMixerRateKeepsATonesShapeAndTime) {
    // The doubling filter (22050, 11025) and the general converter (48000, 32000) alike.
    for (int from : {22050, 11025, 48000, 32000}) {
        SCOPED_TRACE(from);
        const double hz = 1000;
        std::vector<float> in(std::size_t(from) / 2);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = float(0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / from));
        const std::vector<float> out = resample(in, 1, from, 44100);
        // Half a second goes in, so about 22050 samples come out at 44100 whatever the source
        // rate. Halving 11025 rounds down to 5512, which gives 22048, hence the tolerance of 2.
        ASSERT_NEAR(double(out.size()), 22050, 2);
        double worst = 0;
        // The ends are skipped, as a filter lacks neighbours there. Comparing equal indexes also
        // catches a delay: one sample late would be off by up to about 0.07.
        for (std::size_t i = 2000; i < out.size() - 2000; ++i)
            worst = std::max(worst, std::fabs(out[i] - 0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / 44100)));
        EXPECT_LT(worst, 0.005);
    }
}

TEST(AudioDecoder, WavsOfEveryPcmWidthDecodeToTheSameLevels) {
    struct Case {
        int format, bits;
        std::vector<std::uint8_t> sample;  // one mono sample of half of full scale, little-endian
    };
    // Format 1 is integer PCM and 3 is float. Eight-bit samples are unsigned around 128, so 192
    // gives 64/128; 0x4000 of 0x8000 is half too, and 0x3F000000 is the float 0.5.
    const std::vector<Case> cases{{1, 8, {192}},
                                  {1, 16, {0x00, 0x40}},
                                  {1, 24, {0x00, 0x00, 0x40}},
                                  {1, 32, {0x00, 0x00, 0x00, 0x40}},
                                  {3, 32, {0x00, 0x00, 0x00, 0x3F}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<std::uint8_t> b;
        auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
        };
        auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
        const int width = c.bits / 8;
        // The RIFF size leaves out its own 8 bytes: a 44-byte header less 8 is 36, plus the
        // sample.
        tag("RIFF"), put(36 + width, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(c.format, 2), put(1, 2);
        put(8000, 4), put(8000 * width, 4), put(width, 2), put(c.bits, 2), tag("data"), put(width, 4);
        b.insert(b.end(), c.sample.begin(), c.sample.end());
        DecodeResult r = decodeWav(b);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.pcm.frames(), 1u);
        EXPECT_EQ(r.pcm.rate, 8000);
        EXPECT_FLOAT_EQ(r.pcm.samples[0], 0.5f);
    }
}

}  // namespace
}  // namespace rt::audio
