#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "runtime/audio/AudioDecoder.hpp"
#include "runtime/audio/AudioDevice.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::audio {

namespace {

constexpr StreamFrame SERVICE_FRAMES = 1024;

/// A 16-bit stereo WAV file written as the stream is played; the header's sizes are set on close.
class WavFileWriter {
public:
    explicit WavFileWriter(const std::string& path) : _file(std::fopen(path.c_str(), "wb")) {
        if (_file)
            writeHeader(0);
        else
            _openError = errno;
    }
    ~WavFileWriter() { close(); }
    [[nodiscard]] bool isOpen() const { return _file != nullptr; }
    /// Why the file did not open.
    [[nodiscard]] std::string openError() const { return std::strerror(_openError); }

    void write(const float* frames, std::size_t count) {
        if (!_file) return;
        _pcm.resize(count * 2);
        for (std::size_t i = 0; i < count * 2; ++i)
            _pcm[i] = std::int16_t(std::lrint(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f));
        std::fwrite(_pcm.data(), sizeof(std::int16_t), _pcm.size(), _file);
        _frames += count;
    }

    void close() {
        if (!_file) return;
        std::fseek(_file, 0, SEEK_SET);
        writeHeader(_frames);
        std::fclose(_file);
        _file = nullptr;
    }

private:
    void writeHeader(std::uint64_t frames) {
        const std::uint32_t data = std::uint32_t(std::min<std::uint64_t>(frames * 4, 0xFFFFFFFFull - 36));
        unsigned char h[44];
        auto put32 = [&](int at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
        };
        auto put16 = [&](int at, std::uint16_t v) {
            h[at] = static_cast<unsigned char>(v);
            h[at + 1] = static_cast<unsigned char>(v >> 8);
        };
        std::memcpy(h, "RIFF", 4);
        put32(4, 36 + data);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, 2);
        put32(24, MIXER_RATE);
        put32(28, MIXER_RATE * 4);
        put16(32, 4);
        put16(34, 16);
        std::memcpy(h + 36, "data", 4);
        put32(40, data);
        std::fwrite(h, 1, sizeof h, _file);
    }

    std::FILE* _file;
    int _openError = 0;
    std::uint64_t _frames = 0;
    std::vector<std::int16_t> _pcm;
};

std::vector<float> readMicFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        trace("Sound: the microphone file \"" + path + "\" can not be opened; the microphone hears silence");
        return {};
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodeResult r = decodeWav(bytes);
    if (!r.ok()) {
        trace("Sound: the microphone file \"" + path + "\" can not be read (" + r.error +
              "); the microphone hears silence");
        return {};
    }
    PcmData mono = withChannels(std::move(r.pcm), 1);
    return resample(std::move(mono.samples), 1, mono.rate, MIXER_RATE);
}

class VirtualDevice final : public AudioDevice {
public:
    explicit VirtualDevice(const VirtualDeviceOptions& options) : _start(Loop::main().now()) {
        if (!options.audioOut.empty()) {
            _out = std::make_unique<WavFileWriter>(options.audioOut);
            if (!_out->isOpen()) {
                const std::string error = "can not write the audio output file " + options.audioOut + ": " +
                                          _out->openError();
                if (options.onOutputError)
                    options.onOutputError(error);
                else
                    trace("Sound: " + error);
                _out.reset();
            }
        }
        if (!options.micIn.empty()) _mic = readMicFile(options.micIn);
        _hasMicrophone = options.microphone;
    }

    [[nodiscard]] StreamFrame framesPlayed() const override {
        // A hair of slack, so the frame due at a time counts as played at that time.
        const double frames = msToFrames(Loop::main().now() - _start) + 1e-6;
        return frames > 0 ? StreamFrame(std::floor(frames)) : 0;
    }
    [[nodiscard]] StreamFrame lookahead() const override { return 0; }
    [[nodiscard]] double servicePeriodMs() const override { return framesToMs(SERVICE_FRAMES); }
    [[nodiscard]] double timeOfFrame(StreamFrame frame) const override { return _start + framesToMs(double(frame)); }
    [[nodiscard]] std::size_t writableFrames() const override { return std::numeric_limits<std::size_t>::max(); }
    void write(const float* frames, std::size_t count) override {
        if (_out) _out->write(frames, count);
    }
    [[nodiscard]] bool mayDropSilence() const override { return !_out; }
    [[nodiscard]] bool needsContinuousStream() const override { return _out != nullptr; }

    bool startCapture() override {
        if (!_hasMicrophone) return false;
        const StreamFrame now = framesPlayed();
        if (_micOrigin < 0) _micOrigin = now;
        _micRead = now;
        return true;
    }
    void stopCapture() override {}
    std::size_t readCapture(float* out, std::size_t max) override {
        const std::size_t n = std::size_t(std::clamp<StreamFrame>(framesPlayed() - _micRead, 0, StreamFrame(max)));
        for (std::size_t i = 0; i < n; ++i) {
            const StreamFrame at = _micRead + StreamFrame(i) - _micOrigin;
            out[i] = at >= 0 && at < StreamFrame(_mic.size()) ? _mic[std::size_t(at)] : 0.0f;
        }
        _micRead += StreamFrame(n);
        return n;
    }

    void close() override {
        if (_out) _out->close();
    }

private:
    double _start;
    std::unique_ptr<WavFileWriter> _out;
    std::vector<float> _mic;
    bool _hasMicrophone = true;
    StreamFrame _micOrigin = -1;
    StreamFrame _micRead = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> makeVirtualDevice(const VirtualDeviceOptions& options) {
    return std::make_unique<VirtualDevice>(options);
}

}  // namespace rt::audio
