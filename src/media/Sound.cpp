/*
 * Wraps a runtime sound as a loader that gives out its item only once loading has completed.
 */
#include "src/media/Sound.hpp"

#include "src/load/URLLoader.hpp"

namespace lorvane::media {

void Sound::onCreate() {
    _sound = rt::make<rt::Sound>();
    load::forwardLoadEvents(*_sound, *this);
    std::weak_ptr<Sound> self = std::static_pointer_cast<Sound>(shared_from_this());
    // Priority 1 sets the flag before listeners of lower priority run, as these may call
    // `getItem()`.
    _sound->addEventListener(rt::Event::COMPLETE, rt::Callback::from([self] {
        if (auto sound = self.lock()) sound->_complete = true;
    }), false, 1);
}

rt::Value Sound::getItem() const {
    if (!_complete || _sound->bytesTotal() == 0) return {};
    return rt::Value(_sound);
}

bool Sound::load(const std::string& address) {
    // Hides the item again until the next COMPLETE.
    _complete = false;
    _sound->load(address);
    return true;
}

}  // namespace lorvane::media
