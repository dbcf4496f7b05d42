#include "runtime/audio/AudioDecoder.hpp"

#include <mpg123.h>
#include <samplerate.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <cmath>
#include <cstring>

#include "runtime/audio/AudioFormat.hpp"

namespace rt::audio {

namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

/// A chunk tag for a message: bytes outside printable ASCII as '?'.
std::string printable(std::string tag) {
    for (char& c : tag)
        if (c < 0x20 || c > 0x7E) c = '?';
    return tag;
}

DecodeResult failure(std::string text) {
    DecodeResult r;
    r.error = std::move(text);
    return r;
}

/// Doubles the rate of interleaved samples with a half-band filter: every input sample is kept, and
/// each sample between two is interpolated by a Kaiser-windowed sinc of 2 x HALF_TAPS taps (about 70 dB
/// of image rejection, flat to 0.8 of the old Nyquist frequency). The narration's 22050 and 11025 Hz
/// reach the mixer this way, several times faster than a general converter.
constexpr int HALF_TAPS = 12;

const std::array<float, 2 * HALF_TAPS>& halfBandTaps() {
    static const std::array<float, 2 * HALF_TAPS> taps = [] {
        std::array<float, 2 * HALF_TAPS> t{};
        const double beta = 7.0;
        auto bessel0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        double total = 0;
        for (int k = 0; k < 2 * HALF_TAPS; ++k) {
            const double d = (k - HALF_TAPS + 1) - 0.5;  // distance from the point between two samples
            const double r = d / (HALF_TAPS - 0.5);
            const double window = bessel0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / bessel0(beta);
            t[std::size_t(k)] = float(std::sin(std::numbers::pi * d) / (std::numbers::pi * d) * window);
            total += t[std::size_t(k)];
        }
        for (float& v : t) v = float(v / total);
        return t;
    }();
    return taps;
}

/// `outChannels` 2 from a mono input writes each sample to both sides (the mixer's stereo at once).
std::vector<float> doubleRate(const std::vector<float>& in, int channels, int outChannels) {
    const auto& taps = halfBandTaps();
    const std::ptrdiff_t frames = std::ptrdiff_t(in.size()) / channels;
    std::vector<float> out(std::size_t(frames) * 2 * std::size_t(outChannels));
    for (int ch = 0; ch < channels; ++ch) {
        // One channel at a time on a padded copy, so the inner loop runs without bounds checks.
        std::vector<float> x(std::size_t(frames + 2 * HALF_TAPS), 0.0f);
        for (std::ptrdiff_t i = 0; i < frames; ++i) x[std::size_t(i + HALF_TAPS)] = in[std::size_t(i * channels + ch)];
        // Tap by tap over the whole channel: a multiply-add the compiler turns into vector code.
        std::vector<float> between(std::size_t(frames), 0.0f);
        for (int k = 0; k < 2 * HALF_TAPS; ++k) {
            const float tap = taps[std::size_t(k)];
            const float* src = x.data() + 1 + k;
            for (std::ptrdiff_t i = 0; i < frames; ++i) between[std::size_t(i)] += tap * src[i];
        }
        float* o = out.data() + ch;
        const float* kept = x.data() + HALF_TAPS;
        if (outChannels == channels) {
            for (std::ptrdiff_t i = 0; i < frames; ++i) {
                o[(2 * i) * channels] = kept[i];
                o[(2 * i + 1) * channels] = between[std::size_t(i)];
            }
        } else {
            for (std::ptrdiff_t i = 0; i < frames; ++i) {
                o[4 * i] = o[4 * i + 1] = kept[i];
                o[4 * i + 2] = o[4 * i + 3] = between[std::size_t(i)];
            }
        }
    }
    return out;
}

constexpr std::size_t MAX_MP3_SAMPLES_PER_BYTE = 24;

/// Runs a decode; what it throws (memory running out on a huge file) becomes its error text, so a caller
/// always gets a result.
template <class Decode>
DecodeResult guarded(Decode&& decode) {
    try {
        return decode();
    } catch (const std::bad_alloc&) {
        return failure("the sound is too large to decode");
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

struct Mpg123Handle {
    mpg123_handle* h = nullptr;
    ~Mpg123Handle() {
        if (h) mpg123_delete(h);
    }
};

DecodeResult decodeWavUnguarded(std::span<const std::uint8_t> bytes) {
    if (!startsWith(bytes, 0, "RIFF") || !startsWith(bytes, 8, "WAVE")) return failure("not a WAV file");
    const std::uint8_t* fmt = nullptr;
    std::size_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::string cutChunk;
    // Only the chunk lengths count: the RIFF length of many writers is wrong, a chunk length is not.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            // A cut chunk after complete format and data (a tag list a writer did not finish) leaves the
            // sound whole; a cut data chunk does not.
            if (fmt && data) {
                cutChunk = std::string(reinterpret_cast<const char*>(bytes.data() + at), 4);
                break;
            }
            return failure("the WAV data is truncated (a chunk runs past the end of the file)");
        }
        if (startsWith(bytes, at, "fmt ")) {
            fmt = bytes.data() + body;
            fmtSize = size;
        } else if (startsWith(bytes, at, "data")) {
            data = bytes.data() + body;
            dataSize = size;
        }
        at = body + size + (size & 1);
    }
    if (!fmt || fmtSize < 16) return failure("the WAV file has no format chunk");
    if (!data) return failure("the WAV file has no data chunk");

    unsigned format = le16(fmt);
    const int channels = le16(fmt + 2);
    const std::uint32_t rate = le32(fmt + 4);
    const int bits = le16(fmt + 14);
    if (format == 0xFFFE && fmtSize >= 26) format = le16(fmt + 24);  // the extensible form names its sub-format
    const bool isFloat = format == 3;
    if ((format != 1 && !isFloat) || (isFloat && bits != 32 && bits != 64) ||
        (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return failure("the WAV format is not supported (format " + std::to_string(format) + ", " +
                       std::to_string(bits) + " bits)");
    if (channels < 1 || channels > 32) return failure("the WAV file has a wrong channel count");
    if (rate < 1000 || rate > 768000) return failure("the WAV file has a wrong sample rate");

    const std::size_t width = std::size_t(bits) / 8;
    const std::size_t frames = dataSize / (width * channels);
    DecodeResult r;
    if (!cutChunk.empty())
        r.note = "the WAV file ends in a cut \"" + printable(cutChunk) + "\" chunk after its data; the data plays";
    r.pcm.rate = int(rate);
    r.pcm.channels = channels;
    r.pcm.samples.resize(frames * channels);
    const std::uint8_t* p = data;
    for (float& out : r.pcm.samples) {
        switch (bits) {
            case 8: out = (float(*p) - 128.0f) / 128.0f; break;
            case 16: out = float(std::int16_t(le16(p))) / 32768.0f; break;
            case 24: {
                const auto v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
                out = float(v >> 8) / 8388608.0f;
                break;
            }
            case 32:
                if (isFloat) std::memcpy(&out, p, 4);
                else out = float(double(std::int32_t(le32(p))) / 2147483648.0);
                break;
            case 64: {
                double d;
                std::memcpy(&d, p, 8);
                out = float(d);
                break;
            }
        }
        p += width;
    }
    return r;
}

/// A decoder fed with all of `bytes`; "" or why it can not start.
std::string openMp3(Mpg123Handle& mh, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return "the sound data is empty";
    int err = MPG123_OK;
    mh.h = mpg123_new(nullptr, &err);
    if (!mh.h) return std::string("the MP3 decoder could not start: ") + mpg123_plain_strerror(err);
    mpg123_param(mh.h, MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET | MPG123_GAPLESS, 0);
    // Junk of a corrupt file must not pass for a stream: a real file syncs within its first frames.
    mpg123_param(mh.h, MPG123_RESYNC_LIMIT, 4096, 0);
    mpg123_format_none(mh.h);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh.h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(mh.h) != MPG123_OK || mpg123_feed(mh.h, bytes.data(), bytes.size()) != MPG123_OK)
        return std::string("the MP3 decoder refused the data: ") + mpg123_strerror(mh.h);
    return "";
}

/// Takes up a new format; "" or why the stream is not one sound.
std::string newMp3Format(Mpg123Handle& mh, long& rate, int& channels) {
    int enc = 0;
    const int previous = channels;
    mpg123_getformat(mh.h, &rate, &channels, &enc);
    if (previous != 0 && previous != channels) return "the MP3 stream changes its channel count";
    return "";
}

/// "" when the stream read to its end is whole, after `samples` samples: the info tag that encoders
/// write tells the exact length, which a cut falls short of by a frame or more; without a tag, the
/// bytes after the last whole frame start another frame.
std::string mp3Cut(Mpg123Handle& mh, std::span<const std::uint8_t> bytes, std::int64_t samples) {
    const off_t expected = mpg123_length(mh.h);
    if (expected > 0 && off_t(samples) + 1152 < expected)
        return "the MP3 data is truncated (" + std::to_string(std::max<std::int64_t>(samples, 0)) + " of " +
               std::to_string(expected) + " samples)";
    mpg123_frameinfo2 info{};
    const off_t lastFrame = mpg123_framepos(mh.h);
    if (mpg123_info2(mh.h, &info) == MPG123_OK && lastFrame >= 0) {
        const std::size_t end = std::size_t(lastFrame) + std::size_t(std::max(info.framesize, 0));
        if (end + 4 <= bytes.size() && bytes[end] == 0xFF && (bytes[end + 1] & 0xE0) == 0xE0)
            return "the MP3 data is truncated (the last frame is cut off)";
    }
    return "";
}

constexpr const char* NOT_MP3 = "the data is not an MP3 stream (no audio frame found)";

DecodeResult decodeMp3Unguarded(std::span<const std::uint8_t> bytes) {
    Mpg123Handle mh;
    if (std::string error = openMp3(mh, bytes); !error.empty()) return failure(error);
    DecodeResult r;
    long rate = 0;
    int channels = 0;
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        std::size_t size = 0;
        const int ret = mpg123_decode_frame(mh.h, &frameNumber, &audio, &size);
        if (ret == MPG123_NEW_FORMAT) {
            if (std::string error = newMp3Format(mh, rate, channels); !error.empty()) return failure(error);
            // An estimate from the header (exact with a lame info tag) saves the vector's regrowth. The
            // header may lie: no more than the bytes can hold, at the densest standard frame (an
            // 8 kbit/s frame at 24 kHz carries 24 samples a byte).
            const off_t expected = mpg123_length(mh.h);
            if (expected > 0 && channels > 0)
                r.pcm.samples.reserve(std::min(std::size_t(expected), bytes.size() * MAX_MP3_SAMPLES_PER_BYTE) *
                                      std::size_t(channels));
            continue;
        }
        if (ret == MPG123_OK) {
            const auto* f = reinterpret_cast<const float*>(audio);
            r.pcm.samples.insert(r.pcm.samples.end(), f, f + size / sizeof(float));
            continue;
        }
        if (ret == MPG123_NEED_MORE || ret == MPG123_DONE) break;
        return failure(std::string("the MP3 data is corrupt: ") + mpg123_strerror(mh.h));
    }
    if (r.pcm.samples.empty() || rate <= 0 || channels <= 0) return failure(NOT_MP3);
    r.pcm.rate = int(rate);
    r.pcm.channels = channels;
    if (std::string cut = mp3Cut(mh, bytes, std::int64_t(r.pcm.frames())); !cut.empty()) return failure(cut);
    return r;
}

Mp3Probe probeMp3Unguarded(std::span<const std::uint8_t> bytes) {
    Mp3Probe p;
    Mpg123Handle mh;
    if (p.error = openMp3(mh, bytes); !p.error.empty()) return p;
    long rate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    for (;;) {
        const int ret = mpg123_framebyframe_next(mh.h);
        if (ret == MPG123_NEW_FORMAT) {
            if (p.error = newMp3Format(mh, rate, channels); !p.error.empty()) return p;
            ++frames;  // the frame that brought the format is read too
            continue;
        }
        if (ret == MPG123_OK) {
            ++frames;
            continue;
        }
        if (ret == MPG123_NEED_MORE || ret == MPG123_DONE) break;
        p.error = std::string("the MP3 data is corrupt: ") + mpg123_strerror(mh.h);
        return p;
    }
    const int spf = mpg123_spf(mh.h);
    if (frames == 0 || rate <= 0 || channels <= 0 || spf <= 0) {
        p.error = NOT_MP3;
        return p;
    }
    // The decoder drops a frame's worth at the start (the encoder's delay), which the walk counts.
    const std::int64_t walked = frames * spf;
    if (p.error = mp3Cut(mh, bytes, walked - spf); !p.error.empty()) return p;
    const off_t exact = mpg123_length(mh.h);
    p.frames = exact > 0 ? std::int64_t(exact) : walked;
    p.rate = int(rate);
    p.channels = channels;
    return p;
}

}  // namespace

