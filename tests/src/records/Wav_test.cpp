/*
 * Checks the WAV reader and writer against bytes put together by hand, so that a fault shared by
 * both cannot hide. Small helpers build little-endian fields, chunks and whole files, including
 * ones whose lengths are false, and read single fields back out of encoded files. Encoding is
 * compared byte for byte, decoding by sample values, and broken input by the message of the error.
 * The last test covers the chunk base class on its own.
 */
#include "src/records/Wav.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "src/records/WavSound.hpp"
#include "src/records/WaveEncoder.hpp"
#include "src/records/WavdataChunk.hpp"

namespace lorvane::records {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, lowest first: 44100 (0xAC44) with n = 4 becomes 44 AC 00 00. n
// must not exceed 4, the width of v.
void put(Bytes& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void tag(Bytes& b, const std::string& t) { b.insert(b.end(), t.begin(), t.end()); }
// The reverse of put(): reads n bytes, lowest first. An offset past the end throws.
std::uint32_t at(const Bytes& b, std::size_t offset, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t(b.at(offset + std::size_t(i))) << (8 * i);
    return v;
}
// Takes four characters without a bounds check, so the size has to be asserted beforehand.
std::string text(const Bytes& b, std::size_t offset) { return {b.begin() + std::ptrdiff_t(offset), b.begin() + std::ptrdiff_t(offset) + 4}; }

/// A chunk of `id` with the length field `length` (which may lie) and `data`.
void chunk(Bytes& b, const std::string& id, const Bytes& data, std::int64_t length = -1) {
    tag(b, id);
    // A negative `length` means the real size of the data; any other value is written as given,
    // even if the data is shorter.
    put(b, std::uint32_t(length < 0 ? std::int64_t(data.size()) : length), 4);
    // No pad byte is added here: after odd data the caller pushes one, or leaves it out to make a
    // broken file.
    b.insert(b.end(), data.begin(), data.end());
}
// The 16 bytes of a PCM format chunk: format 1, channels, rate, bytes per second, bytes per frame,
// bits. Mono 16-bit at 44100 Hz gives 88200 bytes per second and 2 per frame.
Bytes fmtData(unsigned channels, unsigned rate, unsigned bits) {
    Bytes f;
    put(f, 1, 2), put(f, channels, 2), put(f, rate, 4), put(f, rate * channels * bits / 8, 4);
    put(f, channels * bits / 8, 2), put(f, bits, 2);
    return f;
}
Bytes riff(const Bytes& chunks, std::uint32_t length) {
    Bytes b;
    tag(b, "RIFF"), put(b, length, 4), tag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes wavFile(unsigned channels, unsigned bits, const Bytes& samples, unsigned rate = 44100) {
    Bytes c;
    chunk(c, "fmt ", fmtData(channels, rate, bits));
    chunk(c, "data", samples);
    // The pad byte comes after the chunk, so the data length does not count it but the RIFF length
    // below does.
    if (samples.size() % 2) c.push_back(0);
    return riff(c, std::uint32_t(4 + c.size()));
}
// Negative values are stored in two's complement: -32767 becomes the bytes 01 80.
Bytes int16s(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) put(b, std::uint16_t(std::int16_t(v)), 2);
    return b;
}

AudioSamples mono(std::initializer_list<double> values, unsigned bits = 16) {
    AudioSamples s(AudioSetting(1, 44100, bits));
    s.left = values;
    return s;
}

TEST(Wav, EncodesTheRecorderFileLayoutByteForByte) {
    const auto bytes = Wav().encode(mono({1.0, -1.0, 0.5, -0.5, 1.5, -1.5}));
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(text(bytes, 0), "RIFF");
    // The RIFF length counts everything after its own field, so it is the file size less 8: 56 - 8
    // = 48.
    EXPECT_EQ(at(bytes, 4, 4), 36u + 12u);
    EXPECT_EQ(text(bytes, 8), "WAVE");
    EXPECT_EQ(text(bytes, 12), "fmt ");
    EXPECT_EQ(at(bytes, 16, 4), 16u);
    EXPECT_EQ(at(bytes, 20, 2), 1u);
    EXPECT_EQ(at(bytes, 22, 2), 1u);
    EXPECT_EQ(at(bytes, 24, 4), 44100u);
    EXPECT_EQ(at(bytes, 28, 4), 88200u);
    EXPECT_EQ(at(bytes, 32, 2), 2u);
    EXPECT_EQ(at(bytes, 34, 2), 16u);
    EXPECT_EQ(text(bytes, 36), "data");
    EXPECT_EQ(at(bytes, 40, 4), 12u);
    // Samples are first limited to -1 to 1, then multiplied by 32767 and cut towards zero: 0.5
    // gives 16383.5 and so 16383, and 1.5 gives 32767.
    EXPECT_EQ(Bytes(bytes.begin() + 44, bytes.end()), int16s({32767, -32767, 16383, -16383, 32767, -32767}));

    // The recorder's encoder writes the same file for samples in range.
    const std::vector<float> floats{1.0f, -1.0f, 0.5f, -0.5f};
    WaveEncoder encoder;
    const auto& file = encoder.encode(floats, 1)->data;
    EXPECT_EQ(file, Wav().encode(mono({1.0, -1.0, 0.5, -0.5})));
}

TEST(Wav, EncodesStereoAndEightBitsFrameByFrame) {
    AudioSamples stereo(AudioSetting(2), 2);
    stereo.left = {1.0, 0.25};
    stereo.right = {-1.0, -2.0};
    const auto s = Wav().encode(stereo);
    EXPECT_EQ(at(s, 22, 2), 2u);
    EXPECT_EQ(at(s, 28, 4), 44100u * 4);
    EXPECT_EQ(at(s, 32, 2), 4u);
    // Left and right alternate within each frame. 0.25 * 32767 = 8191.75 is cut to 8191, and -2.0
    // is limited to -1.
    EXPECT_EQ(Bytes(s.begin() + 44, s.end()), int16s({32767, -32767, 8191, -32767}));

    // Three 8-bit samples: odd data gets a pad byte that its length leaves out.
    const auto e = Wav().encode(mono({0.0, 1.5, -1.5}, 8));
    // 4 for "WAVE", 24 for the format chunk with its header, 8 for the data header, 3 samples and
    // 1 pad byte.
    EXPECT_EQ(at(e, 4, 4), 4u + 24 + 8 + 3 + 1);
    EXPECT_EQ(at(e, 34, 2), 8u);
    EXPECT_EQ(at(e, 40, 4), 3u);
    // 8-bit codes are unsigned with silence at 128; the limited extremes give 255 and 0. The last
    // 0 is the pad byte.
    EXPECT_EQ(Bytes(e.begin() + 44, e.end()), (Bytes{128, 255, 0, 0}));
}

TEST(Wav, DecodesSampleCodesOfBothDepths) {
    const auto s16 = Wav().decode(wavFile(1, 16, int16s({-32768, 32767, 0, 16384})));
    EXPECT_EQ(s16.setting(), AudioSetting(1, 44100, 16));
    ASSERT_EQ(s16.length(), 4u);
    EXPECT_TRUE(s16.right.empty());
    // Codes are divided by 32767, so the lowest one lands just below -1.
    EXPECT_DOUBLE_EQ(s16.left[0], -32768.0 / 32767);
    EXPECT_DOUBLE_EQ(s16.left[1], 1.0);
    EXPECT_DOUBLE_EQ(s16.left[2], 0.0);
    EXPECT_DOUBLE_EQ(s16.left[3], 16384.0 / 32767);

    const auto s8 = Wav().decode(wavFile(1, 8, Bytes{128, 255, 1}, 11025));
    EXPECT_EQ(s8.setting().sampleRate(), 11025u);
    // 8-bit codes decode as (code - 128) / 127: 255 gives 1 and 1 gives -1.
    EXPECT_EQ(s8.left, (std::vector<double>{0.0, 1.0, -1.0}));

    // 10 bytes of stereo 16-bit data: two whole frames, the last 2 bytes ignored.
    const auto st = Wav().decode(wavFile(2, 16, int16s({32767, -32767, 0, 32767, 1})));
    ASSERT_EQ(st.length(), 2u);
    EXPECT_EQ(st.left, (std::vector<double>{1.0, 0.0}));
    EXPECT_EQ(st.right, (std::vector<double>{-1.0, 1.0}));
}

TEST(Wav, DecodingTrustsOnlyTheChunkLengths) {
    // A RIFF length that lies, an unknown chunk before the format, a list chunk, and a second "data"
    // chunk that replaces the first.
    Bytes c;
    chunk(c, "junk", Bytes{1, 2, 3});
    // Three bytes of data need a pad; without it the next header would be read one byte off.
    c.push_back(0);
    chunk(c, "fmt ", fmtData(1, 22050, 16));
    Bytes list;
    tag(list, "INFO");
    chunk(list, "INAM", Bytes{'h', 'i'});
    chunk(c, "LIST", list);
    chunk(c, "data", int16s({1000}));
    chunk(c, "data", int16s({32767, 0}));
    // 7 is far below the real length, so a reader that stopped there would find no format or data.
    const auto bytes = riff(c, 7);

    const auto chunks = LIST::splitList(bytes);
    EXPECT_EQ(chunks.at("junk"), (Bytes{1, 2, 3}));
    // A list is filed under its type, "INFO", with those four bytes taken off its data, and not
    // under "LIST".
    EXPECT_EQ(chunks.at("INFO"), Bytes(list.begin() + 4, list.end()));
    EXPECT_EQ(chunks.count("LIST"), 0u);
    const auto s = Wav().decode(bytes);
    EXPECT_EQ(s.setting().sampleRate(), 22050u);
    // Only the second data chunk counts: 32767 and 0, not 1000.
    EXPECT_EQ(s.left, (std::vector<double>{1.0, 0.0}));

    // Bytes without the RIFF header are read as bare chunks; an empty data chunk gives no frames.
    Bytes bare;
    chunk(bare, "fmt ", fmtData(2, 44100, 16));
    chunk(bare, "data", {});
    EXPECT_EQ(Wav().decode(bare).length(), 0u);
}

TEST(Wav, LyingOrBrokenFilesFailWithAClearMessage) {
    const Bytes fmt16 = fmtData(1, 44100, 16);
    // The RIFF length of 100 is false in these files, which does not matter as decoding ignores
    // it.
    auto withFmt = [&](const Bytes& fmt, const Bytes& tail = {}) {
        Bytes c;
        chunk(c, "fmt ", fmt);
        c.insert(c.end(), tail.begin(), tail.end());
        return riff(c, 100);
    };
    Bytes dataPastEnd;
    // Claims 4000 bytes and holds 4.
    chunk(dataPastEnd, "data", int16s({1, 2}), 4000);
    Bytes negative;
    // As a signed 32-bit number this length is negative. The helper takes it as a positive 64-bit
    // value, so it is written and not replaced by the real size.
    chunk(negative, "data", int16s({1}), 0x80000000u);
    Bytes oddNoPad;
    chunk(oddNoPad, "data", Bytes{1, 2, 3});
    Bytes halfHeader;
    tag(halfHeader, "data");
    // Two of the four length bytes, so the header itself is cut off.
    put(halfHeader, 0, 2);
    Bytes emptyData;
    chunk(emptyData, "data", {});
    const auto full = wavFile(1, 16, int16s({1, 2, 3}));
    const std::string endOfData = "wav data ends before the end of a chunk";

    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    // The rate, channel and bit cases carry an empty data chunk, since a missing one would fail
    // first with "invalid wav file". The short format chunk stops after 12 bytes, before the bytes
    // per frame and the bits. The truncated file keeps 3 of the 6 data bytes its header promises.
    const std::vector<Case> cases{
        {"no bytes", {}, "invalid wav file"},
        {"no data chunk", withFmt(fmt16), "invalid wav file"},
        {"no fmt chunk", [] { Bytes c; chunk(c, "data", int16s({1})); return riff(c, 12); }(), "invalid wav file"},
        {"rate", withFmt(fmtData(1, 48000, 16), emptyData), "bad sample rate. sample rate must be 44100, 22050 or 11025"},
        {"channels", withFmt(fmtData(0, 44100, 16), emptyData), "channels must be 1 or 2"},
        {"bits", withFmt(fmtData(2, 44100, 24), emptyData), "bitRate must be 8 or 16"},
        {"data length past the end", withFmt(fmt16, dataPastEnd), endOfData},
        {"negative data length", withFmt(fmt16, negative), endOfData},
        {"odd last chunk without its pad", withFmt(fmt16, oddNoPad), endOfData},
        {"half a chunk header", withFmt(fmt16, halfHeader), endOfData},
        {"short fmt chunk", withFmt(Bytes(fmt16.begin(), fmt16.begin() + 12), emptyData), endOfData},
        {"only the RIFF tag", Bytes{'R', 'I', 'F', 'F', 1}, endOfData},
        {"truncated file", Bytes(full.begin(), full.end() - 3), endOfData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)Wav().decode(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A sound made from such bytes fails the same way.
        EXPECT_THROW((void)rt::make<WavSound>(c.bytes), rt::Error);
    }
}

// The smallest chunk that can be encoded: it returns the given bytes, so a test sees just what the
// base class adds around them.
struct RawChunk : Chunk {
    RawChunk(const char* id, Bytes data) : Chunk(id), data(std::move(data)) {}
    Bytes encodeData() const override { return data; }
    Bytes data;
};

TEST(Chunk, IdsAreFourCharactersAndOddDataIsPadded) {
    EXPECT_EQ(RawChunk("ab", {}).id(), "ab  ");
    EXPECT_EQ(RawChunk("abcdef", {}).id(), "abcd");
    // The length field says 3, without the pad byte that follows the data.
    EXPECT_EQ(RawChunk("odd", {7, 8, 9}).toByteArray(), (Bytes{'o', 'd', 'd', ' ', 3, 0, 0, 0, 7, 8, 9, 0}));
    // The RIFF type is filled up with spaces to four characters, as an id is.
    EXPECT_EQ(RIFF("WAV").type(), "WAV ");
    try {
        (void)Chunk("none").toByteArray();
        ADD_FAILURE() << "encoded";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), "'encodeData()' method must be overriden");
    }
}

}  // namespace
}  // namespace lorvane::records
