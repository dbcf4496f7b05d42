#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// A volume slider of 100 steps for editor-made screens (`volumeSlider`, beside its mute toggle
/// `mcVolumeLS` in one clip): a vertical `track` (its colour `color` shown below the thumb through
/// `trackMask`) and a `thumb`. A press on the track or a drag of the thumb takes the value (0 at the
/// bottom, `ticks` at the top), unmutes the player when the toggle shows muted and sets the master
/// volume to value / ticks. Dispatches "change" each time the value changes.
class DigitSlider : public rt::Clip {
    RT_OBJECT(DigitSlider, rt::Clip)

public:
    static constexpr const char* CHANGE = "change";

    static void describe(rt::ClassBuilder<DigitSlider>& b);
    void onCreate() override;

    /// A whole number from 0 to `ticks`; setting it moves the thumb and does nothing else.
    [[nodiscard]] int value() const { return _value; }
    void setValue(int value);
    /// Taken only when above 0.
    [[nodiscard]] int ticks() const { return _ticks; }
    void setTicks(int ticks);
    /// False while a press is being handled.
    bool active = true;

    /// The thumb's lowest position (value 0) and highest (value `ticks`), in the slider's coordinates.
    [[nodiscard]] double min() const { return _min; }
    [[nodiscard]] double max() const { return _max; }

private:
    void trackPress();
    void thumbPress();
    void pointerMove();
    void release();
    /// The value of the thumb's position; when it differs, stored and announced.
    void takeValue();
    /// Unmutes, sets the volume, snaps the thumb and lays the mask from the thumb down.
    void applyValue();

    rt::Ptr<rt::Clip> _track;
    rt::Ptr<rt::DisplayObject> _thumb;
    int _ticks = 100;
    int _value = 0;
    double _min = 0;
    double _max = 0;
    double _scale = 0;
    double _offset = 0;
    rt::Callback _onTrack, _onThumb, _onMove, _onRelease;
};

}  // namespace lorvane::display
