/*
 * Carries the drag-and-drop play of a game, from set-up to judging a drop. initDrag registers the
 * spots, turns the entries of the item list into draggable items and arms them with the callbacks
 * made in onCreate. A press lifts the item into the base container; the release measures how far
 * it is from its origin, asks the hit manager for the spot, puts the clip back under its old
 * parent and runs the verdict of a judgment. Occupation is kept on both sides, as "aAbove" on the
 * spot and finalObject on the item, and the two have to change together.
 */
#include "src/data/games/GameDrag.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Stage.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::weakCallback;

namespace {

// Gives null for an empty argument list or a first argument that is no draggable item; the callers
// that need an item test for that.
GameDrag::Item itemOf(const rt::Args& a) { return a.empty() ? nullptr : a[0].as<DraggableClip>(); }

rt::Ptr<rt::DisplayObject> spotOf(const rt::Value& v) { return v.as<rt::DisplayObject>(); }

// Accepts an item or a bare clip, so lists can be read both before and after initDropBox has
// replaced their clips by items.
rt::Ptr<rt::Clip> clipOf(const rt::Value& v) {
    if (auto item = v.as<DraggableClip>()) return item->mainMc();
    return v.as<rt::Clip>();
}

}  // namespace

void GameDrag::describe(rt::ClassBuilder<GameDrag>& b) {
    using G = GameDrag;
    const auto field = [&b](const char* name, rt::Value G::*member) {
        b.property(name, [member](G& g) { return g.*member; }, [member](G& g, const rt::Value& v) { g.*member = v; });
    };
    field("spotBoxArray", &G::spotBoxArray);
    field("dropBoxArray", &G::dropBoxArray);
    field("tempHitArr", &G::tempHitArr);
    field("topicOptions", &G::topicOptions);
    field("hitManageVars", &G::hitManageVars);
    // Wraps an operation for scripts so that a call without a proper item does nothing and the
    // operation itself can count on a non-null one.
    const auto itemArg = [](void (G::*op)(const Item&)) {
        return [op](G& g, const rt::Args& a) {
            if (auto item = itemOf(a)) (g.*op)(item);
            return rt::Value();
        };
    };
    // teacherEvent and toTop are static: setting them through one game changes them for all games
    // of this class.
    b.property("teacherEvent", [](G&) { return teacherEvent; }, [](G&, const rt::Value& v) { teacherEvent = v.toBool(); })
        .property("toTop", [](G&) { return toTop; }, [](G&, const rt::Value& v) { toTop = v.toBool(); })
        .property("setBoolAlpha", [](G& g) { return g.setBoolAlpha; }, [](G& g, const rt::Value& v) { g.setBoolAlpha = v.toBool(); })
        .property("setBoolFilters", [](G& g) { return g.setBoolFilters; },
                  [](G& g, const rt::Value& v) { g.setBoolFilters = v.toBool(); })
        .property("hitManage", [](G& g) { return rt::Value(g.hitManage); })
        .property("currentRA", [](G& g) { return rt::Value(g.currentRA); },
                  [](G& g, const rt::Value& v) { g.currentRA = clipOf(v) ? clipOf(v) : spotOf(v); })
        .property("overColor", [](G& g) { return rt::Value(g.overColor()); },
                  [](G& g, const rt::Value& v) { g.setOverColor(static_cast<std::uint32_t>(v.toNumber())); })
        .property("rightSpotDisable", [](G& g) { return g.rightSpotDisable; },
                  [](G& g, const rt::Value& v) { g.rightSpotDisable = v.toBool(); })
        .property("releaseReturnOriginPoint", [](G& g) { return g.releaseReturnOriginPoint; },
                  [](G& g, const rt::Value& v) { g.releaseReturnOriginPoint = v.toInt(); })
        .property("moveObj", [](G& g) { return rt::Value(g.moveObj); }, [](G& g, const rt::Value& v) { g.moveObj = spotOf(v); })
        .property("toObj", [](G& g) { return rt::Value(g.toObj); }, [](G& g, const rt::Value& v) { g.toObj = spotOf(v); })
        .property("mcHand", [](G& g) { return rt::Value(g.mcHand); })
        // "Judgment1", "Judgment2", or a function of (hit result, item) that returns the verdict.
        .property("theResult", [](G&) { return rt::Value(); },
                  [](G& g, const rt::Value& v) {
                      // "Judgment2" and a function are stored; anything else, "Judgment1"
                      // included, clears theResult, and onDragRelease then falls back to
                      // Judgment1. A function has to return a verdict in the form that verdict
                      // builds, since it is run in the same way.
                      if (v.isString() && v.asString() == "Judgment2") {
                          g.theResult = [](G& game, const rt::Value& hit, const Item& item) { return game.Judgment2(hit, item); };
                      } else if (v.isCallback()) {
                          g.theResult = [fn = v.asCallback()](G&, const rt::Value& hit, const Item& item) {
                              return fn({hit, rt::Value(item)});
                          };
                      } else {
                          g.theResult = nullptr;
                      }
                  })
        .method("initDrag",
                [](G& g, const rt::Args& a) {
                    // A missing or nil list falls back to the game's own array, so a script can
                    // call initDrag without arguments or replace just one list.
                    const auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Value(); };
                    g.initDrag(arg(0).isNil() ? g.spotBoxArray : arg(0), arg(1).isNil() ? g.dropBoxArray : arg(1),
                               arg(2).toBool(), arg(3).toBool());
                    return rt::Value();
                })
        .method("loadDrags", [](G& g, const rt::Args& a) { return g.loadDrags(a.empty() ? g.dropBoxArray : a[0]), rt::Value(); })
        .method("startDragActivity", [](G& g, const rt::Args&) { return g.startDragActivity(), rt::Value(); })
        .method("setAllDragsLockStatus",
                [](G& g, const rt::Args& a) { return g.setAllDragsLockStatus(!a.empty() && a[0].toBool()), rt::Value(); })
        .method("resetTeacherEvent", [](G& g, const rt::Args&) { return g.resetTeacherEvent(), rt::Value(); })
        .method("onDragPress", itemArg(&G::onDragPress))
        .method("onDragRelease", itemArg(&G::onDragRelease))
        .method("onDragMove", [](G& g, const rt::Args& a) { return g.onDragMove(itemOf(a)), rt::Value(); })
        .method("returnToOriginPoint", itemArg(&G::returnToOriginPoint))
        .method("dispatchMoveEvent", itemArg(&G::dispatchMoveEvent))
        .method("moveHitStyle_out", [](G& g, const rt::Args& a) { return g.moveHitStyle_out(spotOf(a.at(0))), rt::Value(); })
        .method("moveHitStyle_over", [](G& g, const rt::Args& a) { return g.moveHitStyle_over(spotOf(a.at(0))), rt::Value(); })
        .method("addChild", [](G& g, const rt::Args& a) { return rt::Value(g.addItem(a.at(0))); })
        .method("Judgment1", [](G& g, const rt::Args& a) { return g.Judgment1(a.at(0), itemOf({a.at(1)})); })
        .method("Judgment2", [](G& g, const rt::Args& a) { return g.Judgment2(a.at(0), itemOf({a.at(1)})); })
        .method("allDragsFinished",
                [](G& g, const rt::Args& a) { return rt::Value(g.allDragsFinished(a.empty() ? g.dropBoxArray : a[0])); })
        .method("stopEndAnimation", [](G&, const rt::Args& a) { return stopEndAnimation(clipOf(a.at(0))), rt::Value(); })
        .method("getEventByObject", [](G&, const rt::Args& a) {
            auto from = spotOf(a.at(0));
            // The target may be an item, in which case its clip is used, or another display
            // object. If either end is missing the result is nil, not an event.
            auto to = clipOf(a.at(1)) ? clipOf(a.at(1)) : spotOf(a.at(1));
            if (!from || !to) return rt::Value();
            return rt::Value(getEventByObject(*from, *to, a.at(2).toString()));
        });
}

