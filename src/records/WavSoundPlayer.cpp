/*
 * Feeds one output sound from a list of channels. Each sample request clears the shared mix
 * buffer, lets the channels add their frames to it and copies the sums out as interleaved floats.
 * Adding a channel first makes sure that the output is running.
 */
#include "src/records/WavSoundPlayer.hpp"

#include <algorithm>

#include "src/records/WavSound.hpp"

namespace lorvane::records {

WavSoundPlayer::WavSoundPlayer() : _mix(AudioSetting(2), MAX_BUFFERSIZE) {}

// Registered here and not in the constructor, where shared_from_this has no owner to share yet.
// The listener holds a weak pointer because the player owns the output sound: a strong one would
// keep both alive for good.
void WavSoundPlayer::onCreate() {
    std::weak_ptr<WavSoundPlayer> self = std::static_pointer_cast<WavSoundPlayer>(shared_from_this());
    _output->addEventListener(rt::SampleDataEvent::SAMPLE_DATA, rt::listener<rt::SampleDataEvent>([self](rt::SampleDataEvent& e) {
        if (auto player = self.lock()) player->mix(e);
    }));
    keepOutputPlaying();
}

void WavSoundPlayer::describe(rt::ClassBuilder<WavSoundPlayer>& b) {
    b.property("playingWavSounds", [](WavSoundPlayer& p) {
        auto list = rt::Value::list();
        for (const auto& c : p.playingWavSounds()) list.asList().emplace_back(c);
        return list;
    });
}

void WavSoundPlayer::add(rt::Ptr<WavSoundChannel> channel) {
    keepOutputPlaying();
    _channels.push_back(std::move(channel));
}

void WavSoundPlayer::stop(const rt::Ptr<WavSoundChannel>& channel) { std::erase(_channels, channel); }

void WavSoundPlayer::stopAll(const WavSound& sound) {
    std::erase_if(_channels, [&](const rt::Ptr<WavSoundChannel>& c) { return c->wavSound().get() == &sound; });
}

void WavSoundPlayer::keepOutputPlaying() {
    if (!_outputChannel || !_outputChannel->isPlaying()) _outputChannel = _output->play();
}

void WavSoundPlayer::mix(rt::SampleDataEvent& request) {
    // Channels add to what is there, so the previous block must be zeroed first.
    _mix.clearSamples();
    // A call back may start or stop channels while the list is mixed.
    const auto channels = _channels;
    // With the copy, a channel stopped by a call back can still sound in this block, and one added
    // starts with the next.
    for (const auto& channel : channels) channel->buffer(_mix);
    request.data.resize(2 * MAX_BUFFERSIZE);
    for (std::size_t i = 0; i < MAX_BUFFERSIZE; ++i) {
        request.data[2 * i] = float(_mix.left[i]);
        request.data[2 * i + 1] = float(_mix.right[i]);
    }
}

}  // namespace lorvane::records
