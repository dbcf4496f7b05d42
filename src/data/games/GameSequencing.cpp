/*
 * Runs a drag game as a chain of callbacks, in which sounds, tweens and a timer decide when the
 * next step comes. `init` attaches to each goal's item its sounds and its goal, shuffles the items
 * and lets the base set them up. Per question, `readerGame` narrows the targets and plays the
 * question, `questionSpoken` opens the learner's turn or starts the demonstration, and the release
 * handlers judge the drop. A right drop waits in `rightDone` for both the blinking and the closing
 * sound. The shade goes up before each wait, so a changed path must still reach a step that lifts
 * it.
 */
#include "src/data/games/GameSequencing.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/event/TimerEvent.hpp"
#include "src/Global.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/TweenEx.hpp"

namespace lorvane::data::games {

using utils::Func;

namespace {

/// A field `init` attached to an item's clip (it stays there when the item is wrapped).
const rt::Value& itemField(const GameDrag::Item& item, std::string_view name) { return item->mainMc()->fields().get(name); }

void hideHelp() {
    if (auto help = GamePanel::child("btnHelp")) help->call("hide");
}

}  // namespace

void GameSequencing::describe(rt::ClassBuilder<GameSequencing>& b) {
    using G = GameSequencing;
    const auto field = [&b](const char* name, rt::Value G::*member) {
        b.property(name, [member](G& g) { return g.*member; }, [member](G& g, const rt::Value& v) { g.*member = v; });
    };
    field("helpMC", &G::helpMC);
    field("dragList", &G::dragList);
    field("goalList", &G::goalList);
    field("qustionList", &G::qustionList);
    field("lastAudio", &G::lastAudio);
    b.property("time", [](G& g) { return rt::Value(g.time); });
}

void GameSequencing::init() {
    setTopicItems(dragList);
    const rt::List& goals = goalList.asList();
    const rt::List& drags = dragList.asList();
    const rt::List& sounds = qustionList.asList();
    // Spare items are allowed: with five items and three goals, the loop below gives the last two
    // no sounds and no goal.
    if (drags.size() < goals.size())
        throw rt::Error(name() + ": " + std::to_string(goals.size()) + " goals but only " + std::to_string(drags.size()) + " items");
    for (std::size_t i = 0; i < goals.size(); ++i) {
        auto clip = drags[i].as<rt::Clip>();
        if (!clip) continue;
        clip->fields().set("audio", i < sounds.size() ? sounds[i] : rt::Value());
        clip->fields().set("spot", goals[i]);
        // A list gives item i its own closing sound, and items past its end get none; a single
        // value is shared by all of them. An item without a sound still finishes, because `play`
        // then calls its callback at once.
        clip->fields().set("lastAudio", lastAudio.isList() ? (i < lastAudio.asList().size() ? lastAudio.asList()[i] : rt::Value()) : lastAudio);
    }
    spotBoxArray = goalList;
    dropBoxArray = dragList;
    // Must follow the loop above: the sounds and goal are fields of the clip, so they travel with
    // it when the order changes.
    shuffleItems();
    setEveryBoutNumber(1);
    rightSpotDisable = false;
    fields().set("tabEnabled", false);
    fields().set("tabChildren", false);
    hideHelp();
    GameDrag::init();
    requireQuestions(drags.size(), "items in \"dragList\"");
}

// Permutes the items over the positions they already occupy, so the layout stays as drawn. With A,
// B, C at x 10, 20, 30 and the order C, A, B, C moves to 10, A to 20 and B to 30. The positions
// are copied first because the last loop overwrites them.
void GameSequencing::shuffleItems() {
    const rt::List& drags = dragList.asList();
    const rt::List& goals = goalList.asList();
    std::vector<rt::Point> homes;
    for (const auto& entry : drags)
        if (auto clip = entry.as<rt::DisplayObject>()) homes.push_back({clip->x(), clip->y()});
    // Compares names index by index. An order longer than the goal list fails the test at the
    // first missing goal, so with spare items the first draw is accepted.
    const auto everyAtItsGoal = [&goals](const rt::List& order) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto clip = order[i].as<rt::DisplayObject>();
            auto goal = i < goals.size() ? goals[i].as<rt::DisplayObject>() : nullptr;
            if (!clip || !goal || clip->name() != goal->name()) return false;
        }
        return true;
    };
    rt::List shuffled = drags;
    // An item named like its goal cannot leave that test alone: the retries are capped.
    for (int tries = 0; tries < SHUFFLE_TRIES; ++tries) {
        // If the last permitted draw still fails the test, its order is used as it is.
        utils::Random::disorder(shuffled, true);
        if (!everyAtItsGoal(shuffled)) break;
    }
    setTopicItems(rt::Value::list(shuffled));
    for (std::size_t i = 0; i < shuffled.size() && i < homes.size(); ++i) {
        auto clip = shuffled[i].as<rt::Clip>();
        if (!clip) continue;
        clip->setX(homes[i].x);
        clip->setY(homes[i].y);
        Func::stopAnimation(clip, 1);
        clip->setVisible(true);
    }
}