void GameDrag::onCreate() {
    GameRoot::onCreate();
    setOverColor(_overColor);
    mcHand = getHand(Global::HAND_START_LEFT);
    // The callbacks are made once and kept, because removing a listener takes the same callback
    // that was added; onDragPress and gc depend on that. They hold the game weakly, so a clip that
    // outlives it does not keep it alive.
    _onPress = weakCallback(*this, [](GameDrag& g, const rt::Args& a) {
        if (auto item = itemOf(a)) g.onDragPress(item);
    });
    _onRelease = weakCallback(*this, [](GameDrag& g, const rt::Args& a) {
        if (auto item = itemOf(a)) g.onDragRelease(item);
    });
    _onMove = weakCallback(*this, [](GameDrag& g, const rt::Args& a) { g.onDragMove(itemOf(a)); });
    _onSpotClick = weakCallback(*this, [](GameDrag& g, const rt::Args& a) {
        g.onSpotBoxClick(a.empty() ? nullptr : a[0].as<rt::Event>());
    });
    _onItemOver = weakCallback(*this, [](GameDrag& g, const rt::Args& a) {
        g.onDropBoxMove(a.empty() ? nullptr : a[0].as<rt::Event>());
    });
}

// The filter takes the colour when it is made, so a new colour needs a new filter; writing
// _overColor alone would leave the highlight as it was.
void GameDrag::setOverColor(std::uint32_t color) {
    _overColor = color;
    overFilters = {rt::make<rt::GlowFilter>(color, 0.85, 5, 5)};
}

