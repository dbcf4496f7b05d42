/*
 * Turns the mono samples captured at the mixer rate into sample events for listeners. Capture
 * follows those listeners: gaining the first attaches the microphone to the mixer, losing the last
 * detaches it. Samples enter through deliver, are converted when the chosen rate differs, and
 * queue in _pending until a whole block can be sent with gain applied and its level measured.
 * Listeners run inside the dispatches and can end capture there, so the loop that sends blocks
 * reads _capturing again before each one.
 */
#include "runtime/audio/Microphone.hpp"

#include <samplerate.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/audio/AudioFormat.hpp"
#include "runtime/audio/Mixer.hpp"
#include "runtime/event/ActivityEvent.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "runtime/event/StatusEvent.hpp"

namespace rt {

namespace {
constexpr std::array<int, 5> RATES_KHZ{44, 22, 11, 8, 5};
// Parallel to RATES_KHZ: the same index gives the exact rate, so 11 stands for 11025 Hz.
constexpr std::array<int, 5> RATES_HZ{44100, 22050, 11025, 8000, 5512};
// A block lasts about 46.4 ms at each rate: 2048 samples at 44100 Hz, 1024 at 22050, 372 at 8000
// after rounding.
constexpr double BLOCK_MS = 2048.0 * 1000.0 / audio::MIXER_RATE;
}  // namespace

/// Streaming conversion from the mixer rate to the microphone's rate.
struct Microphone::Converter {
    SRC_STATE* state = nullptr;
    int rate = 0;
    std::vector<float> out;
    ~Converter() {
        if (state) src_delete(state);
    }
};

Microphone::Microphone() = default;
// Defined below Converter because deleting one needs its complete type.
Microphone::~Microphone() = default;

void Microphone::describe(ClassBuilder<Microphone>& b) {
    b.property("rate", &Microphone::rate, &Microphone::setRate)
        .property("gain", &Microphone::gain, &Microphone::setGain)
        .property("silenceLevel", &Microphone::silenceLevel)
        .property("silenceTimeout", &Microphone::silenceTimeout)
        .property("activityLevel", &Microphone::activityLevel)
        .property("muted", &Microphone::muted)
        .property("name", [](Microphone& m) { return Value(m.name()); })
        .method("setSilenceLevel", [](Microphone& m, const Args& a) {
            m.setSilenceLevel(a.empty() ? 0 : a[0].toNumber(), a.size() > 1 ? int(a[1].toInt()) : -1);
            return Value();
        });
}

Ptr<Microphone> Microphone::getMicrophone() {
    static Ptr<Microphone> mic = make<Microphone>();
    return mic;
}

void Microphone::setRate(int kHz) {
    // On a tie min_element returns the earlier entry, so 33, equally far from 44 and 22, becomes
    // 44.
    const auto nearest = std::min_element(RATES_KHZ.begin(), RATES_KHZ.end(),
                                          [&](int a, int b) { return std::abs(a - kHz) < std::abs(b - kHz); });
    _rate = *nearest;
}

int Microphone::sampleRate() const {
    for (std::size_t i = 0; i < RATES_KHZ.size(); ++i)
        if (RATES_KHZ[i] == _rate) return RATES_HZ[i];
    return audio::MIXER_RATE;
}

void Microphone::setGain(double gain) { _gain = std::clamp(gain, 0.0, 100.0); }

void Microphone::setSilenceLevel(double level, int timeoutMs) {
    _silenceLevel = std::clamp(level, 0.0, 100.0);
    // A negative timeout keeps the present one, which is how a script call without a second
    // argument arrives.
    if (timeoutMs >= 0) _silenceTimeout = timeoutMs;
}

void Microphone::listenersChanged(std::string_view type) {
    if (type != SampleDataEvent::SAMPLE_DATA) return;
    const bool wanted = hasEventListener(SampleDataEvent::SAMPLE_DATA);
    // Further listeners change nothing while capture runs. After a failed attach the flag is still
    // false, so the next listener added tries again.
    if (wanted == _capturing) return;
    auto& mixer = audio::Mixer::instance();
    if (wanted) {
        _capturing = mixer.attachMicrophone(std::static_pointer_cast<Microphone>(shared_from_this()));
        // Leftover samples and filter history of an earlier capture must not run into this one,
        // and positions count from 0 again.
        _pending.clear();
        _converter.reset();
        _delivered = 0;
        setMuted(!_capturing);
    } else {
        mixer.detachMicrophone(this);
        _capturing = false;
        _active = false;
        _silentFor = 0;
        _activityLevel = -1;
    }
}

void Microphone::setMuted(bool muted) {
    if (muted == _muted) return;
    _muted = muted;
    auto e = make<StatusEvent>(StatusEvent::STATUS);
    e->code = muted ? MUTED : UNMUTED;
    dispatchEvent(e);
}

void Microphone::deliver(const float* samples, std::size_t count) {
    const int target = sampleRate();
    if (target == audio::MIXER_RATE) {
        _pending.insert(_pending.end(), samples, samples + count);
    } else {
        // The converter carries filter history from one delivery to the next, so it is replaced
        // only when the rate changes.
        if (!_converter || _converter->rate != target) {
            _converter = std::make_unique<Converter>();
            int err = 0;
            _converter->state = src_new(SRC_SINC_FASTEST, 1, &err);
            _converter->rate = target;
        }
        auto& c = *_converter;
        if (!c.state) return;
        const double ratio = double(target) / audio::MIXER_RATE;
        // Room for the rounded-up result plus 64 samples: 2048 in at a ratio of 0.5 gives 1024 +
        // 64.
        c.out.resize(std::size_t(std::ceil(double(count) * ratio)) + 64);
        SRC_DATA d{};
        d.data_in = samples;
        d.input_frames = long(count);
        d.data_out = c.out.data();
        d.output_frames = long(c.out.size());
        d.src_ratio = ratio;
        if (src_process(c.state, &d) != 0) return;
        _pending.insert(_pending.end(), c.out.begin(), c.out.begin() + d.output_frames_gen);
    }
    flushBlocks();
}

void Microphone::flush() {
    if (!_capturing) return;
    audio::Mixer::instance().captureNow();
    // Sends what is queued without waiting for a full block; capture is tested again because it
    // may have ended during the call above.
    if (_capturing && !_pending.empty()) sendBlock(_pending.size(), blockSize());
}

std::size_t Microphone::blockSize() const { return std::size_t(std::lround(sampleRate() * BLOCK_MS / 1000.0)); }

void Microphone::flushBlocks() {
    const std::size_t block = blockSize();
    while (_capturing && _pending.size() >= block) sendBlock(block, block);
}

void Microphone::sendBlock(std::size_t count, std::size_t wholeBlock) {
    // A gain of 50 leaves samples as they are, 100 doubles them and 0 silences them.
    const float factor = float(_gain / 50.0);
    auto e = make<SampleDataEvent>(SampleDataEvent::SAMPLE_DATA);
    e->position = _delivered;
    e->data.assign(_pending.begin(), _pending.begin() + std::ptrdiff_t(count));
    // Taken off the queue before any dispatch, so a listener that calls flush does not send the
    // same samples twice.
    _pending.erase(_pending.begin(), _pending.begin() + std::ptrdiff_t(count));
    float peak = 0;
    for (float& s : e->data) {
        s = std::clamp(s * factor, -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(s));
    }
    _delivered += double(count);
    _activityLevel = std::round(peak * 100.0);
    if (_activityLevel >= _silenceLevel) {
        _silentFor = 0;
        if (!_active) {
            _active = true;
            auto a = make<ActivityEvent>(ActivityEvent::ACTIVITY);
            a->activating = true;
            dispatchEvent(a);
        }
    } else if (_active) {
        // A short block from flush counts for its share: 512 samples of 1024 add about 23.2 ms.
        // With a timeout of 1000 ms, activity ends at the 22nd whole quiet block in a row.
        _silentFor += BLOCK_MS * double(count) / double(wholeBlock);
        if (_silentFor >= _silenceTimeout) {
            _active = false;
            auto a = make<ActivityEvent>(ActivityEvent::ACTIVITY);
            a->activating = false;
            dispatchEvent(a);
        }
    }
    dispatchEvent(e);
}

}  // namespace rt
