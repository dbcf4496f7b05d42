#include "runtime/audio/sdl/SdlAudioDevice.hpp"

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <atomic>
#include <cstring>

#include "runtime/audio/SampleRing.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::audio {

namespace {

constexpr int DEVICE_FRAMES = 512;
constexpr StreamFrame LOOKAHEAD = 4096;  // the window's loop serves the mixer about once a frame
// Unused that long, the output closes (SDL's device thread wakes about 90 times a second even while
// the device is paused) and, with no microphone open, so does SDL's audio subsystem (its ALSA device
// watch wakes 10 times a second); a sound opens both again.
constexpr double REST_AFTER_MS = 2000;
// After a failed open the subsystem is shut down only this long after the start: shutting it down
// waits up to 100 ms for SDL's ALSA device watch, which the first frame should not.
constexpr double QUIT_AFTER_FAILED_OPEN_MS = 1000;

/// Output and capture through SDL. The callbacks run on SDL's audio thread: they only move samples
/// through the lock-free rings and count frames; they never allocate, lock or throw.
class SdlDevice final : public AudioDevice {
public:
    SdlDevice() : _ring(16384), _capture(1 << 17) {}
    ~SdlDevice() override { close(); }
    /// The device holds SDL's audio subsystem from its opening to its close.
    void holdSubsystem() { _holdsSubsystem = true; }

    bool open() {
        SDL_AudioSpec want{};
        want.freq = MIXER_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = MIXER_CHANNELS;
        want.samples = DEVICE_FRAMES;
        want.callback = &SdlDevice::playCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        _out = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_out == 0) return false;
        SDL_PauseAudioDevice(_out, 0);
        return true;
    }

    [[nodiscard]] StreamFrame framesPlayed() const override {
        if (_lost) return _lostFrom + StreamFrame(msToFrames(Loop::main().now() - _lostAt));
        return _played.load(std::memory_order_acquire);
    }
    [[nodiscard]] StreamFrame lookahead() const override { return LOOKAHEAD; }
    [[nodiscard]] double servicePeriodMs() const override { return 10; }
    [[nodiscard]] double timeOfFrame(StreamFrame frame) const override {
        return Loop::main().now() + framesToMs(double(frame - framesPlayed()));
    }
    [[nodiscard]] std::size_t writableFrames() const override {
        return _lost ? std::size_t(LOOKAHEAD) : _ring.writable() / MIXER_CHANNELS;
    }
    void write(const float* frames, std::size_t count) override {
        if (!_lost) _ring.write(frames, count * MIXER_CHANNELS);
    }

    void setInUse(bool inUse) override {
        if (!inUse) {
            if (_out != 0 && !_restTask) restIn(REST_AFTER_MS);
            return;
        }
        if (_restTask) Loop::main().cancel(_restTask);
        _restTask = 0;
        if (_out != 0 || _lost || !_holdsSubsystem) return;
        if (wakeSubsystem() && open()) return;
        // Played on by the clock from here, as a silent device would.
        trace(std::string("Sound: the audio device can not be opened again (") + SDL_GetError() + "); sound runs silent");
        _lostFrom = _played.load(std::memory_order_acquire);
        _lostAt = Loop::main().now();
        _lost = true;
    }
    [[nodiscard]] bool mayDropSilence() const override { return false; }
    [[nodiscard]] bool needsContinuousStream() const override { return false; }

    bool startCapture() override {
        if (_in == 0) {
            if (!wakeSubsystem()) return false;
            SDL_AudioSpec want{};
            want.freq = MIXER_RATE;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = DEVICE_FRAMES;
            want.callback = &SdlDevice::captureCallback;
            want.userdata = this;
            SDL_AudioSpec have{};
            _in = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
            if (_in == 0) {
                if (!_captureRefusalTraced)
                    trace(std::string("Sound: no microphone can be opened (") + SDL_GetError() + ")");
                _captureRefusalTraced = true;
                return false;
            }
        }
        _capture.read(nullptr, _capture.readable());
        SDL_PauseAudioDevice(_in, 0);
        return true;
    }
    void stopCapture() override {
        if (_in != 0) SDL_PauseAudioDevice(_in, 1);
    }
    std::size_t readCapture(float* out, std::size_t max) override { return _capture.read(out, max); }

