#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// The mute toggle beside a `DigitSlider` (`mcVolumeLS`): a click mutes the player, shows the mute
/// mark `mcVolumeMute` and hides the slider's colour, or undoes all three. Muting keeps the master
/// volume the player stores.
class VolumeMute : public rt::Clip {
    RT_OBJECT(VolumeMute, rt::Clip)

public:
    void onCreate() override;

private:
    void toggle();

    rt::Callback _onClick;
};

}  // namespace lorvane::display
