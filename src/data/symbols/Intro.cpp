/*
 * Carries a module change from the old screen to the new one by hanging callbacks on frames of an
 * editor-drawn timeline. `onCreate` hooks them up once; they work on a shared picture bitmap and a
 * shared music name, so `takeSnapshot` and `setAvatar` have to run before the clip plays for both
 * to show and sound. Reaching the last frame resets the clip and continues the flow through
 * `callFunc`, while `gc` resets it without continuing.
 */
#include "src/data/symbols/Intro.hpp"

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::symbols {

// The intro is itself the mouse target and its children are not, so a click on the artwork lands
// on the intro as a whole.
Intro::Intro() : SymbolRoot(false) {
    setMouseEnabled(true);
    setMouseChildren(false);
}

void Intro::describe(rt::ClassBuilder<Intro>& b) {
    b.property("callFunc", [](Intro& o) { return o.callFunc; }, [](Intro& o, const rt::Value& v) { o.callFunc = v; })
        .property("midFunc", [](Intro& o) { return o.midFunc; }, [](Intro& o, const rt::Value& v) { o.midFunc = v; })
        .method("takeSnapshot", [](Intro& o, const rt::Args& a) {
            if (auto object = a.empty() ? nullptr : a[0].as<rt::DisplayObject>()) o.takeSnapshot(*object);
            return rt::Value();
        })
        .method("setAvatar", [](Intro& o, const rt::Args& a) {
            o.setAvatar(a.empty() ? "" : a[0].toString());
            return rt::Value();
        })
        .method("gc", [](Intro& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void Intro::install() {
    Global::introScreenSlot().install(
        []() -> rt::Ptr<rt::Object> {
            // The first domain that has the class decides: if its instance is not an `Intro`, the
            // cast gives null and the next domain is not asked.
            for (const auto& domain : {Global::mainDomain(), rt::ClassDomain::main()})
                if (domain && domain->hasDefinition(CLASS)) return std::dynamic_pointer_cast<Intro>(domain->instantiate(CLASS));
            return nullptr;
        },
        [](rt::Object& intro) { static_cast<Intro&>(intro).gc(); });
}

void Intro::onCreate() {
    SymbolRoot::onCreate();
    gotoAndStop(1);
    if (auto top = std::dynamic_pointer_cast<rt::Clip>(getChildByName("top_mc"))) {
        top->gotoAndStop(1);
        // Until `setAvatar` picks a character, "bg" is the one clip left showing; children that
        // are not clips keep their visibility.
        for (int i = 0; i < top->numChildren(); ++i) {
            auto child = std::dynamic_pointer_cast<rt::Clip>(top->getChildAt(i));
            if (child && child->name() != "bg") child->setVisible(false);
        }
    }
    // The frame callbacks below use `_before` unchecked, so a picture has to exist before they are
    // hooked up.
    renewSnapshot();
    // The clip stores these callbacks itself; a strong pointer in them would be a cycle that keeps
    // the intro alive for good.
    std::weak_ptr<Intro> self = std::static_pointer_cast<Intro>(shared_from_this());
    auto on = [self](void (*fn)(Intro&)) {
        return rt::Callback::from([self, fn] {
            if (auto intro = self.lock()) fn(*intro);
        });
    };
    // `_before` is read when the frame runs, not here, so the script places whichever picture the
    // last `renewSnapshot` made.
    addFrameScript(1, on([](Intro& o) {
        o._before->setAlpha(1);
        o.addChildAt(o._before, 0);
    }));
    addFrameBehaviour("start", on([](Intro& o) {
        utils::Func::runFunc(o.midFunc);
        if (auto audio = Global::audio(); audio && !o._music.empty()) audio->playEffect(o._music);
    }));
    addFrameBehaviour("mid", on([](Intro& o) { o._before->setAlpha(0); }));
    addFrameBehaviour("fadeOut", on([](Intro& o) {
        if (auto audio = Global::audio(); audio && !o._music.empty()) audio->stopAudioGradually(o._music);
    }));
    // In a symbol of one frame the last frame is also the first, and ending there would take the
    // intro off as soon as it opened.
    if (totalFrames() > 1) addFrameScript(totalFrames(), on([](Intro& o) { o.end(); }));
}

// The old picture leaves the display list, but the new one, 800 by 600 and fully transparent, is
// not added here: the frame 1 script or `takeSnapshot` does that.
void Intro::renewSnapshot() {
    auto picture = rt::make<rt::Bitmap>(rt::make<rt::BitmapData>(800, 600, true, 0x00000000));
    if (_before && _before->parent()) _before->parent()->removeChild(_before);
    _before = picture;
}

void Intro::takeSnapshot(const rt::DisplayObject& object) {
    if (!_before) renewSnapshot();
    _before->bitmapData()->draw(object);
    // "mid" sets the picture's alpha to 0, so a picture taken after it has to be made opaque
    // again.
    _before->setAlpha(1);
    if (!_before->parent()) addChildAt(_before, 0);
}

// For "mia" the clips "bg", "mia" and "mcmia" show, the other clips hide and the music is
// "bgm_mia". The music name changes even when the art has no `top_mc`.
void Intro::setAvatar(const std::string& name) {
    if (auto top = std::dynamic_pointer_cast<rt::Container>(getChildByName("top_mc"))) {
        for (int i = 0; i < top->numChildren(); ++i) {
            auto child = std::dynamic_pointer_cast<rt::Clip>(top->getChildAt(i));
            if (!child) continue;
            const std::string& n = child->name();
            child->setVisible(n == "bg" || n == name || n == "mc" + name);
        }
    }
    _music = "bgm_" + name;
}

// `callFunc` runs last, when the intro is already off the screen and back on frame 1, so it may
// set the intro up again without this reset undoing it.
void Intro::end() {
    if (auto owner = parent()) owner->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    renewSnapshot();
    gotoAndStop(1);
    utils::Func::runFunc(callFunc);
}

void Intro::gc() {
    if (auto owner = parent()) owner->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    renewSnapshot();
    gotoAndStop(1);
}

}  // namespace lorvane::data::symbols