    void close() override {
        if (_restTask) Loop::main().cancel(_restTask);
        _restTask = 0;
        if (_in != 0) SDL_CloseAudioDevice(_in);
        if (_out != 0) SDL_CloseAudioDevice(_out);
        if (_holdsSubsystem && _subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _holdsSubsystem = _subsystemUp = false;
        _in = _out = 0;
    }

private:
    // Closes the output `ms` from now if it is still unused then, once what it holds has played.
    void restIn(double ms) {
        _restTask = Loop::main().schedule(ms, [this] {
            _restTask = 0;
            if (const std::size_t held = _ring.readable() / MIXER_CHANNELS; held > 0) {
                restIn(framesToMs(double(held)) + 10);
                return;
            }
            SDL_CloseAudioDevice(_out);
            _out = 0;
            if (_in == 0 && _holdsSubsystem && _subsystemUp) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                _subsystemUp = false;
            }
        });
    }

    // SDL's audio subsystem, up again where resting shut it down.
    bool wakeSubsystem() {
        if (_subsystemUp || !_holdsSubsystem) return true;
        _subsystemUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return _subsystemUp;
    }

    static void playCallback(void* self, Uint8* stream, int len) {
        auto& d = *static_cast<SdlDevice*>(self);
        auto* out = reinterpret_cast<float*>(stream);
        const std::size_t wanted = std::size_t(len) / sizeof(float);
        const std::size_t got = d._ring.read(out, wanted);
        // An underrun plays silence that is not part of the stream: positions wait for the mixer.
        std::memset(out + got, 0, (wanted - got) * sizeof(float));
        d._played.fetch_add(StreamFrame(got / MIXER_CHANNELS), std::memory_order_release);
    }
    static void captureCallback(void* self, Uint8* stream, int len) {
        auto& d = *static_cast<SdlDevice*>(self);
        d._capture.write(reinterpret_cast<const float*>(stream), std::size_t(len) / sizeof(float));
    }

    SampleRing _ring;
    SampleRing _capture;
    std::atomic<StreamFrame> _played{0};
    SDL_AudioDeviceID _out = 0;
    SDL_AudioDeviceID _in = 0;
    bool _captureRefusalTraced = false;
    bool _holdsSubsystem = false;
    bool _subsystemUp = true;  // held and up; resting shuts it down
    Loop::TaskId _restTask = 0;
    // The output could not be opened again: the stream goes on by the clock, into nothing.
    bool _lost = false;
    StreamFrame _lostFrom = 0;
    double _lostAt = 0;
};

#ifdef __linux__
// ALSA's own messages about missing cards (a handful of "ALSA lib ..." lines on standard error as SDL
// looks for a device) tell a user nothing: the one trace below says that sound is off. SDL loads the
// same libasound, so a handler set here holds for it; without the library there is nothing to quiet.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    // Kept loaded for the run: the library holds the handler.
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaMessage);
}
#else
void quietAlsa() {}
#endif

/// A window without a sound device: silent on the clock, and no microphone to record from.
std::unique_ptr<AudioDevice> silentDevice() {
    trace(std::string("Sound: no audio device (") + SDL_GetError() + "); sound runs silent");
    VirtualDeviceOptions options;
    options.microphone = false;
    return makeVirtualDevice(options);
}

}  // namespace

std::unique_ptr<AudioDevice> openSystemDevice() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silentDevice();
    auto device = std::make_unique<SdlDevice>();
    if (!device->open()) {
        auto silent = silentDevice();
        Loop::main().schedule(QUIT_AFTER_FAILED_OPEN_MS, [] {
            if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        });
        return silent;
    }
    device->holdSubsystem();
    return device;
}

}  // namespace rt::audio