// Counts draggable items only. Before initDropBox has run, a list of plain clips gives an empty
// result.
std::vector<GameDrag::Item> GameDrag::items() const {
    std::vector<Item> found;
    if (!dropBoxArray.isList()) return found;
    for (const auto& entry : dropBoxArray.asList())
        if (auto item = entry.as<DraggableClip>()) found.push_back(item);
    return found;
}

void GameDrag::init() {
    GameRoot::init();
    // Both switches are set here, so a value assigned before init is lost; a game that wants
    // others has to set them afterwards.
    setBoolAlpha = false;
    setBoolFilters = true;
    // Made before initDrag, which hands it the spots and items. Otherwise initDropBox would make a
    // manager of its own without hitManageVars.
    hitManage = rt::make<HitManage>(rt::Value(), rt::Value(), hitManageVars);
    // These are static in DraggableClip, so they hold for the items of other games as well.
    DraggableClip::isBoolAlpha = setBoolAlpha;
    DraggableClip::isBoolFilters = setBoolFilters;
    initDrag();
    // This has to follow initDrag, since items() finds nothing until the clips have become items.
    for (const auto& item : items()) item->isNowInCorrectPosition(false);
}

// The order matters: initDropBox puts draggable items into the list, and loadDrags passes over
// whatever is not one. loadDrags leaves them locked, so an item cannot be dragged until its lock
// is taken off, for example by setAllDragsLockStatus(false).
void GameDrag::initDrag(const rt::Value& spots, const rt::Value& items, bool spotClicks, bool itemOver) {
    initSpotBox(spots, spotClicks);
    initDropBox(items, itemOver);
    loadDrags(items);
    startDragActivity();
}

void GameDrag::initSpotBox(const rt::Value& spots, bool clicks) {
    _spots.clear();
    if (spots.isList())
        for (const auto& entry : spots.asList())
            if (auto spot = spotOf(entry)) _spots.push_back(spot);
    for (const auto& spot : _spots) {
        if (clicks) {
            if (auto box = std::dynamic_pointer_cast<rt::Container>(spot)) box->setButtonMode(true);
            spot->addEventListener(rt::MouseEvent::CLICK, _onSpotClick);
        }
        // Remembers the look of the spot for moveHitStyle_out. Call this while no spot is
        // highlighted, or the highlight is saved as the normal look.
        _spotFilters[spot.get()] = spot->filters();
        // A spot without a holder is free; this also forgets what a former round placed there.
        spot->set("aAbove", rt::Value::null);
    }
    if (hitManage) hitManage->setSpots(_spots);
}

