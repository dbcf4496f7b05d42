/*
 * Runs a game in which items are placed freely on spots and the whole arrangement is judged at
 * once, when the Done button is clicked. A spot's `aAbove` and an item's `maxHitObj` and
 * `finalObject` record who lies where; dragging, the Done check and the demonstration all read and
 * update them, so they have to change together. A drop only checks that the spot is free, not that
 * it is the right one. The Done check leads to a retry, to the end of the game, or to a
 * demonstration that moves the items one glide at a time.
 */
#include "src/data/games/GameDragSequencing.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/core/Error.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/display/Speaker.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/TweenEx.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;

namespace {

/// The spot an item lies on, when it holds that spot.
bool holds(const rt::Ptr<rt::DisplayObject>& spot, const GameDrag::Item& item) {
    return spot && spot->get("aAbove").as<DraggableClip>() == item;
}

void free(const rt::Ptr<rt::DisplayObject>& spot) {
    if (spot) spot->set("aAbove", rt::Value::null);
}

/// `clip` into `parent` at `index`, where it is seen now.
void reparent(const rt::Ptr<rt::Clip>& clip, const rt::Ptr<rt::Container>& parent, int index) {
    // Without a parent to go to, the clip stays where it is. The stage point is measured before
    // the move, because the clip's x and y mean something else in another parent.
    if (!parent) return;
    const rt::Point at = clip->localToGlobal({0, 0});
    if (clip->parent() == parent) {
        // The clip already counts among the children here, so the last valid index is one lower
        // than when it is added. With 4 children, index 4 becomes 3 here, while `addChildAt` below
        // may take 4 to append.
        parent->setChildIndex(clip, std::clamp(index, 0, parent->numChildren() - 1));
        return;
    }
    parent->addChildAt(clip, std::clamp(index, 0, parent->numChildren()));
    const rt::Point local = parent->globalToLocal(at);
    clip->setX(local.x);
    clip->setY(local.y);
}

}  // namespace

// Makes the members reachable by name. Only `chanceNo` gets a setter; the button, the tick and the
// panel are given a getter alone.
void GameDragSequencing::describe(rt::ClassBuilder<GameDragSequencing>& b) {
    using G = GameDragSequencing;
    b.property("chanceNo", [](G& g) { return rt::Value(g.chanceNo); }, [](G& g, const rt::Value& v) { g.chanceNo = v.toInt(); })
        .property("done_btn", [](G& g) { return rt::Value(g._done); })
        .property("tick_mc", [](G& g) { return rt::Value(g._tick); })
        .property("answerMessage", [](G& g) { return rt::Value(g._answerMessage); })
        .method("checkResult", [](G& g, const rt::Args&) { return g.checkResult(), rt::Value(); })
        .method("showCorrectAnswer", [](G& g, const rt::Args&) { return g.showCorrectAnswer(), rt::Value(); })
        .method("showCorrectAnswerComplete", [](G& g, const rt::Args&) { return g.showCorrectAnswerComplete(), rt::Value(); });
}

// ---- set-up

void GameDragSequencing::init() {
    _done = getChildByName("done_btn");
    _tick = getChildByName("tick_mc");
    _answerMessage = std::dynamic_pointer_cast<AnswerMessage>(getChildByName("answer_message"));
    // The button and the panel are used later without a null check, so a game lacking either stops
    // here. The tick is optional and tested at each use.
    if (!_done) throw rt::Error(name() + ": the game needs its Done button \"done_btn\"");
    if (!_answerMessage) throw rt::Error(name() + ": the game needs its feedback panel \"answer_message\"");
    // Every spot is judged, taken or not: a drop on a taken spot sends the item home.
    rightSpotDisable = false;
    GameDrag::init();
    // One arrangement is judged; no later question is ever set up, so the game would stall.
    limitQuestions(1, "arrangement to judge");
    setBoolAlpha = true;
    _onDone = utils::memberCallback(*this, &GameDragSequencing::checkResult);
    // A button with a `clickFunc` gets the check through it, any other through a click listener,
    // never both, so one click is not handled twice. `gc` takes the same fork to detach it.
    if (auto button = std::dynamic_pointer_cast<rt::Object>(_done); button->has("clickFunc")) button->set("clickFunc", rt::Value(_onDone));
    else _done->addEventListener(rt::MouseEvent::CLICK, _onDone);
    if (_tick) _tick->setVisible(false);
}

