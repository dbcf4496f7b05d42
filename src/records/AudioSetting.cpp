/*
 * Checks an audio format in its constructor; a throw there leaves no object, so code holding a
 * setting need not check it again.
 */
#include "src/records/AudioSetting.hpp"

#include "runtime/core/Error.hpp"

namespace lorvane::records {

AudioSetting::AudioSetting(unsigned channels, unsigned sampleRate, unsigned bitRate)
    : _channels(channels), _sampleRate(sampleRate), _bitRate(bitRate) {
    // AudioSetting(3, 8000) therefore reports the sample rate, not the channels.
    if (sampleRate != 44100 && sampleRate != 22050 && sampleRate != 11025)
        throw rt::Error("bad sample rate. sample rate must be 44100, 22050 or 11025");
    if (channels != 1 && channels != 2) throw rt::Error("channels must be 1 or 2");
    if (bitRate != 8 && bitRate != 16) throw rt::Error("bitRate must be 8 or 16");
}

}  // namespace lorvane::records