void GameSequencing::setDrag(const Item& item, int index) {
    if (!item) {
        rt::trace("setDrag Err");
        return;
    }
    // The item's own goal becomes its single final target; `demonstrate` and the snap to "final"
    // depend on it.
    item->setFinalObjectArray(rt::Value::list({itemField(item, "spot")}));
    GameDrag::setDrag(item, index);
}

void GameSequencing::start() {
    Func::addShade();
    for (const auto& item : items()) item->isNowInCorrectPosition(false);
    if (auto help = helpMC.as<rt::Container>())
        for (int i = 0; i < help->numChildren(); ++i)
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(help->getChildAt(i))) clip->gotoAndStop(1);
    if (!helpMC.isNil()) GamePanel::setHelpScreen(helpMC);
    GameDrag::start();
}

rt::Ptr<rt::Clip> GameSequencing::currentGoal() const {
    const rt::List& goals = goalList.asList();
    const double index = currentIndex();
    // Written as a negated comparison so that a NaN index is refused too, before the cast to an
    // unsigned type.
    if (!(index >= 0) || index >= static_cast<double>(goals.size())) return nullptr;
    return goals[static_cast<std::size_t>(index)].as<rt::Clip>();
}

rt::Value GameSequencing::currentAudio() const {
    const auto list = items();
    const double index = currentIndex();
    if (!isRander() || !(index >= 0) || index >= static_cast<double>(list.size())) return {};
    return itemField(list[static_cast<std::size_t>(index)], "audio");
}

// `done` also runs when there is no audio or no name, so the chain of steps never stalls on a
// missing sound. In that case it runs before `play` returns: callers must have their state ready
// beforehand.
void GameSequencing::play(const rt::Value& names, const rt::Callback& done, bool effect) {
    auto audio = Global::audio();
    if (!audio || names.isNil()) {
        if (done) done();
        return;
    }
    if (effect) audio->playEffect(names, rt::Value(done));
    else audio->playAudio(names, rt::Value(done));
}

void GameSequencing::readerGame() {
    GameDrag::readerGame();
    // Past the count the game has ended: no further question is spoken or repeated.
    if (!isRander()) return;
    auto goal = currentGoal();
    if (!goal) return;
    spotBoxArray = rt::Value::list({rt::Value(goal)});
    initSpotBox(spotBoxArray);
    // Stays up while the question sounds; `questionSpoken` lifts it when the learner's turn
    // begins.
    Func::addShade();
    play(currentAudio(), utils::memberCallback(*this, &GameSequencing::questionSpoken));
}

