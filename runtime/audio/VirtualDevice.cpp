#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "runtime/audio/AudioDecoder.hpp"
#include "runtime/audio/AudioDevice.hpp"
#include "runtime/core/Failures.hpp"
#include "runtime/core/RegularFile.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::audio {

namespace {

constexpr StreamFrame SERVICE_FRAMES = 1024;
// The largest microphone file read (64 MiB: six minutes of 16-bit stereo at 44100 Hz).
constexpr std::size_t MAX_MIC_FILE_BYTES = 64u << 20;

/// A 16-bit stereo WAV file written as the stream is played; the header's sizes are set on close. Every
/// write and the close are checked: after the first that fails nothing more is written, and `failure`
/// tells why.
class WavFileWriter {
public:
    explicit WavFileWriter(const std::string& path) : _file(std::fopen(path.c_str(), "wb")) {
        if (_file)
            writeHeader(0);
        else
            _error = errno;
    }
    ~WavFileWriter() { close(); }
    [[nodiscard]] bool isOpen() const { return _file != nullptr; }
    /// Why the file did not open, or why a write or the close failed ("" while all went well).
    [[nodiscard]] std::string failure() const { return _error ? std::strerror(_error) : std::string(); }

    /// False once the file has failed.
    bool write(const float* frames, std::size_t count) {
        if (!_file || _error) return false;
        _pcm.resize(count * 2);
        for (std::size_t i = 0; i < count * 2; ++i)
            _pcm[i] = std::int16_t(std::lrint(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f));
        if (!check(std::fwrite(_pcm.data(), sizeof(std::int16_t), _pcm.size(), _file) == _pcm.size())) return false;
        _frames += count;
        return true;
    }

    /// False when the file failed now or before.
    bool close() {
        if (!_file) return !_error;
        // The header claims only frames that were written; a file that failed keeps what it has.
        if (!_error && check(std::fflush(_file) == 0) && check(std::fseek(_file, 0, SEEK_SET) == 0)) {
            writeHeader(_frames);
            check(std::fflush(_file) == 0);
        }
        check(std::fclose(_file) == 0);
        _file = nullptr;
        return !_error;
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
        check(std::fwrite(h, 1, sizeof h, _file) == sizeof h);
    }

    // Keeps the first failure.
    bool check(bool ok) {
        if (!ok && !_error) _error = errno ? errno : EIO;
        return ok;
    }

    std::FILE* _file;
    int _error = 0;
    std::uint64_t _frames = 0;
    std::vector<std::int16_t> _pcm;
};

std::vector<float> readMicFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readRegularFile(path, MAX_MIC_FILE_BYTES, bytes, why)) {
        traceError("Sound: the microphone file \"" + path + "\" can not be opened (" + why +
                   "); the microphone hears silence");
        return {};
    }
    DecodeResult r = decodeWav(bytes);
    if (!r.ok()) {
        traceError("Sound: the microphone file \"" + path + "\" can not be read (" + r.error +
                   "); the microphone hears silence");
        return {};
    }
    PcmData mono = withChannels(std::move(r.pcm), 1);
    return resample(std::move(mono.samples), 1, mono.rate, MIXER_RATE);
}

class VirtualDevice final : public AudioDevice {
public:
    explicit VirtualDevice(const VirtualDeviceOptions& options)
        : _start(Loop::main().now()), _outPath(options.audioOut), _onOutputError(options.onOutputError) {
        if (!options.audioOut.empty()) {
            _out = std::make_unique<WavFileWriter>(options.audioOut);
            if (!_out->isOpen()) {
                outputFailed();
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
        // Said once, at the first write that fails; the stream goes on into nothing.
        if (_out && !_out->failure().empty()) return;
        if (_out && !_out->write(frames, count)) outputFailed();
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
        if (!_out) return;
        const bool failedBefore = !_out->failure().empty();
        if (!_out->close() && !failedBefore) outputFailed();
        _out.reset();
    }

private:
    void outputFailed() {
        const std::string error = "can not write the audio output file " + _outPath + ": " + _out->failure();
        if (_onOutputError)
            _onOutputError(error);
        else
            traceError("Sound: " + error);
    }

    double _start;
    std::string _outPath;
    std::function<void(const std::string&)> _onOutputError;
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