void GameDrag::initDropBox(const rt::Value& items, bool pointerOver, bool rollOver) {
    if (!items.isList()) return;
    for (const auto& entry : items.asList()) {
        auto clip = clipOf(entry);
        if (!clip) continue;
        clip->setButtonMode(true);
        clip->setUseHandCursor(true);
        if (pointerOver) clip->addEventListener(rt::MouseEvent::MOUSE_OVER, _onItemOver);
        if (rollOver) clip->addEventListener(rt::MouseEvent::ROLL_OVER, _onItemOver);
    }
    // A script may call initDrag before init has made a manager.
    if (!hitManage) hitManage = rt::make<HitManage>();
    hitManage->setDropArray(items);
    // The list is rewritten in place, after the manager has read it, so that the game's own array
    // afterwards holds the manager's items instead of the clips it was given. items(), loadDrags
    // and allDragsFinished rely on that.
    rt::List& list = items.asList();
    list.clear();
    for (const auto& item : hitManage->drops()) list.emplace_back(item);
}

void GameDrag::onDropBoxMove(const rt::Ptr<rt::Event>& event) {
    auto target = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->currentTarget()) : nullptr;
    if (!target) return;
    // The clip's name serves as the sound's id. The current target is the clip that carries the
    // listener, not a child under the pointer.
    if (auto audio = Global::audio()) audio->playEffect(target->name());
}

void GameDrag::loadDrags(const rt::Value& items) {
    if (!items.isList()) return;
    int index = 0;
    // The index rises with the items, not with the list positions: an entry that is no item leaves
    // no gap.
    for (const auto& entry : items.asList())
        if (auto item = entry.as<DraggableClip>()) setDrag(item, index++);
}

void GameDrag::setDrag(const Item& item, int index) {
    (void)index;
    const auto& clip = item->mainMc();
    // The origin is the clip's place on the stage at this moment, so clips have to be in their
    // starting positions before loadDrags is called.
    item->setOriginPoint(clip->localToGlobal({0, 0}));
    item->useSameSnap = true;
    item->autoSnap = false;
    item->useOffset = true;
    item->setIsLocked(true);
    const rt::Rectangle real = Func::getRealBounds(*clip);
    // The limits apply to the clip's origin, not to its drawn edge. On a stage 100 wide, a clip
    // drawn from -20 with a width of 40 gets x = 20 and width 60: its origin moves from 20 to 80,
    // and its drawing from 0 to 100.
    item->setDragBounds(rt::Rectangle{-real.x, -real.y, std::ceil(Global::STAGE_SIZE.x - real.width),
                                      std::ceil(Global::STAGE_SIZE.y - real.height)});
    item->initiateDragAndDrop(rt::Value(_onPress), rt::Value(_onRelease), rt::Value(_onMove));
}

// The lock and the hand cursor change together, so that a locked item does not look as if it could
// be picked up.
void GameDrag::setAllDragsLockStatus(bool locked) {
    for (const auto& item : items()) {
        item->setIsLocked(locked);
        item->mainMc()->setButtonMode(!locked);
        item->mainMc()->setUseHandCursor(!locked);
    }
}

void GameDrag::onDragPress(const Item& item) {
    utils::Debug::traceX("On drag press...");
    teacherEvent = false;
    // A one-time signal for addItem below, which lifts the clip to the base container and clears
    // the flag again.
    toTop = true;
    Func::addShade();
    _held = item;
    const auto& clip = item->mainMc();
    const auto parent = clip->parent();
    // Parent and index are noted before addItem moves the clip; afterwards its parent would be the
    // base container and putBack could not find the way home.
    item->set("beforeParent", rt::Value(parent));
    item->set("beforeChildIndex", parent ? parent->getChildIndex(clip.get()) : -1);
    addItem(rt::Value(item));
    // From the first press on, the pointer passing over this item no longer plays its name through
    // this listener.
    clip->removeEventListener(rt::MouseEvent::MOUSE_OVER, _onItemOver);
}