void GameSequencing::questionSpoken() {
    if (auto audio = Global::audio()) audio->repeatSound(currentAudio());
    // Tested again because the game can have ended while the sound was playing.
    if (!isRander()) {
        stopTakingInput();
        return;
    }
    const int index = static_cast<int>(currentIndex());
    // The first question of demonstration mode returns before the shade is lifted, so the learner
    // cannot interfere with the hand.
    if (index == 0 && gameModelling) {
        // The items were wrapped and set up by `init`: wrapping them again would leave the first
        // wrappers listening, and every press would be handled twice.
        initSpotBox(spotBoxArray);
        startDragActivity();
        play(rt::Value("watchMe"), utils::memberCallback(*this, &GameSequencing::demonstrate));
        return;
    }
    Func::removeShade();
    // `_promptPending` lets the prompt through once, even if this question is spoken again.
    if (index == 1 && gameModelling && _promptPending) {
        _promptPending = false;
        Func::addShade();
        play(rt::Value("nowYouTry"), rt::Callback::from([] { Func::removeShade(); }));
        if (auto help = GamePanel::child("btnHelp")) help->call("show");
    }
}

void GameSequencing::stopTakingInput() {
    setMouseEnabled(false);
    setMouseChildren(false);
    hideHelp();
    lockAll();
}

void GameSequencing::lockAll() { setAllDragsLockStatus(true); }

// Plays the first item through the same press, move and release handlers as a learner's drag, so
// the drop is judged and rewarded by the normal path. The hand first travels to the item, then the
// item travels to its goal with the hand moving along.
void GameSequencing::demonstrate() {
    const auto list = items();
    if (list.empty() || !mcHand) return;
    _demoItem = list.front();
    const rt::Value& finals = _demoItem->finalObjectArray();
    _demoTarget = finals.isList() && !finals.asList().empty() ? finals.asList().front().as<rt::DisplayObject>() : nullptr;
    if (!_demoTarget) return;
    // Comes after the checks for a hand, an item and a target, so a demonstration that cannot run
    // leaves no item half dragged.
    onDragPress(_demoItem);
    addChild(mcHand);
    mcHand->setVisible(true);
    Func::addShade();
    // The tweens may outlast the game. Their callbacks lock this pointer anew and also test
    // `_demoItem`, which `gc` clears, so late ones do nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    utils::TweenEx::to(mcHand, _demoItem->mainMc(), rt::Callback::from([weak] {
        auto self = std::static_pointer_cast<GameSequencing>(weak.lock());
        if (!self || !self->_demoItem) return;
        self->_demoItem->mainMc()->setAlpha(0.5);
        utils::TweenEx::to(self->_demoItem->mainMc(), self->_demoTarget, rt::Callback::from([weak] {
            auto me = std::static_pointer_cast<GameSequencing>(weak.lock());
            if (!me || !me->_demoItem) return;
            me->onDragMove(nullptr);
            me->mcHand->setVisible(false);
            me->_demoItem->mainMc()->setAlpha(1);
            // No pointer takes part, so a mouse-up event is built from the hand and the item
            // before the release handler runs.
            me->_demoItem->setEvt(getEventByObject(*me->mcHand, *me->_demoItem->mainMc(), rt::MouseEvent::MOUSE_UP));
            me->onDragRelease(me->_demoItem);
        }), rt::Value::dict({{"cmpMove", rt::Value::list({rt::Value(self->mcHand)})},
                            {"onUpdate", rt::Callback::from([weak] {
                                 auto me = std::static_pointer_cast<GameSequencing>(weak.lock());
                                 if (me && me->_demoItem) me->dispatchMoveEvent(me->_demoItem);
                             })}}));
    }), rt::Value::dict({{"moveObjAlign", "ct"}, {"toObjAlign", "cc"}}));
}

void GameSequencing::onDragPress(const Item& item) {
    GameDrag::onDragPress(item);
    if (auto audio = Global::audio()) audio->repeatSoundStop();
}

void GameSequencing::onDragRelease(const Item& item) {
    // The prompt asks for the current question's item, whichever item was released.
    if (auto audio = Global::audio(); audio && !currentAudio().isNil()) audio->repeatSound(currentAudio());
    // The two wrong-drop handlers lift this shade. `onDragReleaseRight` and `rightDone` do not,
    // which keeps input blocked during the blinking.
    Func::addShade();
    GameDrag::onDragRelease(item);
}

