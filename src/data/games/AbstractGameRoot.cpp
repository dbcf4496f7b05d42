/*
 * Steps a game through its questions and rewards the bout ends. `init` settles the count and the
 * bout ends, `start` opens input and calls `readerGame`, and that raises `_currentIndex` until it
 * reaches `_count` and `gameEnd` sends the finish event. Between questions `gameEveryEnd` returns
 * to `readerGame`, either at once or through the callback handed to the panel's star counter. The
 * frame listeners live in callback fields, so that the object that was registered can be removed
 * again.
 */
#include "src/data/games/AbstractGameRoot.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/core/Error.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/LoadType.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/MouseHand.hpp"
#include "src/events/GameEvent.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::weakCallback;

namespace {

// An unbuilt list becomes null rather than an empty list, so a script can tell the two apart.
rt::Value numberList(const std::optional<std::vector<double>>& list) {
    if (!list) return rt::Value::null;
    rt::List values(list->begin(), list->end());
    return rt::Value::list(std::move(values));
}

// Takes a runtime object or a dictionary with `x` and `y`; a missing, nil or other argument gives
// no point, and `getHand` then leaves the hand where it is.
std::optional<rt::Point> pointOf(const rt::Args& a) {
    if (a.empty() || a[0].isNil()) return std::nullopt;
    if (auto p = a[0].as<rt::Object>()) return rt::Point{p->get("x").toNumber(), p->get("y").toNumber()};
    if (a[0].isDict()) return rt::Point{a[0].asDict().get("x").toNumber(), a[0].asDict().get("y").toNumber()};
    return std::nullopt;
}

}  // namespace

// The flag is static, so constructing one more game also overwrites a value a script has set
// through the property.
AbstractGameRoot::AbstractGameRoot() { gameModelling = Config::gameModelling; }

void AbstractGameRoot::describe(rt::ClassBuilder<AbstractGameRoot>& b) {
    using G = AbstractGameRoot;
    const auto none = [](G&) { return rt::Value(); };
    // Calls through a member pointer stay virtual, so a template's override runs when a script
    // calls the method by name.
    const auto call = [](void (G::*op)()) { return [op](G& g, const rt::Args&) { (g.*op)(); return rt::Value(); }; };
    b.property("gameModelling", [](G&) { return gameModelling; }, [](G&, const rt::Value& v) { gameModelling = v.toBool(); })
        .property("noAutoShowNext", &G::noAutoShowNext, &G::setNoAutoShowNext)
        .property("params", [](G& g) { return g.params(); }, [](G& g, const rt::Value& v) { g.setParams(v); })
        .property("count", &G::count, &G::setCount)
        .property("currentIndex", &G::currentIndex, &G::setCurrentIndex)
        .property("everyBoutNumber", &G::everyBoutNumber, &G::setEveryBoutNumber)
        .property("everyBoutIndexItem", [](G& g) { return numberList(g.everyBoutIndexItem()); })
        .property("initFinish", &G::initFinish)
        .property("isRander", &G::isRander, &G::setIsRander)
        .property("helpFlag", none, [](G& g, const rt::Value& v) { g.setHelpFlag(v.toBool()); })
        .property("wfIndex", [](G& g) { return rt::Value(g.wfIndex()); },
                  [](G& g, const rt::Value& v) { g.setWfIndex(static_cast<std::uint32_t>(v.toNumber())); })
        .property("gameState", &G::gameState, &G::setGameState)
        .property("isReward", &G::isReward)
        .property("showMode", &G::showMode, &G::setShowMode)
        .method("sendChange",
                [](G& g, const rt::Args& a) {
                    // Without an argument, or with one that is no container, the game itself is
                    // searched.
                    auto container = a.empty() ? nullptr : a[0].as<rt::Container>();
                    sendChange(container ? *container : g);
                    return rt::Value();
                })
        .method("getHand", [](G& g, const rt::Args& a) { return rt::Value(g.getHand(pointOf(a))); })
        .method("init", call(&G::init))
        .method("start", call(&G::start))
        .method("isStart", [](G& g, const rt::Args& a) { g.isStart(a.empty() ? rt::Value() : a[0]); return rt::Value(); })
        .method("readerGame", call(&G::readerGame))
        .method("gameLogic", [](G& g, const rt::Args& a) { g.gameLogic(a.empty() ? rt::Value() : a[0]); return rt::Value(); })
        .method("saveGameData", call(&G::saveGameData))
        .method("readGameData", call(&G::readGameData))
        .method("gameEveryEnd", [](G& g, const rt::Args& a) { g.gameEveryEnd(a.empty() || a[0].toBool()); return rt::Value(); })
        .method("isExist", [](G& g, const rt::Args& a) { return rt::Value(g.isExist(a.empty() ? UNSET : a[0].toNumber())); })
        .method("gameEveryBoutEnd",
                [](G& g, const rt::Args& a) { g.gameEveryBoutEnd(a.empty() || a[0].toBool()); return rt::Value(); })
        .method("gameEnd", call(&G::gameEnd))
        .method("sendGamePauseEvent", call(&G::sendGamePauseEvent))
        .method("isLoad", [](G&, const rt::Args&) { return rt::Value(isLoad()); })
        .method("gc", call(&G::gc));
}

