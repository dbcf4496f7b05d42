/*
 * Runs a playback cycle: `setAudio` stores the sounds and shows the button, a click hides it and
 * raises the shade, and `played` closes the cycle once the sounds have ended. The sounds stay
 * stored, so later clicks play the same ones until `setAudio` is called again.
 */
#include "src/display/ButtonControlRepeat.hpp"

#include "src/Global.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::display {

using utils::Func;

void ButtonControlRepeat::describe(rt::ClassBuilder<ButtonControlRepeat>& b) {
    b.property("audio", [](ButtonControlRepeat& o) { return o.audio(); })
        .method("setAudio", [](ButtonControlRepeat& o, const rt::Args& a) {
            o.setAudio(a.empty() ? rt::Value() : a[0], a.size() > 1 ? a[1] : rt::Value());
            return rt::Value();
        });
}

void ButtonControlRepeat::onCreate() {
    ControlPanelButton::onCreate();
    _onPlayed = utils::memberCallback(*this, &ButtonControlRepeat::played);
}

void ButtonControlRepeat::setAudio(const rt::Value& sounds, const rt::Value& after) {
    _audio = sounds;
    setClickAfterFunc(after);
    show();
}

void ButtonControlRepeat::gc() {
    ControlPanelButton::gc();
    hide();
}

void ButtonControlRepeat::defaultAction(const rt::Ptr<rt::Event>&) {
    hide();
    Func::addShade();
    run(clickBeforeFunc());
    // Without a player `played` is called directly, so the shade put up above still comes down.
    if (auto player = Global::audio()) player->playEffect(_audio, _onPlayed);
    else played();
}

void ButtonControlRepeat::played() {
    run(clickAfterFunc());
    Func::removeShade();
    if (auto p = panel(); p && p->inGame()) show();
}

}  // namespace lorvane::display
