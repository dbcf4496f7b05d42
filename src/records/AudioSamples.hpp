#pragma once
#include <cstddef>
#include <vector>

#include "src/records/AudioSetting.hpp"

namespace lorvane::records {

/// Decoded audio: 64-bit samples, nominally in -1..1, one list per channel. `right` is empty for a
/// mono setting; otherwise `left` and `right` always have the same length.
///
///     AudioSamples s(AudioSetting(2), 8192);   // 8192 frames of stereo silence
///     s.left[0] = 0.5;
class AudioSamples {
public:
    /// With `frames` above 0 both lists have that fixed length and hold zeros; with 0 they start empty
    /// and grow as samples are stored.
    explicit AudioSamples(AudioSetting setting = AudioSetting(), std::size_t frames = 0);

    [[nodiscard]] const AudioSetting& setting() const { return _setting; }
    /// The number of frames.
    [[nodiscard]] std::size_t length() const { return left.size(); }
    [[nodiscard]] bool stereo() const { return _setting.channels() == 2; }
    /// Zeros in every sample, the length kept.
    void clearSamples();

    std::vector<double> left;
    std::vector<double> right;

private:
    AudioSetting _setting;
};

}  // namespace lorvane::records
