/*
 * Turns the mixer's count of played frames into a position within the sound, and hands transform
 * and stop requests to the mixer while the channel plays. Once `_done` is set, the position is the
 * stored final one, a new transform is only kept and `stop` does nothing.
 */
#include "runtime/audio/SoundChannel.hpp"

#include "runtime/audio/Mixer.hpp"

namespace rt {

void SoundChannel::describe(ClassBuilder<SoundChannel>& b) {
    // Volume and pan travel as one transform, so each setter reads the other value back to keep
    // it.
    b.property("position", &SoundChannel::position)
        .property("leftPeak", &SoundChannel::leftPeak)
        .property("rightPeak", &SoundChannel::rightPeak)
        .property("volume", [](SoundChannel& c) { return Value(c.soundTransform().volume); },
                  [](SoundChannel& c, const Value& v) { c.setSoundTransform({v.toNumber(), c.soundTransform().pan}); })
        .property("pan", [](SoundChannel& c) { return Value(c.soundTransform().pan); },
                  [](SoundChannel& c, const Value& v) { c.setSoundTransform({c.soundTransform().volume, v.toNumber()}); })
        .method("stop", [](SoundChannel& c, const Args&) {
            c.stop();
            return Value();
        });
}

double SoundChannel::position() const { return positionAt(audio::Mixer::instance().playedFrame()); }

double SoundChannel::positionAt(StreamFrame played) const {
    if (_done) return _finalPosition;
    if (_streamEnd != UNKNOWN_END && played > _streamEnd) played = _streamEnd;
    // Before the first frame is heard the difference is negative; the clamp holds the position at
    // the start.
    const std::int64_t elapsed = std::max<std::int64_t>(0, played - _streamStart);
    if (!_pcm) return audio::framesToMs(double(elapsed));
    // Also keeps the modulo below from dividing by zero.
    if (_passFrames <= 0) return audio::framesToMs(double(_offset));
    // The end must not wrap: with offset 100, 1000 frames a pass and 2 passes, elapsed 1999 gives
    // frame 1099 and 2000 gives 1100, not 100.
    if (elapsed >= _passFrames * _passes) return audio::framesToMs(double(_offset + _passFrames));
    return audio::framesToMs(double(_offset + elapsed % _passFrames));
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    if (_done) _transform = transform;
    else audio::Mixer::instance().setChannelTransform(*this, transform);
}

void SoundChannel::stop() {
    if (_done) return;
    audio::Mixer::instance().stop(*this);
}

}  // namespace rt
