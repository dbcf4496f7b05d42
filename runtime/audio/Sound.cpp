/*
 * Turns bytes, ready frames or an address into a playable sound and reports the outcome through
 * events. WAV data is decoded during loadBytes into _frames, while MP3 data is probed and kept in
 * _encoded until frames() is first called, so at most one of the two is set. Load events are
 * posted to the main loop through weak pointers: a sound dropped meanwhile sends none. Playing
 * hands the sound to the mixer, which asks for its frames.
 */
#include "runtime/audio/Sound.hpp"

#include <cstring>

#include "runtime/audio/AudioDecoder.hpp"
#include "runtime/audio/AudioFormat.hpp"
#include "runtime/audio/Mixer.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {

void Sound::describe(ClassBuilder<Sound>& b) {
    b.property("length", &Sound::length)
        .property("bytesLoaded", &Sound::bytesLoaded)
        .property("bytesTotal", &Sound::bytesTotal)
        .property("url", [](Sound& s) { return Value(s.url()); })
        .method("play", [](Sound& s, const Args& a) {
            SoundTransform t;
            // The third argument may be a dictionary with volume and pan; a key left out keeps the
            // default of SoundTransform.
            if (a.size() > 2 && a[2].isDict()) {
                if (a[2].asDict().has("volume")) t.volume = a[2].asDict().get("volume").toNumber();
                if (a[2].asDict().has("pan")) t.pan = a[2].asDict().get("pan").toNumber();
            }
            return Value(s.play(a.size() > 0 ? a[0].toNumber() : 0, a.size() > 1 ? int(a[1].toInt()) : 0, t));
        });
}

Ptr<Sound> Sound::fromFrames(std::vector<float> stereoFrames) {
    auto sound = make<Sound>();
    // Drops a lone last sample so the data holds whole stereo frames: 5 samples become 4.
    stereoFrames.resize(stereoFrames.size() & ~std::size_t(1));
    sound->_bytesLoaded = sound->_bytesTotal = double(stereoFrames.size() * sizeof(float));
    sound->_frames = std::make_shared<const std::vector<float>>(std::move(stereoFrames));
    return sound;
}

namespace {
Sound::AddressReader& addressReader() {
    // Built on first use, so a reader can be installed at whatever point of start-up.
    static Sound::AddressReader reader;
    return reader;
}
}  // namespace

void Sound::setAddressReader(AddressReader reader) { addressReader() = std::move(reader); }

void Sound::load(const std::string& address) {
    _url = address;
    _frames.reset();
    _encoded.reset();
    _bytesLoaded = _bytesTotal = 0;
    // shared_from_this needs a sound already owned by a shared pointer, as make gives; one on the
    // stack can not load or play.
    std::weak_ptr<Sound> weak = std::static_pointer_cast<Sound>(shared_from_this());
    if (!addressReader()) {
        Loop::main().callLater([weak] {
            if (auto self = weak.lock()) self->failLoad("no file reader is installed");
        });
        return;
    }
    addressReader()(
        address,
        [weak, address](std::vector<std::uint8_t> bytes) {
            // The address check drops a late answer when a load of another address has begun
            // since.
            if (auto self = weak.lock(); self && self->_url == address) self->loadBytes(bytes, address);
        },
        [weak, address](const std::string& error) {
            if (auto self = weak.lock(); self && self->_url == address) self->failLoad(error);
        });
}

void Sound::failLoad(const std::string& text) {
    auto e = make<IOErrorEvent>(IOErrorEvent::IO_ERROR);
    e->text = text;
    dispatchEvent(e);
}

bool Sound::loadBytes(std::span<const std::uint8_t> bytes, std::string url) {
    _url = std::move(url);
    _bytesTotal = double(bytes.size());
    _bytesLoaded = 0;
    _frames.reset();
    _encoded.reset();
    _lengthMs = 0;
    std::string error;
    // WAV is told by its first four bytes. Empty input takes the same path, and what is neither
    // goes to the MP3 probe.
    const bool isWav = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    if (isWav || bytes.empty()) {
        audio::DecodeResult decoded = audio::decodeToMixerFormat(bytes);
        if (!decoded.note.empty()) trace(nameForMessages() + ": " + decoded.note);
        if (decoded.ok()) {
            _frames = std::make_shared<const std::vector<float>>(std::move(decoded.pcm.samples));
        }
        error = std::move(decoded.error);
    } else {
        const audio::Mp3Probe probe = audio::probeMp3(bytes);
        if (probe.ok()) {
            // Copied because the span belongs to the caller, while decoding may come long after
            // this call.
            _encoded = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
            _lengthMs = probe.lengthMs();
        }
        error = probe.error;
    }
    const bool ok = error.empty();
    // After a failure bytesLoaded stays 0 while bytesTotal keeps the size that was given.
    if (ok) _bytesLoaded = _bytesTotal;
    std::weak_ptr<Sound> weak = std::static_pointer_cast<Sound>(shared_from_this());
    // Posted rather than sent here, so listeners added right after this call still hear the
    // outcome.
    Loop::main().callLater([weak, error = std::move(error)]() mutable {
        if (auto self = weak.lock()) self->finishLoad(std::move(error));
    });
    return ok;
}

const std::shared_ptr<const std::vector<float>>& Sound::frames() const {
    // A const call may thus decode and take noticeably longer the first time; later calls return
    // the stored frames.
    if (_encoded) decodeNow();
    return _frames;
}

void Sound::decodeNow() const {
    // The bytes leave the member before the decoding, so a failure is not tried again at each
    // call: frames() then stays null and length() gives 0.
    const auto encoded = std::move(_encoded);
    _encoded.reset();
    audio::DecodeResult decoded = audio::decodeToMixerFormat(*encoded);
    if (decoded.ok()) {
        _frames = std::make_shared<const std::vector<float>>(std::move(decoded.pcm.samples));
        return;
    }
    // The load said complete; the fault that only the decoding found follows as an io error.
    std::weak_ptr<const Sound> weak = std::static_pointer_cast<const Sound>(shared_from_this());
    Loop::main().callLater([weak, error = std::move(decoded.error)] {
        if (auto self = std::const_pointer_cast<Sound>(weak.lock())) self->failLoad(self->nameForMessages() + " could not be decoded: " + error);
    });
}

void Sound::finishLoad(std::string error) {
    if (!error.empty()) {
        failLoad(nameForMessages() + " could not be decoded: " + error);
        return;
    }
    // Progress goes out once, with the full size, and always before the completion.
    auto progress = make<ProgressEvent>(ProgressEvent::PROGRESS);
    progress->bytesLoaded = _bytesLoaded;
    progress->bytesTotal = _bytesTotal;
    dispatchEvent(progress);
    dispatchEvent(Event::COMPLETE);
}

std::string Sound::nameForMessages() const { return "Sound " + (_url.empty() ? std::string("(from bytes)") : "\"" + _url + "\""); }

double Sound::length() const {
    // Before decoding the length is the probe's; afterwards it is counted from the frames, so the
    // two may differ slightly. 88200 samples are 44100 frames, or 1000 ms.
    if (_encoded) return _lengthMs;
    return _frames ? audio::framesToMs(double(_frames->size() / 2)) : 0;
}

Ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform& transform) {
    // The mixer calls frames() on this sound, so the first play of an MP3 decodes it before the
    // channel is returned.
    return audio::Mixer::instance().play(std::static_pointer_cast<Sound>(shared_from_this()), startTime, loops,
                                         transform);
}

}  // namespace rt
