#include "src/records/WavSoundChannel.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "src/records/WavSound.hpp"

namespace lorvane::records {

WavSoundChannel::WavSoundChannel(rt::Ptr<WavSound> sound, rt::Ptr<rt::SoundChannel> control, double startTime,
                                 int loops)
    : _sound(std::move(sound)), _control(std::move(control)), _loopsLeft(std::max(loops, 0)) {
    const double length = _sound->length();
    // A negative start would read before the samples; NaN is no time at all.
    const double start = std::isnan(startTime) ? 0.0 : std::floor(std::max(startTime, 0.0));
    if (start > std::floor(length))
        throw rt::Error("startTime greater than sound's length, max startTime is " +
                        rt::Value(std::floor(length)).toString());
    if (length > 0) _startFrame = std::size_t(std::floor(start * double(_sound->samples().length()) / length));
    _phase = _startFrame;
}

void WavSoundChannel::describe(rt::ClassBuilder<WavSoundChannel>& b) {
    b.property("wavSound", [](WavSoundChannel& c) { return rt::Value(c.wavSound()); })
        .property("callBack", [](WavSoundChannel& c) { return rt::Value(c.callBack()); },
                  [](WavSoundChannel& c, const rt::Value& v) {
                      c.setCallBack(v.isCallback() ? v.asCallback() : rt::Callback());
                  });
}

void WavSoundChannel::buffer(AudioSamples& mix) {
    if (_finished) return;
    const auto transform = _control->soundTransform();
    const double leftGain = transform.volume * (1 - transform.pan) / 2;
    const double rightGain = transform.volume * (1 + transform.pan) / 2;
    double* outLeft = mix.left.data();
    double* outRight = mix.right.data();

    std::size_t at = 0;
    while (at < mix.length() && !_finished) {
        // Read afresh for every run: the call back at a pass end may load other bytes into the sound.
        const auto& samples = _sound->samples();
        const std::size_t frames = samples.length();
        if (_startFrame >= frames) {
            // Nothing to mix (an empty recording, or a start at the very end): it ends at once.
            _loopsLeft = 0;
            passEnded();
            return;
        }
        // New bytes loaded into the sound may be shorter than where this channel stands.
        if (_phase >= frames) {
            passEnded();
            continue;
        }
        const bool stereo = samples.stereo() && _sound->playbackSetting().channels() == 2;
        const double* left = samples.left.data();
        const double* right = stereo ? samples.right.data() : left;
        const std::size_t run = std::min(mix.length() - at, frames - _phase);
        for (std::size_t i = 0; i < run; ++i) {
            outLeft[at + i] += left[_phase + i] * leftGain;
            outRight[at + i] += right[_phase + i] * rightGain;
        }
        at += run;
        _phase += run;
        if (_phase == frames) passEnded();
    }
}

void WavSoundChannel::passEnded() {
    // The call back runs inside the mixing: a fault in it must not cut the mixed block short.
    if (_callBack) rt::guard([&] { _callBack(); });
    _phase = _startFrame;
    if (_loopsLeft == 0) _finished = true;
    --_loopsLeft;
}

}  // namespace lorvane::records