void GameDrag::moveHitStyle_out(const rt::Ptr<rt::DisplayObject>& object) {
    if (!object) return;
    // An object that was not registered as a spot has no saved look and ends up without filters.
    const auto kept = _spotFilters.find(object.get());
    object->setFilters(kept == _spotFilters.end() ? rt::FilterList{} : kept->second);
}

void GameDrag::moveHitStyle_over(const rt::Ptr<rt::DisplayObject>& clip) {
    if (clip) clip->setFilters(overFilters);
}

// Adds an item's clip or another display object, and gives null for anything else. The lift to the
// base container happens only for an item, with toTop set and a base container present; other
// cases go to the game itself.
rt::Ptr<rt::DisplayObject> GameDrag::addItem(const rt::Value& object) {
    if (auto item = object.as<DraggableClip>()) {
        const auto& clip = item->mainMc();
        if (toTop && Global::baseContainer()) {
            toTop = false;
            // Lifted as it is seen: the clip keeps its place on the stage.
            const rt::Point at = clip->localToGlobal({0, 0});
            Global::baseContainer()->addChild(clip);
            // The same stage point is expressed in the new parent's coordinates: in an unscaled
            // container at (50, 0), a clip seen at (300, 200) gets (250, 200). Keeping the old x
            // and y would make it jump.
            const rt::Point local = Global::baseContainer()->globalToLocal(at);
            clip->setX(local.x);
            clip->setY(local.y);
            return clip;
        }
        // Cleared on this path too, so that a lift that could not take place does not catch the
        // next item added.
        toTop = false;
        return addChild(clip);
    }
    auto display = object.as<rt::DisplayObject>();
    return display ? addChild(display) : nullptr;
}

void GameDrag::putBack(const Item& item) {
    const auto& clip = item->mainMc();
    auto parent = item->get("beforeParent").as<rt::Container>();
    // Kept only from press to release: the parent (the game, mostly) holds the item's list.
    item->fields().remove("beforeParent");
    // Without a noted parent, or with the clip already there, nothing moves, so a second call
    // after one press is harmless.
    if (!parent || clip->parent() == parent) return;
    const rt::Point at = clip->localToGlobal({0, 0});
    // Children may have left during the drag. A noted index of 5 with three children remaining
    // becomes 3, the end of the list.
    const int index = std::clamp(item->get("beforeChildIndex").toInt(), 0, parent->numChildren());
    parent->addChildAt(clip, index);
    const rt::Point local = parent->globalToLocal(at);
    clip->setX(local.x);
    clip->setY(local.y);
}

void GameDrag::onDragRelease(const Item& item) {
    utils::Debug::traceX("On drag release...");
    const rt::Point at = item->mainMc()->localToGlobal({0, 0});
    const rt::Point origin = releaseStart(item);
    // A drop this close to the origin counts as not moved and is not judged. With a limit of 10,
    // an offset of (6, 8) is exactly 10 and goes back; (6, 9) is about 10.8 and is judged.
    if (std::hypot(at.x - origin.x, at.y - origin.y) <= releaseReturnOriginPoint) {
        // The clip returns to its old parent before it snaps, so the snap works in the parent
        // where it will stay.
        putBack(item);
        item->snapToTarget("origin");
        returnToOriginPoint(item);
        return;
    }
    teacherEvent = true;
    // The check looks at the spots the manager was last given, so these have to be brought up to
    // date first.
    refreshOpenSpots();
    tempHitArr = hitManage ? hitManage->check(*item) : rt::Value();
    // The check has used the clip where it was dropped; the verdict's hook then finds it under its
    // own parent again, at the same place on the stage.
    putBack(item);
    Func::runFunc(theResult ? theResult(*this, tempHitArr, item) : Judgment1(tempHitArr, item));
}

