#pragma once
#include <cstdint>

namespace rt::audio {

/// The mixer's stream: 44100 frames a second, two channels, 32-bit floats interleaved left then right.
inline constexpr int MIXER_RATE = 44100;
inline constexpr int MIXER_CHANNELS = 2;

/// A frame index of the mixed stream, counted from the start of the output device.
using StreamFrame = std::int64_t;

[[nodiscard]] constexpr double framesToMs(double frames) { return frames * 1000.0 / MIXER_RATE; }
[[nodiscard]] constexpr double msToFrames(double ms) { return ms * MIXER_RATE / 1000.0; }

}  // namespace rt::audio