// Starts the blink timer and the closing sound side by side; `rightDone` is called at the end of
// both.
void GameSequencing::onDragReleaseRight(const Item& item) {
    GameDrag::onDragReleaseRight(item);
    item->snapToTarget("final");
    item->setIsLocked(true);
    item->mainMc()->setButtonMode(false);
    if (auto goal = itemField(item, "spot").as<rt::DisplayObject>()) goal->setVisible(false);
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    _blinking = item;
    // Reset before `play`, which calls back immediately when there is no closing sound; resetting
    // later would erase `_soundDone` and the question would never end.
    _blinkCount = 0;
    _blinkDone = false;
    _soundDone = false;
    if (!_onTick) {
        _onTick = utils::memberCallback(*this, &GameSequencing::blinkTick);
        time->addEventListener(rt::TimerEvent::TIMER, _onTick);
    }
    time->reset();
    time->start();
    std::weak_ptr<rt::Object> weak = weak_from_this();
    play(itemField(item, "lastAudio"), rt::Callback::from([weak] {
        if (auto self = std::static_pointer_cast<GameSequencing>(weak.lock())) {
            self->_soundDone = true;
            self->rightDone();
        }
    }));
}

void GameSequencing::blinkTick() {
    if (!_blinking) return;
    ++_blinkCount;
    // Odd ticks dim the item and even ticks restore it, so six ticks give three blinks over 900 ms
    // and end at full opacity. An odd `BLINK_TICKS` would leave it half transparent.
    _blinking->mainMc()->setAlpha(_blinkCount % 2 == 1 ? 0.5 : 1);
    if (_blinkCount < BLINK_TICKS) return;
    time->stop();
    _blinkDone = true;
    rightDone();
}

void GameSequencing::rightDone() {
    // The earlier of the two callers returns here and the later one goes on. With a two-second
    // sound, the sixth tick at 0.9 s stops here and the end of the sound finishes the question.
    if (!_blinkDone || !_soundDone) return;
    _blinking = nullptr;
    _blinkDone = _soundDone = false;
    gameEveryEnd(true);
}

void GameSequencing::onDragReleaseErr(const Item& item) {
    GameDrag::onDragReleaseErr(item);
    item->snapToTarget("origin");
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    std::weak_ptr<rt::Object> weak = weak_from_this();
    play(rt::Value("sfxDoing1"), rt::Callback::from([weak] {
        if (auto self = std::static_pointer_cast<GameSequencing>(weak.lock())) {
            self->gameEveryEnd(false);
            Func::removeShade();
        }
    }), true);
}

// The question stays open: `gameEveryEnd` is not called, and the repeated question sound,
// restarted by `onDragRelease`, is left running.
void GameSequencing::onDragReleaseWrongErr(const Item& item) {
    GameDrag::onDragReleaseWrongErr(item);
    item->snapToTarget("origin");
    Func::removeShade();
}

void GameSequencing::gameEnd() {
    stopTakingInput();
    GameDrag::gameEnd();
}

void GameSequencing::gc() {
    time->stop();
    if (_onTick) time->removeEventListener(rt::TimerEvent::TIMER, _onTick);
    // Emptied so that a right drop after a new `init` registers the listener again.
    _onTick = {};
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    if (auto help = GamePanel::child("btnHelp")) {
        help->call("hide");
        if (help->has("gc")) help->call("gc");
    }
    Func::removeShade();
    // A blink tick or tween callback that still arrives finds these null and returns.
    _blinking = nullptr;
    _demoItem = nullptr;
    _demoTarget = nullptr;
    // Items name their goals and placed items' goals name them back: cut both ways, for every goal
    // (the judgement only knew the current one).
    for (const auto& entry : goalList.asList())
        if (auto goal = entry.as<rt::Object>()) goal->set("aAbove", rt::Value::null);
    for (const auto& entry : dragList.asList()) {
        // An entry can be the wrapper or the bare clip; the fields are on the clip either way.
        auto item = entry.as<DraggableClip>();
        auto clip = item ? item->mainMc() : entry.as<rt::Clip>();
        if (!clip) continue;
        for (const char* field : {"audio", "spot", "lastAudio"}) clip->fields().set(field, rt::Value());
    }
    GameDrag::gc();
}

}  // namespace lorvane::data::games
