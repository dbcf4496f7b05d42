/*
 * Runs the reward for finding a hidden item in a game. A click on the watched item leads through
 * found to show, which brings up the overlay and lets its clip rise; then come a sound, a delay
 * and finally the callback. gc is the common teardown: show starts with it to clear an earlier
 * run, and delayed ends the overlay with it. It also lets go of the click item, so a new item must
 * be set before another click counts.
 */
#include "src/data/symbols/HiddenItem.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/data/symbols/RefereeBase.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::symbols {

using utils::Func;
using utils::Tween;

HiddenItem::HiddenItem() : _blocker(Func::getMask(0x000000, 0)) {}

HiddenItem::~HiddenItem() = default;

void HiddenItem::describe(rt::ClassBuilder<HiddenItem>& b) {
    using H = HiddenItem;
    b.property("callBack", [](H& h) { return h.callBack; }, [](H& h, const rt::Value& v) { h.callBack = v; })
        .property("delayTime", [](H& h) { return rt::Value(h.delayTime); }, [](H& h, const rt::Value& v) { h.delayTime = v.toNumber(); })
        .property("clickItem", [](H& h) { return rt::Value(h.clickItem()); },
                  [](H& h, const rt::Value& v) { h.setClickItem(v.as<rt::Container>()); })
        .method("init", [](H& h, const rt::Args& a) { return h.init(a.empty() ? nullptr : a[0].as<rt::Container>()), rt::Value(); })
        .method("show", [](H& h, const rt::Args&) { return h.show(), rt::Value(); })
        .method("hide", [](H& h, const rt::Args&) { return h.hide(), rt::Value(); })
        .method("gc", [](H& h, const rt::Args&) { return h.gc(), rt::Value(); });
}

void HiddenItem::onCreate() {
    Clip::onCreate();
    _hiddenItem = std::dynamic_pointer_cast<rt::Clip>(getChildByName("hiddenItem"));
    // Both callbacks are kept as members because removing the listener and killing the delay need
    // the same value that was registered.
    _onTap = utils::memberCallback(*this, &HiddenItem::found);
    _onDelay = utils::memberCallback(*this, &HiddenItem::delayed);
}

// ---- the click item

void HiddenItem::init(const rt::Ptr<rt::Container>& game) {
    auto item = game ? std::dynamic_pointer_cast<rt::Clip>(game->getChildByName(CLICK_CHILD)) : nullptr;
    utils::Debug::traceX("Set clickable itme", rt::Value(item), "by invoke [init].");
    // When the game has no such child, the item already watched stays; setClickItem with null
    // releases it instead.
    if (item) take(item);
}

void HiddenItem::setClickItem(const rt::Ptr<rt::Container>& item) {
    utils::Debug::traceX("Set clickable itme", rt::Value(item), "by invoke [clickItem].");
    take(item);
}

void HiddenItem::take(const rt::Ptr<rt::Container>& item) {
    // The old item must lose its listener and button state before `_clickItem` is overwritten.
    letGo();
    _clickItem = item;
    if (!item) {
        utils::Debug::traceX("Cannot find the clickable hidden item in game instance.");
        return;
    }
    item->addEventListener(rt::MouseEvent::CLICK, _onTap);
    item->setButtonMode(true);
    item->setUseHandCursor(true);
    item->setMouseChildren(false);
    utils::Debug::traceX("Add Click event to clickable hidden item in game instance.");
}

void HiddenItem::letGo() {
    // The item is held weakly, so it may have gone with its game, and then there is nothing to
    // undo.
    auto item = _clickItem.lock();
    if (!item) return;
    item->removeEventListener(rt::MouseEvent::CLICK, _onTap);
    item->setButtonMode(false);
    item->setUseHandCursor(false);
    item->setMouseChildren(true);
}

void HiddenItem::found() {
    // show runs gc, which takes the overlay from its parent; this pointer keeps it alive should
    // that parent be the last owner.
    const auto keep = shared_from_this();
    auto item = _clickItem.lock();
    show();
    if (item) item->setVisible(false);
}

// ---- the overlay

void HiddenItem::show() {
    gc();
    setVisible(true);
    addChildAt(_blocker, 0);
    Func::addModuleItem(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    // The sound, the rise and the later callback all depend on this clip.
    if (!_hiddenItem) return;
    if (auto audio = Global::audio()) audio->playEffect("sfxCheer");
    std::string avatar = Global::avatar;
    // std::tolower needs a value in the unsigned char range, hence the parameter type.
    std::transform(avatar.begin(), avatar.end(), avatar.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _hiddenItem->gotoAndStop(std::string_view(avatar));
    _hiddenItem->setX(Global::STAGE_SIZE.x - 12);
    // Starts below the stage edge: at a stage height of 600 the clip begins at y 640.
    _hiddenItem->setY(Global::STAGE_SIZE.y + 40);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    RefereeBase::slideIn(_hiddenItem, "y", RISE_TO_Y, [weak] {
        if (auto self = std::static_pointer_cast<HiddenItem>(weak.lock())) self->risen();
    });
}

void HiddenItem::risen() {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    games::TemplateSound::overlap(name(), SOUND, [weak] {
        // The delay counts from the sound's callback, not from the end of the rise. Passing
        // `_onDelay` itself lets gc cancel it.
        if (auto self = std::static_pointer_cast<HiddenItem>(weak.lock())) Tween::delayedCall(self->delayTime, self->_onDelay);
    });
}

void HiddenItem::delayed() {
    const auto keep = shared_from_this();
    // The overlay is gone before the callback runs, so the callback may show it again.
    gc();
    Func::runFunc(callBack);
}

// Each step copes with having nothing to undo, so this can run before the first show or twice in a
// row.
void HiddenItem::gc() {
    letGo();
    Tween::killTweensOf(rt::Value(_onDelay));
    if (_hiddenItem) Tween::killTweensOf(rt::Value(_hiddenItem));
    if (_blocker->parent()) _blocker->parent()->removeChild(_blocker);
    if (auto holder = parent()) holder->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

}  // namespace lorvane::data::symbols
