#pragma once
#include <cstddef>

#include "runtime/audio/SoundChannel.hpp"
#include "runtime/core/Callback.hpp"
#include "runtime/core/Object.hpp"
#include "src/records/AudioSamples.hpp"

namespace lorvane::records {

class WavSound;

/// One playing of a `WavSound` in the mixer's list: `loops` + 1 passes from its start frame. Its
/// `callBack` runs at the end of every pass, from inside the mixing, on the main thread.
class WavSoundChannel : public rt::Object {
    RT_OBJECT(WavSoundChannel, rt::Object)

public:
    /// Throws an rt::Error when `startTime` (ms) is past the sound's length. A negative start time plays
    /// from the start, negative loops as none.
    WavSoundChannel(rt::Ptr<WavSound> sound, rt::Ptr<rt::SoundChannel> control, double startTime, int loops);
    static void describe(rt::ClassBuilder<WavSoundChannel>& b);

    [[nodiscard]] const rt::Ptr<WavSound>& wavSound() const { return _sound; }
    /// Its volume and pan are read at every mixing pass.
    [[nodiscard]] const rt::Ptr<rt::SoundChannel>& control() const { return _control; }
    [[nodiscard]] const rt::Callback& callBack() const { return _callBack; }
    void setCallBack(rt::Callback callBack) { _callBack = std::move(callBack); }
    /// True once the last pass has ended; it adds nothing then.
    [[nodiscard]] bool finished() const { return _finished; }

    /// Adds the channel's next frames into `mix` (stereo), one sound frame per mix frame.
    void buffer(AudioSamples& mix);

private:
    /// The end of a pass: the call back, then the next pass or the end.
    void passEnded();

    rt::Ptr<WavSound> _sound;
    rt::Ptr<rt::SoundChannel> _control;
    std::size_t _startFrame = 0;
    std::size_t _phase = 0;
    int _loopsLeft = 0;
    bool _finished = false;
    rt::Callback _callBack;
};

}  // namespace lorvane::records
