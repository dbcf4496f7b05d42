/*
 * Plays a sound through the shared audio player on a click and stops it when the button leaves the
 * stage. The sound value is the only state: it is given by setAudio or, when missing at a click,
 * looked up by getAudio and then kept for later clicks and for stopSounds.
 */
#include "src/display/Speaker.hpp"

#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

void Speaker::describe(rt::ClassBuilder<Speaker>& b) {
    b.property("audio", [](Speaker&) { return rt::Value(); }, [](Speaker& s, const rt::Value& v) { s.setAudio(v); })
        .method("getAudio", [](Speaker& s, const rt::Args&) {
            s.getAudio();
            return rt::Value();
        });
}

void Speaker::onCreate() {
    fields().set("tabEnabled", false);
    addEventListener(rt::MouseEvent::MOUSE_DOWN,
                     rt::Callback::from([](const rt::Args& args) {
                         if (auto e = args.empty() ? nullptr : args[0].as<rt::Event>()) e->stopPropagation();
                     }));
    ButtonBase::onCreate();
    // The listener is stored in the speaker itself, so a strong pointer here would keep it alive
    // for good.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::Callback::from([weak](const rt::Args& args) {
                         auto self = std::static_pointer_cast<Speaker>(weak.lock());
                         auto e = args.empty() ? nullptr : args[0].as<rt::Event>();
                         // The target test ignores a removal event that was sent to another
                         // object, such as a child.
                         if (self && e && e->target().get() == self.get()) self->stopSounds();
                     }));
}

void Speaker::getAudio() {
    // Any name containing "instance" counts as not given. A speaker "instance12" in a clip "box3"
    // takes the clip's id, say "W7", or "box3" when the id is nil or empty.
    if (name().find("instance") == std::string::npos) {
        _audio = name();
        return;
    }
    auto holder = std::dynamic_pointer_cast<rt::Clip>(parent());
    // Without a clip as parent the current value stays unchanged.
    if (!holder) return;
    const rt::Value id = holder->get("id");
    _audio = id.isNil() || id.toString().empty() ? rt::Value(holder->name()) : rt::Value(id.toString());
}

void Speaker::onClickButton(const rt::Ptr<rt::Event>&) {
    // Only nil and the empty string count as missing; a list is played as it stands, even an empty
    // one.
    if (_audio.isNil() || (_audio.isString() && _audio.asString().empty())) getAudio();
    if (auto audio = Global::audio()) audio->playEffect(_audio);
}

void Speaker::stopSounds() const {
    auto audio = Global::audio();
    if (!audio || _audio.isNil()) return;
    if (!_audio.isList()) {
        audio->stopAudioByName(_audio.toString());
        return;
    }
    // A list was started as one effect but is stopped name by name.
    for (const rt::Value& name : _audio.asList()) audio->stopAudioByName(name.toString());
}

}  // namespace lorvane::display