void GameDragSequencing::start() {
    setEveryBoutNumber(1);
    // This flag is static, so the value written at the start applies to all draggable clips, not
    // just to this game's.
    DraggableClip::isBoolAlpha = setBoolAlpha;
    for (const auto& item : items()) item->isNowInCorrectPosition(false);
    GameDrag::start();
}

// The accepted spots come from `topicOptions`, keyed by the item's name; `mySpot` may be one spot
// or a list, and a single one is wrapped into a list. An item without an entry gets an empty list,
// which the Done check never counts as wrong.
void GameDragSequencing::setDrag(const Item& item, int index) {
    rt::Value spots;
    if (topicOptions.isDict()) {
        const rt::Value& entry = topicOptions.asDict().get(item->name());
        if (entry.isDict()) spots = entry.asDict().get("mySpot");
    }
    if (spots.as<rt::DisplayObject>()) spots = rt::Value::list({spots});
    item->setFinalObjectArray(spots.isList() ? spots : rt::Value::list());
    GameDrag::setDrag(item, index);
}

void GameDragSequencing::initDropBox(const rt::Value& items, bool pointerOver, bool rollOver) {
    // The whole item is the drag target; a speaker inside it keeps its press (and its sound).
    if (items.isList())
        for (const auto& entry : items.asList())
            if (auto clip = entry.as<rt::Container>())
                for (const auto& child : clip->children())
                    if (!std::dynamic_pointer_cast<display::Speaker>(child)) child->setMouseEnabled(false);
    GameDrag::initDropBox(items, pointerOver, rollOver);
}

void GameDragSequencing::readerGame() {
    GameDrag::readerGame();
    if (isRander()) return;
    // The game is over: its items are let go a frame later, and input comes back.
    _onEnded = utils::memberCallback(*this, &GameDragSequencing::forgetItems);
    // The callback is kept in a member because `gc` uses it as the key to cancel this call if the
    // game is torn down first.
    utils::Tween::delayedCall(1, _onEnded, {}, true);
}

void GameDragSequencing::forgetItems() {
    for (const auto& item : items()) {
        item->setIsLocked(true);
        item->removeThisDragListener();
    }
    // Emptied only after the loop, since `items()` reads its wrappers from this list. The list is
    // shared, so other holders see it empty too.
    if (dropBoxArray.isList()) dropBoxArray.asList().clear();
    Func::removeShade();
    setMouseEnabled(true);
    setMouseChildren(true);
}

// ---- dragging

void GameDragSequencing::onDragPress(const Item& item) {
    utils::Debug::traceX("On drag press...");
    Func::addShade();
    holdItem(item);
    const auto& clip = item->mainMc();
    const auto parent = clip->parent();
    item->set("beforeParent", rt::Value(parent));
    // Parent and depth have to be noted before the clip is lifted, as the release puts it back by
    // them. Without a parent the index is -1, and `reparent` then does nothing on the way back.
    item->set("beforeChildIndex", parent ? parent->getChildIndex(clip.get()) : -1);
    // On top of the game's own children, not onto the top layer.
    reparent(clip, std::static_pointer_cast<rt::Container>(shared_from_this()), numChildren());
}

void GameDragSequencing::onDragRelease(const Item& item) {
    utils::Debug::traceX("On drag release...");
    const rt::Point at = item->mainMc()->localToGlobal({0, 0});
    const rt::Point origin = item->originPoint();
    // Distance is measured on the stage, and the limit itself still counts as no move. With the
    // default of 1 and an origin of (100, 100), a release at (100, 101) goes home, while one at
    // (103, 104), 5 points away, is judged.
    if (std::hypot(at.x - origin.x, at.y - origin.y) <= releaseReturnOriginPoint) {
        item->snapToTarget("origin");
        returnToOriginPoint(item);
    } else {
        tempHitArr = hitManage ? hitManage->check(*item) : rt::Value();
        Func::runFunc(Judgment0(tempHitArr, item));
    }
    reparent(item->mainMc(), item->get("beforeParent").as<rt::Container>(), item->get("beforeChildIndex").toInt());
    // Kept only from press to release: the parent holds the item's list.
    item->fields().remove("beforeParent");
    // The blocker comes off on every path here, since no verdict hook is left to do it.
    Func::removeShade();
}

rt::Value GameDragSequencing::callback(void (GameDragSequencing::*op)(const Item&), const Item& item) {
    auto call = utils::weakCallback(*this, [op](GameDragSequencing& g, const rt::Args& a) {
        if (auto target = a.empty() ? nullptr : a[0].as<DraggableClip>()) (g.*op)(target);
    });
    // The item travels in `params` and comes back as the first argument; the lambda does nothing
    // if that argument is missing or is not a draggable clip.
    return rt::Value::dict({{"func", call}, {"params", rt::Value::list({rt::Value(item)})}});
}