std::vector<float> resample(std::vector<float> samples, int channels, int fromRate, int toRate) {
    if (fromRate == toRate || samples.empty() || channels <= 0) return samples;
    if (fromRate * 2 == toRate) return doubleRate(samples, channels, channels);
    if (fromRate * 4 == toRate) return doubleRate(doubleRate(samples, channels, channels), channels, channels);
    const double ratio = double(toRate) / fromRate;
    const long inFrames = long(samples.size() / channels);
    std::vector<float> out(std::size_t(std::ceil(inFrames * ratio) + 16) * channels);
    SRC_DATA d{};
    d.data_in = samples.data();
    d.data_out = out.data();
    d.input_frames = inFrames;
    d.output_frames = long(out.size() / channels);
    d.src_ratio = ratio;
    d.end_of_input = 1;
    if (src_simple(&d, SRC_SINC_FASTEST, channels) != 0) return {};
    out.resize(std::size_t(d.output_frames_gen) * channels);
    return out;
}

PcmData withChannels(PcmData pcm, int channels) {
    if (pcm.channels == channels || pcm.channels <= 0) return pcm;
    const std::size_t frames = pcm.frames();
    std::vector<float> out(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const float* in = pcm.samples.data() + i * pcm.channels;
        if (channels == 1) {
            out[i] = pcm.channels == 1 ? in[0] : 0.5f * (in[0] + in[1]);
        } else {
            out[2 * i] = in[0];
            out[2 * i + 1] = pcm.channels == 1 ? in[0] : in[1];
        }
    }
    pcm.samples = std::move(out);
    pcm.channels = channels;
    return pcm;
}

