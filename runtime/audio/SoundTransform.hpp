#pragma once
#include <algorithm>

namespace rt {

/// Volume and pan of a channel, of the whole mixer or of the sounds a clip's timeline plays. Volume 1 is
/// the sound as recorded, 0 silent; pan -1 is left only, 1 right only, 0 both sides at full level (the
/// side panned away from falls off linearly).
struct SoundTransform {
    double volume = 1;
    double pan = 0;

    /// The gain of the left and right side.
    [[nodiscard]] double leftGain() const { return volume * std::clamp(1.0 - pan, 0.0, 1.0); }
    [[nodiscard]] double rightGain() const { return volume * std::clamp(1.0 + pan, 0.0, 1.0); }

    friend bool operator==(const SoundTransform&, const SoundTransform&) = default;
};

}  // namespace rt