rt::Value GameDragSequencing::Judgment0(const rt::Value& hitResult, const Item& item) {
    return Judgment1(hitResult, item) ? callback(&GameDragSequencing::delayJudgment, item)
                                      : callback(&GameDragSequencing::returnToOriginPoint, item);
}

bool GameDragSequencing::Judgment1(const rt::Value& hitResult, const Item& item) {
    // The chosen spot is the second entry of the hit result; a shorter list or no list at all
    // means that no spot was hit.
    const auto best = hitResult.isList() && hitResult.asList().size() > 1 ? hitResult.asList()[1].as<rt::DisplayObject>() : nullptr;
    // A taken spot is no place, even when this item is the one on it.
    if (!best || !best->get("aAbove").isNil()) return false;
    // Only an accepted drop frees the old spot here. On a refusal `maxHitObj` still names it, so
    // that `returnToOriginPoint` can free it.
    if (holds(item->maxHitObj(), item)) free(item->maxHitObj());
    item->setMaxHitObj(best);
    return true;
}

// Occupies the spot that `Judgment1` stored in `maxHitObj`, so it has to run after it. Whether the
// spot is the right one is left to `checkResult`.
void GameDragSequencing::delayJudgment(const Item& item) {
    const auto spot = item->maxHitObj();
    if (!spot) return;
    spot->set("aAbove", rt::Value(item));
    item->setFinalObject(spot);
    item->snapToTarget("final");
}

void GameDragSequencing::returnToOriginPoint(const Item& item) {
    // Both links are looked at before they are cleared, and a spot is freed only if this item is
    // the one on it, so another item's place is not wiped out.
    for (const auto& spot : {item->maxHitObj(), item->finalObject()})
        if (holds(spot, item)) free(spot);
    item->setMaxHitObj(nullptr);
    item->setFinalObject(nullptr);
    item->snapToTarget("origin");
}

// ---- the Done check

void GameDragSequencing::checkResult() {
    // The state is switched off at once, so further clicks do nothing until `checkAgain` switches
    // it back on.
    if (!gameState()) return;
    setGameState(false);
    bool incomplete = false;
    bool wrong = false;
    std::size_t placed = 0;
    for (const auto& item : items()) {
        const auto spot = item->maxHitObj();
        if (!spot) incomplete = true;
        else ++placed;
        const rt::Value& accepted = item->finalObjectArray();
        if (accepted.isList() && !accepted.asList().empty() && !accepts(item, spot)) wrong = true;
    }
    // Items left over are a miss only while a spot is still open. With 5 items and 3 spots, 2
    // placed gives a miss (2 < 3), whereas 3 placed goes on to be judged, and the spare items pass
    // if they have no accepted spots.
    if (incomplete && placed < spots().size()) onResultMiss();
    else if (wrong) onResultErr();
    else onResultRight();
}

void GameDragSequencing::showDone(bool shown) {
    auto button = std::static_pointer_cast<rt::Object>(_done);
    if (button->has(shown ? "show" : "hide")) button->call(shown ? "show" : "hide");
    else _done->setVisible(shown);
}

// Undoes what the miss and retry paths set up: the button returns, the blocker goes and the check
// is armed again, with the items left as they lie.
void GameDragSequencing::checkAgain() {
    showDone(true);
    Func::removeShade();
    setGameState(true);
}

void GameDragSequencing::onResultMiss() {
    showDone(false);
    Func::addShade();
    _answerMessage->moreTodoShow(rt::Value(utils::memberCallback(*this, &GameDragSequencing::checkAgain)));
}

void GameDragSequencing::onResultErr() {
    showDone(false);
    Func::addShade();
    // Each retry uses up one chance. With `chanceNo` at 2, the first two wrong checks offer
    // another try and the third shows the answer; at 0 the first one does.
    if (chanceNo > 0) {
        --chanceNo;
        _answerMessage->tryAgainShow(rt::Value(utils::memberCallback(*this, &GameDragSequencing::checkAgain)));
        return;
    }
    _answerMessage->correctAnswerShow(rt::Value(utils::memberCallback(*this, &GameDragSequencing::showCorrectAnswer)));
}

void GameDragSequencing::onResultRight() {
    showDone(false);
    // Nothing more to arrange while the star flies.
    Func::addShade();
    if (_tick) _tick->setVisible(true);
    gameEveryEnd(true);
}

// ---- the right arrangement