namespace {

DecodeResult decodeToMixerFormatUnguarded(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return failure("the sound data is empty");
    DecodeResult r = startsWith(bytes, 0, "RIFF") ? decodeWavUnguarded(bytes) : decodeMp3Unguarded(bytes);
    if (!r.ok()) return r;
    // Resampled before a mono sound is doubled to stereo: half the work.
    if (r.pcm.channels > MIXER_CHANNELS) r.pcm = withChannels(std::move(r.pcm), MIXER_CHANNELS);
    if (r.pcm.channels == 1 && r.pcm.rate * 2 == MIXER_RATE) {
        r.pcm.samples = doubleRate(r.pcm.samples, 1, MIXER_CHANNELS);
        r.pcm.rate = MIXER_RATE;
        r.pcm.channels = MIXER_CHANNELS;
    }
    if (r.pcm.rate != MIXER_RATE) {
        r.pcm.samples = resample(std::move(r.pcm.samples), r.pcm.channels, r.pcm.rate, MIXER_RATE);
        r.pcm.rate = MIXER_RATE;
    }
    r.pcm = withChannels(std::move(r.pcm), MIXER_CHANNELS);
    return r;
}

}  // namespace

DecodeResult decodeWav(std::span<const std::uint8_t> bytes) {
    return guarded([&] { return decodeWavUnguarded(bytes); });
}

DecodeResult decodeMp3(std::span<const std::uint8_t> bytes) {
    return guarded([&] { return decodeMp3Unguarded(bytes); });
}

Mp3Probe probeMp3(std::span<const std::uint8_t> bytes) {
    try {
        return probeMp3Unguarded(bytes);
    } catch (const std::exception& e) {
        Mp3Probe p;
        p.error = e.what();
        return p;
    }
}

DecodeResult decodeToMixerFormat(std::span<const std::uint8_t> bytes) {
    return guarded([&] { return decodeToMixerFormatUnguarded(bytes); });
}

}  // namespace rt::audio
