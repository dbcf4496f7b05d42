#pragma once
#include <memory>

#include "runtime/audio/AudioDevice.hpp"

namespace rt::audio {

/// The default output and capture devices through SDL (the window's sound; target rt_audio_sdl, so a
/// headless build needs no SDL). Without an audio device: one trace, and a silent device on the clock
/// instead.
[[nodiscard]] std::unique_ptr<AudioDevice> openSystemDevice();

}  // namespace rt::audio