// The distance is taken from the item's first place, not from where it was picked up, so an item
// pulled off a spot and dropped near its origin also goes home unjudged.
rt::Point GameDrag::releaseStart(const Item& item) const { return item->originPoint(); }

// With rightSpotDisable, a spot that holds an item is withheld from the manager and cannot be hit
// until it is freed; otherwise the full list is passed. It has to be called after a change to
// "aAbove" for the manager to notice.
void GameDrag::refreshOpenSpots() {
    if (!hitManage) return;
    std::vector<rt::Ptr<rt::DisplayObject>> open;
    for (const auto& spot : _spots)
        if (!rightSpotDisable || spot->get("aAbove").isNil()) open.push_back(spot);
    hitManage->setSpots(std::move(open));
}

void GameDrag::returnToOriginPoint(const Item& item) {
    // Both spots are read before the setters below clear them; in the other order nothing would be
    // freed.
    for (const auto& spot : {item->maxHitObj(), item->finalObject()}) {
        // Only the spot this item holds is freed: a judged spot may hold another item.
        if (spot && spot->get("aAbove").as<DraggableClip>() == item) spot->set("aAbove", rt::Value::null);
    }
    item->setMaxHitObj(nullptr);
    item->setFinalObject(nullptr);
    refreshOpenSpots();
    Func::removeShade();
    item->snapToTarget("origin");
    // A return to the origin ends in the same hook as a drop that hit no spot.
    onDragReleaseWrongErr(item);
}

// Compares by identity: the very spot object has to be in the item's list. No spot, or no list,
// means no.
bool GameDrag::accepts(const Item& item, const rt::Ptr<rt::DisplayObject>& spot) {
    const rt::Value& accepted = item->finalObjectArray();
    if (!spot || !accepted.isList()) return false;
    for (const auto& entry : accepted.asList())
        if (entry.as<rt::DisplayObject>() == spot) return true;
    return false;
}

// Does not call the hook but packs it with its item, in the form Func::runFunc takes. A judgment
// therefore only decides, and onDragRelease runs the outcome.
rt::Value GameDrag::verdict(void (GameDrag::*hook)(const Item&), const Item& item) {
    auto call = weakCallback(*this, [hook](GameDrag& g, const rt::Args& a) {
        if (auto target = itemOf(a)) (g.*hook)(target);
    });
    return rt::Value::dict({{"func", call}, {"params", rt::Value::list({rt::Value(item)})}});
}

// Reads the spot from the second entry of the hit result. No spot gives the "WrongErr" hook, a
// spot held by another item or not accepted gives "Err", and the rest is right. An item dropped
// again on the spot it holds passes the holder test.
rt::Value GameDrag::Judgment1(const rt::Value& hitResult, const Item& item) {
    const auto best = hitResult.isList() && hitResult.asList().size() > 1 ? spotOf(hitResult.asList()[1]) : nullptr;
    item->setMaxHitObj(best);
    if (!best) return verdict(&GameDrag::onDragReleaseWrongErr, item);
    const auto holder = best->get("aAbove").as<DraggableClip>();
    if ((holder && holder != item) || !accepts(item, best)) return verdict(&GameDrag::onDragReleaseErr, item);
    // Moved right from one spot onto another: the old spot is free again.
    if (const auto& old = item->finalObject(); old && old != best && old->get("aAbove").as<DraggableClip>() == item)
        old->set("aAbove", rt::Value::null);
    // Both directions are written together. When A moves from S1 to S2, S1 has just been freed, S2
    // now names A as its holder, and A names S2 as its final spot.
    best->set("aAbove", rt::Value(item));
    item->setFinalObject(best);
    refreshOpenSpots();
    return verdict(&GameDrag::onDragReleaseRight, item);
}

