/*
 * Turns the child clips named with a leading "c" into tappable items and counts one ended question
 * for each at its first tap. `init` gathers them, hooks their listeners and hides their pop-ups;
 * each listener leads to `mcClick`, which picks sound, pop-up or neither and then does the
 * counting. The per-item settings are looked up in `topicOptions` by clip name at the moment they
 * are needed. Input is held back in two ways: a shade while a sound plays, and mouse-disabled
 * items while a pop-up is open.
 */
#include "src/data/games/GameClick.hpp"

#include "runtime/core/Trace.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/display/CloseBtn.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/PopUpBox.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::weakCallback;

namespace {

constexpr const char* NAME = "GameClick";

std::vector<rt::Ptr<display::CloseBtn>> closeButtons(const rt::Ptr<rt::Clip>& pop) {
    std::vector<rt::Ptr<display::CloseBtn>> buttons;
    if (!pop) return buttons;
    for (const auto& child : pop->children())
        if (auto button = std::dynamic_pointer_cast<display::CloseBtn>(child)) buttons.push_back(button);
    return buttons;
}

}  // namespace

void GameClick::describe(rt::ClassBuilder<GameClick>& b) {
    using G = GameClick;
    b.property("CLICK_TO_HEAR", [](G&) { return rt::Value(CLICK_TO_HEAR); })
        .property("CLICK_TO_POPUPBOX", [](G&) { return rt::Value(CLICK_TO_POPUPBOX); })
        .property("gameType", [](G& g) { return g.gameType; }, [](G& g, const rt::Value& v) { g.gameType = v.toString(); })
        .property("topicOptions", [](G& g) { return g.topicOptions; }, [](G& g, const rt::Value& v) { g.topicOptions = v; })
        .property("dpFlag", [](G& g) { return g.dpFlag; }, [](G& g, const rt::Value& v) { g.dpFlag = v.toBool(); })
        .property("popArr", [](G& g) { return g.popArr; }, [](G& g, const rt::Value& v) { g.popArr = v.isList() ? v : rt::Value::list(); })
        .method("mcClick", [](G& g, const rt::Args& a) {
            // Callable with the clip itself or with an event, whose current target is then the
            // item. An argument that is neither leaves `item` null and nothing happens.
            rt::Ptr<rt::Clip> item = a.empty() ? nullptr : a[0].as<rt::Clip>();
            if (auto event = a.empty() ? nullptr : a[0].as<rt::Event>()) item = std::dynamic_pointer_cast<rt::Clip>(event->currentTarget());
            if (item) g.mcClick(item);
            return rt::Value();
        });
}

rt::Value GameClick::option(const rt::Ptr<rt::Clip>& item, const char* key) const {
    // Nil stands for every gap: no dict at all, no dict under the item's name, or no such key.
    // Callers therefore test the result, not the path to it.
    if (!topicOptions.isDict()) return {};
    const auto& entry = topicOptions.asDict().get(item->name());
    return entry.isDict() ? entry.asDict().get(key) : rt::Value();
}

rt::Ptr<rt::Clip> GameClick::popOf(const rt::Ptr<rt::Clip>& item) const { return option(item, "pop").as<rt::Clip>(); }

bool GameClick::listed(const rt::Ptr<rt::Clip>& pop) const {
    for (const auto& entry : popArr.asList())
        if (entry.as<rt::Clip>() == pop) return true;
    return false;
}