void AbstractGameRoot::setCount(double v) {
    // A count already below 1 is kept; `init` writes the field itself.
    if (_count < 1) return;
    // An unset count is NaN and `NaN < 1` is false, so the first assignment gets through.
    _count = v;
}

void AbstractGameRoot::setHelpFlag(bool v) {
    if (auto help = GamePanel::child("btnHelp")) help->call(v ? "reset" : "errShow");
}

void AbstractGameRoot::sendChange(const rt::Container& container) {
    for (const auto& child : container.children()) {
        if (auto inner = std::dynamic_pointer_cast<rt::Container>(child)) sendChange(*inner);
        else if (std::dynamic_pointer_cast<rt::TextField>(child)) child->dispatchEvent(rt::Event::CHANGE);
    }
}

rt::Ptr<rt::Clip> AbstractGameRoot::getHand(const std::optional<rt::Point>& point) {
    if (!_hand) {
        _hand = MouseHand::make(this);
        // Read by `gc`, which shows the system pointer again for games that made a hand.
        _handMade = true;
        addChild(_hand);
    }
    if (point) {
        _hand->setX(point->x);
        _hand->setY(point->y);
    }
    return _hand;
}

double AbstractGameRoot::moduleNumCounter() {
    const auto& root = Global::module();
    if (!root) return 0;
    const rt::Value info = root->get("moduleInformation");
    rt::Value n;
    if (info.isDict()) n = info.asDict().get("numCounter");
    else if (auto record = info.as<rt::Object>()) n = record->get("numCounter");
    // A fraction is cut, so 3.7 counts as 3, and a value that is no number becomes 0, which
    // callers take as "no module count".
    const double value = std::trunc(n.toNumber());
    return std::isnan(value) ? 0 : value;
}

void AbstractGameRoot::init() {
    if (isLoad()) {
        // The menu's tour game runs without a module root: it keeps its own count.
        const double numCounter = moduleNumCounter();
        // With a `numCounter` of 5 and 2 questions per bout the count becomes 10, replacing what
        // the game set.
        if (numCounter > 0) _count = numCounter * _everyBoutNumber;
    }
    // NaN passes this test as well; on a first `init` the remainder test below stops it.
    if (_count < 1) throw rt::Error("总次数未设置");
    // A list left by an earlier `init` is kept and not rebuilt; `gc` drops it.
    const bool noList = !_everyBoutIndexItem;
    if ((noList || _everyBoutIndexItem->empty()) && _everyBoutNumber < 1) throw rt::Error("每回合几道题未设置");
    if (_everyBoutNumber > _count) throw rt::Error("每回合几道题超出的总数");
    if (noList) {
        // An unset count or bout size leaves a remainder that is not a number, and so not 0.
        if (!(std::fmod(_count, _everyBoutNumber) == 0))
            throw rt::Error("everyBoutNumber必须能被count整除，或者直接用回合索引数来设置");
        std::vector<double> ends;
        const double bouts = _count / _everyBoutNumber;
        // Six questions in bouts of 2 give three bouts ending at indices 1, 3 and 5.
        for (double k = 1; k <= bouts; ++k) ends.push_back(_everyBoutNumber * k - 1);
        _everyBoutIndexItem = std::move(ends);
    }
    // One before the first question, because `readerGame` adds 1 before anything is shown.
    _currentIndex = -1;
    _isRander = true;
    _initFinish = true;
    // Comes after the resets above, so that an override can restore saved state without having it
    // overwritten.
    readGameData();
    if (!_onSendChange) {
        // Runs once: it removes itself on the first frame and then notifies the text fields, by
        // which time a subclass's `init` has finished too.
        _onSendChange = weakCallback(*this, [](AbstractGameRoot& g, const rt::Args&) {
            g.removeEventListener(rt::Event::ENTER_FRAME, g._onSendChange);
            sendChange(g);
        });
    }
    addEventListener(rt::Event::ENTER_FRAME, _onSendChange);
}

void AbstractGameRoot::limitCount(double questions) {
    // Written as a negation so that NaN on either side also leaves the game unchanged.
    if (!(questions < _count)) return;
    _count = std::max(0.0, questions);
    if (_everyBoutIndexItem) {
        // With 6 questions ending bouts at 1, 3 and 5, a limit of 5 keeps 1 and 3 and adds 4 as a
        // short last bout, so three slots remain. A limit of 4 keeps 1 and 3 and adds nothing.
        std::erase_if(*_everyBoutIndexItem, [this](double end) { return end >= _count; });
        if (_count > 0 && !isExist(_count - 1)) _everyBoutIndexItem->push_back(_count - 1);
    }
    // The slide's change lays the counter out for the module's count after the games' set-up: the
    // game's own layout waits for its turn (`start`).
    if (_isReward && !_showMode && _everyBoutIndexItem) _starSlots = static_cast<int>(_everyBoutIndexItem->size());
}

