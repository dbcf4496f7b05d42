/*
 * Allocates the sample lists of each channel as silence and resets them to it.
 */
#include "src/records/AudioSamples.hpp"

#include <algorithm>

namespace lorvane::records {

AudioSamples::AudioSamples(AudioSetting setting, std::size_t frames) : _setting(setting) {
    left.assign(frames, 0.0);
    if (stereo()) right.assign(frames, 0.0);
}

void AudioSamples::clearSamples() {
    std::fill(left.begin(), left.end(), 0.0);
    // Does nothing for mono, where `right` is empty.
    std::fill(right.begin(), right.end(), 0.0);
}

}  // namespace lorvane::records