void GameClick::init() {
    if (!popArr.isList()) popArr = rt::Value::list();
    // Read once before the loop, because the loop itself fills the list: tested inside, it would
    // turn false after the first pop-up and leave the others unlisted.
    const bool fillPops = popArr.asList().empty();
    _items.clear();
    _listeners.clear();
    for (const auto& child : children()) {
        auto item = std::dynamic_pointer_cast<rt::Clip>(child);
        if (!item || !item->name().starts_with('c')) continue;
        _items.push_back(item);
        // The counted mark lives on the clip, so running `init` again lets every item count once
        // more.
        item->set("clicked", false);
        // The item holds its listeners, so a strong pointer to itself in one of them would keep it
        // alive for good.
        std::weak_ptr<rt::Clip> weakItem = item;
        const auto onItem = [weakItem](auto fn) {
            return [weakItem, fn](GameClick& g, const rt::Args&) {
                if (auto it = weakItem.lock()) fn(g, it);
            };
        };
        if (dpFlag) {
            _listeners.emplace_back(item->addEventListener(
                rt::MouseEvent::MOUSE_DOWN, weakCallback(*this, onItem([](GameClick&, const rt::Ptr<rt::Clip>& it) { it->gotoAndStop(2); }))));
            _listeners.emplace_back(item->addEventListener(
                rt::MouseEvent::MOUSE_UP, weakCallback(*this, onItem([](GameClick& g, const rt::Ptr<rt::Clip>& it) {
                                              // The order matters: `mcClick` puts an item with
                                              // several frames on frame 2, so going back to frame
                                              // 1 has to come after it.
                                              g.mcClick(it);
                                              it->gotoAndStop(1);
                                          }))));
        } else {
            _listeners.emplace_back(item->addEventListener(
                rt::MouseEvent::CLICK, weakCallback(*this, onItem([](GameClick& g, const rt::Ptr<rt::Clip>& it) { g.mcClick(it); }))));
        }
        item->setButtonMode(true);
        // Taps on the inner text field then arrive as taps on the item.
        item->setMouseChildren(false);
        auto pop = popOf(item);
        if (pop) {
            if (fillPops) popArr.asList().push_back(pop);
            std::weak_ptr<rt::Clip> weakPop = pop;
            for (const auto& button : closeButtons(pop))
                _listeners.emplace_back(button->addEventListener(rt::MouseEvent::CLICK, rt::Callback::from([weakPop] {
                    auto p = weakPop.lock();
                    if (!p) return;
                    if (auto parent = p->parent()) parent->setChildIndex(p, parent->numChildren() - 1);
                    p->setVisible(false);
                })));
        }
        item->gotoAndStop(1);
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(item->getChildByName("txt")))
            text::FillText::fill(option(item, "audio"), field);
        if (pop) pop->setVisible(false);
    }
    GameRoot::init();
    // An item ends at most one question, so 5 items can end no more than 5; the number found is
    // the bound handed over here.
    limitQuestions(_items.size(), "items");
}

void GameClick::mcClick(const rt::Ptr<rt::Clip>& item) {
    if (item->totalFrames() > 1) item->gotoAndStop(2);
    if (gameType == CLICK_TO_HEAR) {
        hear(item);
    } else if (gameType == CLICK_TO_POPUPBOX) {
        auto pop = popOf(item);
        // All three conditions guard the way back: `popUp` disables the items, and only a close
        // button of a listed pop-up enables them again.
        if (pop && listed(pop) && !closeButtons(pop).empty()) {
            popUp(pop);
        } else {
            rt::trace(std::string("[") + NAME + "] " + item->name() + " has no pop-up that can close: its sound instead");
            hear(item);
        }
    }
    // Counted at the tap itself, without waiting for the sound to end or the pop-up to close.
    // Later taps still play or open, but skip this.
    if (!item->get("clicked").toBool()) {
        item->set("clicked", true);
        gameEveryEnd(true);
    }
}

void GameClick::hear(const rt::Ptr<rt::Clip>& item) {
    // Put up before the sound is asked for, so that the end callback finds a shade to remove even
    // if it runs at once.
    Func::addShade();
    const rt::Value audio = option(item, "audio");
    TemplateSound::effect(NAME, audio.isNil() ? std::string() : audio.toString(), [] { Func::removeShade(); });
}

void GameClick::popUp(const rt::Ptr<rt::Clip>& pop) {
    setItemsInput(false);
    const auto reopen = weakCallback(*this, [](GameClick& g, const rt::Args&) { g.setItemsInput(true); });
    // The hook goes on the close buttons of every listed pop-up, not just of the one being shown.
    // An entry that is not a clip yields no buttons and is passed over.
    for (const auto& entry : popArr.asList())
        for (const auto& button : closeButtons(entry.as<rt::Clip>())) button->setOnClickFunc1(reopen);
    utils::PopUpBox::showPop(pop);
}

void GameClick::setItemsInput(bool on) const {
    for (const auto& item : _items) item->setMouseEnabled(on);
}

void GameClick::gc() {
    // Dropping the scoped connections detaches the listeners before the items and the base are let
    // go.
    _listeners.clear();
    _items.clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
