/*
 * Forwards every call to the single `Mixer` instance and holds no state itself, so whatever is set
 * here is shared by the whole program.
 */
#include "runtime/audio/SoundMixer.hpp"

#include "runtime/audio/Mixer.hpp"

namespace rt {

SoundTransform SoundMixer::soundTransform() { return audio::Mixer::instance().masterTransform(); }
void SoundMixer::setSoundTransform(const SoundTransform& transform) {
    audio::Mixer::instance().setMasterTransform(transform);
}
void SoundMixer::stopAll() { audio::Mixer::instance().stopAll(); }
bool SoundMixer::computeSpectrum(SpectrumArray& out) {
    audio::Mixer::instance().computeSpectrum(out);
    return true;
}
void SoundMixer::useDevice(std::unique_ptr<audio::AudioDevice> device) {
    // The device is taken by value and moved on, so the caller gives up its ownership.
    audio::Mixer::instance().setDevice(std::move(device));
}
void SoundMixer::closeDevice() { audio::Mixer::instance().closeDevice(); }
void SoundMixer::reset() { audio::Mixer::instance().reset(); }

}  // namespace rt