void GameDragSequencing::showCorrectAnswer() {
    setMouseEnabled(false);
    setMouseChildren(false);
    std::vector<Item> pool = items();
    const auto take = [&pool](const Item& item) { std::erase(pool, item); };
    _newcomers.assign(spots().size(), nullptr);
    for (std::size_t k = 0; k < spots().size(); ++k) {
        const auto& spot = spots()[k];
        if (auto holder = spot->get("aAbove").as<DraggableClip>(); holder && accepts(holder, spot)) {
            take(holder);
            continue;
        }
        // Loops over a copy because `take` erases from `pool`. Say A and B both accept spots 0 and
        // 1, and A lies on 1: for spot 0, A is taken out but stays put, and B becomes the
        // newcomer.
        for (const auto& candidate : std::vector(pool)) {
            if (!accepts(candidate, spot)) continue;
            take(candidate);
            // One already on a spot that accepts it stays there; the search goes on.
            if (!accepts(candidate, candidate->maxHitObj())) {
                _newcomers[k] = candidate;
                break;
            }
        }
    }
    moveSpot(0);
}

// Handles one spot per call and returns as soon as a glide starts; `glideEnded` resumes at
// `_spotInHand`. If A and B lie on each other's spots, B glides home, A glides to its spot,
// freeing the other, and then B glides there: three glides.
void GameDragSequencing::moveSpot(std::size_t k) {
    _spotInHand = k;
    if (k >= spots().size()) {
        _newcomers.clear();
        showCorrectAnswerComplete();
        return;
    }
    const auto& spot = spots()[k];
    const Item newcomer = _newcomers[k];
    if (!newcomer) return moveSpot(k + 1);
    if (auto holder = spot->get("aAbove").as<DraggableClip>(); holder && holder != newcomer) {
        // The spot's wrong item goes home first; then the spot is handled again.
        free(spot);
        holder->setMaxHitObj(nullptr);
        holder->setFinalObject(nullptr);
        glide(holder, holder->originPoint());
        // `_spotInHand` is still `k`, so the next call finds this spot free and brings in the
        // newcomer.
        return;
    }
    if (holds(newcomer->maxHitObj(), newcomer)) free(newcomer->maxHitObj());
    spot->set("aAbove", rt::Value(newcomer));
    newcomer->setMaxHitObj(spot);
    newcomer->setFinalObject(spot);
    _spotInHand = k + 1;
    glide(newcomer, spot->localToGlobal({0, 0}));
}

void GameDragSequencing::glide(const Item& item, const rt::Point& stagePoint) {
    const auto& clip = item->mainMc();
    if (auto parent = clip->parent()) parent->setChildIndex(clip, parent->numChildren() - 1);
    const rt::Point from = clip->localToGlobal({0, 0});
    // The tween moves x and y in the parent's space, so the stage target is converted, while the
    // duration is taken from the two stage points.
    const rt::Point to = clip->parent() ? clip->parent()->globalToLocal(stagePoint) : stagePoint;
    _gliding = item;
    if (!_onGlided) _onGlided = utils::memberCallback(*this, &GameDragSequencing::glideEnded);
    utils::Tween::to(rt::Value(clip), utils::TweenEx::getTweenTime(from, stagePoint),
                     rt::Value::dict({{"x", to.x}, {"y", to.y}, {"onComplete", _onGlided}}));
}

void GameDragSequencing::glideEnded() {
    // The slot is emptied before `moveSpot` runs, because that call may start the next glide and
    // fill it again. `finalObject` tells the two kinds of glide apart: it is set for a newcomer
    // and null for an item sent home.
    const Item item = std::exchange(_gliding, nullptr);
    if (item) item->snapToTarget(item->finalObject() ? rt::Value("final") : rt::Value("origin"));
    moveSpot(_spotInHand);
}

void GameDragSequencing::showCorrectAnswerComplete() { gameEveryEnd(false); }

void GameDragSequencing::gc() {
    // Pending tweens are stopped first, so that neither a glide's end nor the delayed
    // `forgetItems` runs on a game already taken down.
    if (_gliding) utils::Tween::killTweensOf(rt::Value(_gliding->mainMc()));
    if (_onEnded) utils::Tween::killTweensOf(rt::Value(_onEnded));
    _gliding = nullptr;
    _newcomers.clear();
    if (_done) {
        if (auto button = std::static_pointer_cast<rt::Object>(_done); button->has("clickFunc")) button->set("clickFunc", rt::Value());
        else _done->removeEventListener(rt::MouseEvent::CLICK, _onDone);
    }
    GameDrag::gc();
}

}  // namespace lorvane::data::games