// Judges against the one item in currentRA. A spot the item does not accept gives "WrongErr", an
// accepted spot with another item gives "Err". Unlike Judgment1 it records no holder and no final
// spot, and allDragsFinished needs the latter.
rt::Value GameDrag::Judgment2(const rt::Value& hitResult, const Item& item) {
    const auto best = hitResult.isList() && hitResult.asList().size() > 1 ? spotOf(hitResult.asList()[1]) : nullptr;
    if (!accepts(item, best)) return verdict(&GameDrag::onDragReleaseWrongErr, item);
    if (item->mainMc() == currentRA) return verdict(&GameDrag::onDragReleaseRight, item);
    return verdict(&GameDrag::onDragReleaseErr, item);
}

// No list, or an empty one, counts as finished. An entry that is no item makes it false, as does
// an item marked correct that has no final spot.
bool GameDrag::allDragsFinished(const rt::Value& items) const {
    if (!items.isList()) return true;
    for (const auto& entry : items.asList()) {
        auto item = entry.as<DraggableClip>();
        if (!item || !item->isInCorrectPosition() || !item->finalObject()) return false;
    }
    return true;
}

void GameDrag::gc() {
    GameRoot::gc();
    // Has to run while dropBoxArray is still filled, since items() reads it; once it is emptied,
    // the listeners could no longer be found.
    for (const auto& item : items()) {
        const auto& clip = item->mainMc();
        clip->removeEventListener(rt::MouseEvent::MOUSE_OVER, _onItemOver);
        clip->removeEventListener(rt::MouseEvent::ROLL_OVER, _onItemOver);
        item->removeThisDragListener();
        item->setFinalObject(nullptr);
        item->setMaxHitObj(nullptr);
        // The placement fields tie items, spots and the game together: cut them.
        item->fields().remove("beforeParent");
        if (item->finalObjectArray().isList()) item->finalObjectArray().asList().clear();
        item->setFinalObjectArray(rt::Value());
    }
    for (const auto& spot : _spots) {
        spot->removeEventListener(rt::MouseEvent::CLICK, _onSpotClick);
        spot->set("aAbove", rt::Value::null);
    }
    if (dropBoxArray.isList()) dropBoxArray.asList().clear();
    if (spotBoxArray.isList()) spotBoxArray.asList().clear();
    _spots.clear();
    // The keys are bare addresses, valid only while _spots keeps the objects alive, so both are
    // emptied together. A leftover key could match a new object at the same address.
    _spotFilters.clear();
    _held.reset();
    if (hitManage) hitManage->gc();
    DraggableClip::gc();
}

// Builds an event as if the pointer stood at the origin of `from`. The local coordinates are those
// of the parent of `to`, the space in which `to` itself is placed; without a parent they equal the
// stage coordinates.
rt::Ptr<rt::MouseEvent> GameDrag::getEventByObject(const rt::DisplayObject& from, const rt::DisplayObject& to,
                                                   const std::string& type) {
    auto event = rt::make<rt::MouseEvent>(type, true);
    const rt::Point at = from.localToGlobal({0, 0});
    const rt::Point local = to.parent() ? to.parent()->globalToLocal(at) : at;
    event->localX = local.x;
    event->localY = local.y;
    event->stageX = at.x;
    event->stageY = at.y;
    return event;
}

void GameDrag::stopEndAnimation(const rt::Ptr<rt::Clip>& clip) {
    // Stops only on the last frame, so a call at an earlier frame has no effect.
    if (clip && clip->currentFrame() == clip->totalFrames()) clip->stop();
}

void GameDrag::dispatchMoveEvent(const Item& item) {
    if (!mcHand) return;
    // The hand stands in for the pointer: the item is given an event at the hand's place before
    // onDragMove runs, so the move step can read it there as in a real drag.
    item->setEvt(getEventByObject(*mcHand, *item->mainMc(), rt::MouseEvent::MOUSE_MOVE));
    onDragMove(item);
}

}  // namespace lorvane::data::games