// `limitCount` does not touch the module's number, so in a lesson this can be more than the
// `_count` the game really asks.
double AbstractGameRoot::askedNumCounter() const {
    const double numCounter = isLoad() ? moduleNumCounter() : 0;
    return numCounter > 0 ? numCounter : _count;
}

void AbstractGameRoot::start() {
    // The exchange empties the field, so a later `start` does not lay the counter out again.
    if (_starSlots) GamePanel::setBottomCounterSlots(*std::exchange(_starSlots, std::nullopt));
    // In a lesson this branch is taken without a look at `_initFinish`; there `isStart` does the
    // waiting before it calls `start`.
    if (isLoad() || _initFinish) {
        _gameState = true;
        setMouseEnabled(true);
        setMouseChildren(true);
        readerGame();
    } else {
        if (!_onStartFrame) _onStartFrame = weakCallback(*this, [](AbstractGameRoot& g, const rt::Args&) { g.isStart(); });
        addEventListener(rt::Event::ENTER_FRAME, _onStartFrame);
    }
    GamePanel::setInGame(true);
}

void AbstractGameRoot::isStart(const rt::Value& event) {
    (void)event;
    if (!_initFinish) {
        if (!_onStartFrame) _onStartFrame = weakCallback(*this, [](AbstractGameRoot& g, const rt::Args&) { g.isStart(); });
        // Each retry registers the same callback object, which lets `stopWaitingForInit` remove
        // it.
        addEventListener(rt::Event::ENTER_FRAME, _onStartFrame);
        return;
    }
    // The listener has to go before `start`, or the next frame would start the game again.
    stopWaitingForInit();
    start();
}

void AbstractGameRoot::stopWaitingForInit() {
    if (_onStartFrame) removeEventListener(rt::Event::ENTER_FRAME, _onStartFrame);
}

// With a count of 3 the index runs 0, 1, 2 and the call that makes it 3 ends the game. The base
// returns normally in that case too, so an override must test `isRander` before it shows a
// question.
void AbstractGameRoot::readerGame() {
    _currentIndex += 1;
    if (_currentIndex >= _count) {
        _isRander = false;
        gameEnd();
    }
}

// The list built by `init` ends at `_count - 1`, so the last question is rewarded before the game
// finishes.
void AbstractGameRoot::gameEveryEnd(bool right) {
    if (isExist(_currentIndex)) gameEveryBoutEnd(right);
    else readerGame();
}

// Exact comparison works because the indices are whole numbers. NaN equals nothing, so an unset
// index is never a bout end.
bool AbstractGameRoot::isExist(double index) const {
    if (!_everyBoutIndexItem) return false;
    for (double end : *_everyBoutIndexItem)
        if (end == index) return true;
    return false;
}

void AbstractGameRoot::gameEveryBoutEnd(bool right) {
    if (!_isReward || _showMode) {
        readerGame();
        return;
    }
    if (!_onBoutRewarded)
        _onBoutRewarded = weakCallback(*this, [](AbstractGameRoot& g, const rt::Args&) { g.readerGame(); });
    // The next question waits for the panel's callback; calling `readerGame` here as well would
    // skip one.
    GamePanel::increaseBottomCounter(_onBoutRewarded, right);
}

void AbstractGameRoot::gameEnd() {
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    if (!_noAutoShowNext && !GamePanel::onLastSlide())
        if (auto next = GamePanel::child("btnNext")) next->call("show");
    // Sent before the panel leaves its in-game state, so listeners still find that state set.
    dispatchEvent(rt::make<events::GameEvent>(events::GameEvent::GAME_FINISH));
    GamePanel::setInGame(false);
}

void AbstractGameRoot::sendGamePauseEvent() {
    dispatchEvent(rt::make<events::GameEvent>(events::GameEvent::GAME_PAUSE));
}

bool AbstractGameRoot::isLoad() { return Global::loadPattern() != LoadType::GAME; }

void AbstractGameRoot::gc() {
    // Saving comes first, while the bout list and `params` still exist.
    saveGameData();
    utils::Debug::traceX("-- Run garbage collection of the game.");
    // `shared_from_this` needs a game already owned by a shared pointer, so `gc` cannot run from a
    // constructor.
    utils::Func::stopAnimation(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), 1);
    stopWaitingForInit();
    // Matters when the game is left before its first frame has removed this listener.
    if (_onSendChange) removeEventListener(rt::Event::ENTER_FRAME, _onSendChange);
    if (_handMade) rt::Mouse::show();
    if (_hand) {
        // Asks the hand for its present parent, which need not be the game any more.
        if (auto parent = _hand->parent()) parent->removeChild(_hand);
        _hand.reset();
    }
    _everyBoutIndexItem.reset();
    _params = rt::Value::null;
    GamePanel::setInGame(false);
}

}  // namespace lorvane::data::games
