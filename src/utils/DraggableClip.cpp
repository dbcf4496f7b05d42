/*
 * Wraps a clip so that it can be dragged and snapped to an origin or a final target. A press on
 * the clip records the grab offset, makes the wrapper the one dragged item and hooks the stage's
 * move and leave events; each move places the clip within its bounds. The stage's release event
 * tests the drop point against the targets, snaps if asked, undoes the drag look and calls back.
 * The stage handlers are static and find their item only through the shared dragged-item pointer,
 * so one item is dragged at a time. Script code reaches the wrapper and its clip through
 * describe().
 */
#include "src/utils/DraggableClip.hpp"

#include <algorithm>

#include "runtime/display/Stage.hpp"
#include "runtime/event/Event.hpp"
#include "src/Global.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::utils {
namespace {

const rt::Callback& stageCallback(void (*fn)(const rt::Args&)) {
    // One handle per handler for the whole run, so adding and removing find the same listener.
    static std::vector<std::pair<void (*)(const rt::Args&), rt::Callback>> handles;
    for (const auto& [f, cb] : handles)
        if (f == fn) return cb;
    // The returned reference points into the vector, and adding another handler may move the
    // entries, so callers pass it on at once and do not keep it.
    handles.emplace_back(fn, rt::Callback([fn](const rt::Args& a) {
                             fn(a);
                             return rt::Value();
                         }));
    return handles.back().second;
}

rt::Ptr<rt::MouseEvent> mouseEventOf(const rt::Args& a) { return a.empty() ? nullptr : a[0].as<rt::MouseEvent>(); }

rt::Point stagePointOf(const rt::MouseEvent* e) {
    // Without a mouse event, as when a handler is called with no arguments, the current pointer
    // position stands in.
    if (!e) return rt::Stage::pointerPosition();
    return {e->stageX, e->stageY};
}

rt::Point pointOf(const rt::Value& v) {
    if (v.isDict()) return {v.asDict().get("x").toNumber(), v.asDict().get("y").toNumber()};
    if (auto o = v.as<rt::Object>()) return {o->get("x").toNumber(), o->get("y").toNumber()};
    return {};
}

rt::Value pointValue(const rt::Point& p) { return rt::Value::dict({{"x", p.x}, {"y", p.y}}); }

}  // namespace

rt::Ptr<DraggableClip> DraggableClip::make(const rt::Ptr<rt::Clip>& clip) { return rt::make<DraggableClip>(clip); }

DraggableClip::DraggableClip(rt::Ptr<rt::Clip> clip) : _mainMc(std::move(clip)) {
    releaseAlphaNumber = 1;
    if (!_mainMc) _mainMc = rt::make<rt::Clip>();
    // Kept in stage coordinates when the clip has a parent, which is how snapToTarget("origin")
    // reads it. A clip without a parent has only its own x and y.
    _origin = _mainMc->parent() ? _mainMc->localToGlobal({0, 0}) : rt::Point{_mainMc->x(), _mainMc->y()};
    // A clip that sits at exactly (-1, -1) when wrapped counts as already solved.
    _isInCorrectPosition = _isSnappedToFinal = _mainMc->x() == -1 && _mainMc->y() == -1;
    _mainMc->setMouseChildren(false);
}

void DraggableClip::onCreate() {
    Object::onCreate();
    // Done here and not in the constructor, because shared_from_this() needs an owner that does
    // not exist yet while the object is being built. The handle is stored so that removing the
    // listener names the same one that was added.
    _onPress = weakCallback(*this, [](DraggableClip& c, const rt::Args& a) { c.press(mouseEventOf(a)); });
    _registry.push_back(std::static_pointer_cast<DraggableClip>(shared_from_this()));
}

// Some properties can only be written: finalSnapPoint, onStartDrag and onStopDrag read back as an
// empty value. The loops at the end forward a fixed set of names to the wrapped clip.
void DraggableClip::describe(rt::ClassBuilder<DraggableClip>& b) {
    using D = DraggableClip;
    const auto object = [](const rt::Ptr<rt::DisplayObject>& o) { return rt::Value(o); };
    b.property("mainMc", [](D& d) { return rt::Value(d.mainMc()); })
        .property("x", &D::x, &D::setX)
        .property("y", &D::y, &D::setY)
        .property("name", [](D& d) { return d.name(); }, [](D& d, const rt::Value& v) { d._mainMc->setName(v.toString()); })
        .property("parent", [](D& d) { return rt::Value(d.parent()); })
        .property("isLocked", &D::isLocked, &D::setIsLocked)
        .property("isDraggable", &D::isDraggable, &D::setIsDraggable)
        .property("isBeingDragged", &D::isBeingDragged)
        .property("isSnappedToOrigin", &D::isSnappedToOrigin)
        .property("isSnappedToFinal", &D::isSnappedToFinal)
        .property("isInCorrectPosition", &D::isInCorrectPosition)
        .property("isSnappedTo", [object](D& d) { return object(d.isSnappedTo()); })
        .property("evt", [](D& d) { return rt::Value(d.evt()); }, [](D& d, const rt::Value& v) { d.setEvt(v.as<rt::MouseEvent>()); })
        .property("finalObjectArray", [](D& d) { return d.finalObjectArray(); },
                  [](D& d, const rt::Value& v) { d.setFinalObjectArray(v); })
        .property("maxHitObj", [object](D& d) { return object(d.maxHitObj()); },
                  [](D& d, const rt::Value& v) { d.setMaxHitObj(v.as<rt::DisplayObject>()); })
        .property("xOrigin", [](D& d) { return d._origin.x; }, [](D& d, const rt::Value& v) { d._origin.x = v.toNumber(); })
        .property("yOrigin", [](D& d) { return d._origin.y; }, [](D& d, const rt::Value& v) { d._origin.y = v.toNumber(); })
        .property("originPoint", [](D& d) { return pointValue(d._origin); }, [](D& d, const rt::Value& v) { d._origin = pointOf(v); })
        .property("originObject", [object](D& d) { return object(d.originObject()); },
                  [](D& d, const rt::Value& v) { d.setOriginObject(v.as<rt::DisplayObject>()); })
        .property("xFinal", [](D& d) { return d._final.x; }, [](D& d, const rt::Value& v) { d._final.x = v.toNumber(); })
        .property("yFinal", [](D& d) { return d._final.y; }, [](D& d, const rt::Value& v) { d._final.y = v.toNumber(); })
        .property("finalPoint", [](D& d) { return pointValue(d._final); }, [](D& d, const rt::Value& v) { d._final = pointOf(v); })
        .property("finalObject", [object](D& d) { return object(d.finalObject()); },
                  [](D& d, const rt::Value& v) { d.setFinalObject(v.as<rt::DisplayObject>()); })
        .property("xFinalSnap", [](D& d) { return d._finalSnap.x; }, [](D& d, const rt::Value& v) { d._finalSnap.x = v.toNumber(); })
        .property("yFinalSnap", [](D& d) { return d._finalSnap.y; }, [](D& d, const rt::Value& v) { d._finalSnap.y = v.toNumber(); })
        .property("finalSnapPoint", [](D&) { return rt::Value(); }, [](D& d, const rt::Value& v) { d._finalSnap = pointOf(v); })
        .property("finalSnapObject", [object](D& d) { return object(d.finalSnapObject()); },
                  [](D& d, const rt::Value& v) { d.setFinalSnapObject(v.as<rt::DisplayObject>()); })
        .property("useSameSnap", [](D& d) { return d.useSameSnap; }, [](D& d, const rt::Value& v) { d.useSameSnap = v.toBool(); })
        .property("autoSnap", [](D& d) { return d.autoSnap; }, [](D& d, const rt::Value& v) { d.autoSnap = v.toBool(); })
        .property("alwaysBringToFront", [](D& d) { return d.alwaysBringToFront; },
                  [](D& d, const rt::Value& v) { d.alwaysBringToFront = v.toBool(); })
        .property("useOffset", [](D& d) { return d.useOffset; }, [](D& d, const rt::Value& v) { d.useOffset = v.toBool(); })
        .property("isBoolY", [](D& d) { return d.isBoolY; }, [](D& d, const rt::Value& v) { d.isBoolY = v.toBool(); })
        .property("isNotAlpha", [](D& d) { return d.isNotAlpha; }, [](D& d, const rt::Value& v) { d.isNotAlpha = v.toBool(); })
        .property("isNotFilters", [](D& d) { return d.isNotFilters; }, [](D& d, const rt::Value& v) { d.isNotFilters = v.toBool(); })
        .property("onStartDrag", [](D&) { return rt::Value(); }, [](D& d, const rt::Value& v) { d.setOnStartDrag(v); })
        .property("onStopDrag", [](D&) { return rt::Value(); }, [](D& d, const rt::Value& v) { d.setOnStopDrag(v); })
        .property("dragBounds",
                  [](D& d) {
                      if (!d._bounds) return rt::Value();
                      // These are the stored numbers. For bounds taken from an object they are in
                      // the space of that object's parent, not in stage coordinates.
                      return rt::Value::dict({{"x", d._bounds->x}, {"y", d._bounds->y}, {"width", d._bounds->width},
                                              {"height", d._bounds->height}});
                  })
        .method("isNowInCorrectPosition",
                [](D& d, const rt::Args& a) { return d.isNowInCorrectPosition(a.empty() || a[0].toBool()), rt::Value(); })
        .method("snapToTarget", [](D& d, const rt::Args& a) { return d.snapToTarget(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("setDragBounds",
                [](D& d, const rt::Args& a) {
                    if (a.empty()) return rt::Value();
                    // The two forms differ in more than type: an object ties the bounds to its
                    // parent's space, while a dictionary is read in stage coordinates. Any other
                    // argument leaves the bounds as they are.
                    if (auto o = a[0].as<rt::DisplayObject>()) d.setDragBounds(*o);
                    else if (a[0].isDict())
                        d.setDragBounds(rt::Rectangle{a[0].asDict().get("x").toNumber(), a[0].asDict().get("y").toNumber(),
                                                      a[0].asDict().get("width").toNumber(),
                                                      a[0].asDict().get("height").toNumber()});
                    return rt::Value();
                })
        .method("initiateDragAndDrop",
                [](D& d, const rt::Args& a) {
                    // Missing arguments become empty values, and initiateDragAndDrop stores those
                    // too, so calling it with fewer arguments clears the earlier callbacks.
                    const auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Value(); };
                    d.initiateDragAndDrop(arg(0), arg(1), arg(2));
                    return rt::Value();
                })
        .method("removeThisDragListener", [](D& d, const rt::Args&) { return d.removeThisDragListener(), rt::Value(); })
        .method("stopAtFrame", [](D& d, const rt::Args& a) { return d._mainMc->gotoAndStop(a.at(0)), rt::Value(); })
        .method("gotoAndStop", [](D& d, const rt::Args& a) { return d._mainMc->gotoAndStop(a.at(0)), rt::Value(); })
        .method("gotoAndPlay", [](D& d, const rt::Args& a) { return d._mainMc->gotoAndPlay(a.at(0)), rt::Value(); });
    // The clip's own properties and operations, read, written and called through the wrapper.
    for (const char* name : {"width", "height", "scaleX", "scaleY", "rotation", "alpha", "visible", "buttonMode",
                             "useHandCursor", "mouseEnabled", "mouseChildren", "enabled", "cacheAsBitmap", "mask",
                             "hitArea", "filters", "transform", "soundTransform"})
        b.property(name, [name](D& d) { return d._mainMc->get(name); },
                   [name](D& d, const rt::Value& v) { d._mainMc->set(name, v); });
    for (const char* name : {"play", "stop", "nextFrame", "prevFrame", "nextScene", "prevScene", "getChildAt",
                             "getChildByName", "getChildIndex", "setChildIndex", "swapChildren", "swapChildrenAt",
                             "removeChild", "removeChildAt", "contains", "getObjectsUnderPoint", "addEventListener",
                             "removeEventListener", "hasEventListener", "dispatchEvent", "hitTestPoint", "hitTestObject",
                             "localToGlobal", "globalToLocal", "getBounds", "getRect", "startDrag", "stopDrag"})
        b.method(name, [name](D& d, const rt::Args& a) {
            // A name the clip lacks gives an empty value instead of a call to a member that is not
            // there.
            if (!d._mainMc->has(name)) return rt::Value();
            return d._mainMc->call(name, a);
        });
}

// On false, `out` is left untouched.
bool DraggableClip::namedChild(std::string_view name, rt::Value& out) const {
    // Everything the wrapper does not have itself is the clip's: its members and named children.
    if (!_mainMc->has(name)) return false;
    out = _mainMc->get(name);
    return true;
}

void DraggableClip::setDragBounds(const rt::Rectangle& bounds) {
    _bounds = bounds;
    // A bare rectangle is in stage coordinates. If the space of an earlier object stayed, clamp()
    // would convert this corner through it and shift the bounds.
    _boundsSpace.reset();
}

void DraggableClip::setDragBounds(const rt::DisplayObject& object) {
    // A snapshot: moving or resizing the object later does not change the bounds. Its parent is
    // remembered instead and asked anew at each clamp, so the bounds do follow the parent.
    _bounds = rt::Rectangle{object.x(), object.y(), object.width(), object.height()};
    _boundsSpace = object.parent();
}

void DraggableClip::initiateDragAndDrop(const rt::Value& onPress, const rt::Value& onRelease, const rt::Value& onMove) {
    _onPressCallback = onPress;
    _onReleaseCallback = onRelease;
    _onMoveCallback = onMove;
    _mainMc->setButtonMode(true);
    _mainMc->setUseHandCursor(true);
    _mainMc->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onPress);
    _listening = true;
    // Without a stage nothing is installed and the flag stays false, so press() tries again once
    // the clip can be clicked.
    if (!_releaseInstalled) installRelease(engineStage(this));
}

void DraggableClip::removeThisDragListener() {
    _mainMc->removeEventListener(rt::MouseEvent::MOUSE_DOWN, _onPress);
    _listening = false;
}

// The application module's stage comes first, then the item's own, then the one used last. The
// result is null when none of them exists.
rt::Ptr<rt::Stage> DraggableClip::engineStage(const DraggableClip* item) {
    if (const auto& root = Global::module())
        if (auto stage = root->stage()) return stage;
    if (item)
        if (auto stage = item->_mainMc->stage()) return stage;
    return _stage.lock();
}

void DraggableClip::installRelease(const rt::Ptr<rt::Stage>& stage) {
    if (!stage) return;
    // Remembered so that later removals go to the same stage the listeners were added to.
    _stage = stage;
    stage->addEventListener(rt::MouseEvent::MOUSE_UP, stageCallback(&DraggableClip::onStageRelease));
    _releaseInstalled = true;
}

// Takes off only the listeners needed while dragging. The release listener stays for the next drag
// and is removed in removeAllDragging() and gc().
void DraggableClip::removeStageListeners() {
    auto stage = _stage.lock();
    if (!stage) return;
    stage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, stageCallback(&DraggableClip::onStageMove));
    stage->removeEventListener(rt::Event::MOUSE_LEAVE, stageCallback(&DraggableClip::onStageLeave));
    _moveInstalled = false;
}

void DraggableClip::runCallback(const rt::Value& callback, bool withItem) {
    if (!callback.isCallback()) {
        Func::runFunc(callback);
        return;
    }
    // The argument tells the callback which phase it is in: the wrapper on press, on each move and
    // after the drop, but an empty value for the last move call made by release().
    if (withItem) callback.asCallback()({rt::Value(shared_from_this())});
    else callback.asCallback()({rt::Value()});
}

void DraggableClip::press(const rt::Ptr<rt::MouseEvent>& event) {
    if (_locked || !_draggable) return;
    auto self = std::static_pointer_cast<DraggableClip>(shared_from_this());
    // No second press may begin during a drag; release() puts the listener back.
    removeThisDragListener();
    clearSnapFlags();
    _isSnappedTo.reset();
    _evt = event;
    const rt::Point pointer = stagePointOf(event.get());
    // The grab point before the press callback lifts the clip onto another layer.
    const rt::Point grab = _mainMc->globalToLocal(pointer);
    // Set before the press callback, so code run by it already finds this item as the dragged one.
    _clipBeingDragged = self;
    showDragLook();
    _isBeingDragged = true;
    runCallback(_onPressCallback, true);
    if (alwaysBringToFront) bringToFront();
    // The grab point is scaled from clip units: (10, 5) at scale 2 gives (20, 10), so the clip's
    // own zero point stays 20 left of and 10 above the pointer. The scale is read after the press
    // callback and so includes a change made there. With no offset the zero point jumps to the
    // pointer.
    _offset = useOffset ? rt::Point{grab.x * _mainMc->scaleX(), grab.y * _mainMc->scaleY()} : rt::Point{0, 0};
    auto stage = engineStage(this);
    if (stage && !_releaseInstalled) installRelease(stage);
    if (stage && !_moveInstalled) {
        _stage = stage;
        stage->addEventListener(rt::MouseEvent::MOUSE_MOVE, stageCallback(&DraggableClip::onStageMove));
        stage->addEventListener(rt::Event::MOUSE_LEAVE, stageCallback(&DraggableClip::onStageLeave));
        _moveInstalled = true;
    }
    // Places the clip at once, so the bounds apply and the move callback runs even if the pointer
    // never moves.
    moveTo(pointer, event);
}

void DraggableClip::bringToFront() {
    const auto parent = _mainMc->parent();
    if (!parent) return;
    // Finds the highest registered clip under the same parent and trades places with it. With
    // registered clips at depths 2, 5 and 7, the one at 2 goes to 7, the one at 7 drops to 2 and
    // the one at 5 stays. Children that no wrapper holds are not considered, so they may still lie
    // above.
    rt::Ptr<rt::Clip> top = _mainMc;
    int topDepth = parent->getChildIndex(_mainMc.get());
    for (const auto& item : _registry) {
        if (item->_mainMc->parent() != parent) continue;
        const int depth = parent->getChildIndex(item->_mainMc.get());
        if (depth > topDepth) {
            topDepth = depth;
            top = item->_mainMc;
        }
    }
    if (top != _mainMc) parent->swapChildren(_mainMc, top);
}

void DraggableClip::showDragLook() {
    if (isBoolAlpha && !isNotAlpha) _mainMc->setAlpha(Global::DRAG_ITEM_ALPHA);
    if (isBoolFilters && !isNotFilters) {
        // Saved at the first drag only. Later drags build on this copy, so the shadows do not pile
        // up, but filters set on the clip after that are replaced by the saved ones.
        if (!_oldFilters) _oldFilters = _mainMc->filters();
        rt::FilterList look = rt::cloneFilters(*_oldFilters);
        for (auto& shadow : Global::DRAG_ITEM_FILTERS()) look.push_back(std::move(shadow));
        _mainMc->setFilters(look);
    }
}

void DraggableClip::undoDragLook() {
    // Goes to releaseAlphaNumber, which the constructor sets to 1, and not to the alpha the clip
    // had before the drag.
    if (isBoolAlpha && !isNotAlpha) _mainMc->setAlpha(releaseAlphaNumber);
    if (isBoolFilters && !isNotFilters && _oldFilters) _mainMc->setFilters(*_oldFilters);
}

rt::Point DraggableClip::clamp(rt::Point p) const {
    if (!_bounds) {
        // Without bounds the clip's zero point is kept on the stage; its edges may still reach
        // beyond.
        p.x = std::clamp(p.x, 0.0, Global::STAGE_SIZE.x);
        p.y = std::clamp(p.y, 0.0, Global::STAGE_SIZE.y);
        return p;
    }
    rt::Point corner{_bounds->x, _bounds->y};
    // Only the corner is converted. Width and height are used as they are, without the scale of
    // that space.
    if (auto space = _boundsSpace.lock()) corner = space->localToGlobal(corner);
    // std::clamp needs its lower end not above its upper one, so a negative width counts as 0.
    // With the corner at 100 and a width of 50, an x of 180 becomes 150.
    p.x = std::clamp(p.x, corner.x, corner.x + std::max(0.0, _bounds->width));
    // With isBoolY off the clip slides along a horizontal line at the top edge of the bounds.
    p.y = isBoolY ? std::clamp(p.y, corner.y, corner.y + std::max(0.0, _bounds->height)) : corner.y;
    return p;
}

void DraggableClip::placeAtStagePoint(const rt::Point& stagePoint) {
    // A clip's x and y are relative to its parent, so the stage point must be converted before it
    // is assigned.
    const rt::Point local = _mainMc->parent() ? _mainMc->parent()->globalToLocal(stagePoint) : stagePoint;
    _mainMc->setX(local.x);
    _mainMc->setY(local.y);
}

void DraggableClip::moveTo(const rt::Point& pointer, const rt::Ptr<rt::MouseEvent>& event) {
    // Placed before the callback runs, so the callback reads the new position. The offset is taken
    // off first, which means the bounds limit the clip's zero point and not the pointer.
    placeAtStagePoint(clamp({pointer.x - _offset.x, pointer.y - _offset.y}));
    _evt = event;
    runCallback(_onMoveCallback, true);
    if (event) event->updateAfterEvent();
    else if (auto stage = _stage.lock()) stage->updateAfterEvent();
}

void DraggableClip::onStageMove(const rt::Args& args) {
    // A local copy keeps the item alive through the call, since the move callback may end in gc(),
    // which clears the shared pointer.
    auto item = _clipBeingDragged;
    if (!item) return;
    auto event = mouseEventOf(args);
    item->moveTo(stagePointOf(event.get()), event);
}

void DraggableClip::onStageLeave(const rt::Args&) {
    auto item = _clipBeingDragged;
    if (!item) return;
    // A pointer that leaves the stage would send no release, so one is made up at its last known
    // position. It is dispatched on the clip, so listeners there hear it as well as the stage
    // handler that ends the drag.
    auto release = rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP, true);
    const rt::Point at = rt::Stage::pointerPosition();
    release->stageX = at.x;
    release->stageY = at.y;
    item->_mainMc->dispatchEvent(release);
}

void DraggableClip::onStageRelease(const rt::Args& args) {
    auto item = _clipBeingDragged;
    if (!item) return;
    item->release(mouseEventOf(args));
}

void DraggableClip::release(const rt::Ptr<rt::MouseEvent>& event) {
    auto self = std::static_pointer_cast<DraggableClip>(shared_from_this());
    // The press listener was taken off when the drag began. Putting it back comes before the
    // active test, so an item locked during the drag listens again as well.
    if (!_listening) {
        _mainMc->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onPress);
        _listening = true;
    }
    removeStageListeners();
    // Decided before any callback runs: if the last move callback locks the item, the release
    // callback is still called.
    const bool active = !_locked && _draggable;
    if (active) {
        const rt::Point registration = _mainMc->localToGlobal({0, 0});
        // Adding the offset back gives the point under the pointer, unless the bounds held the
        // clip: zero point (80, 40) and offset (20, 10) test (100, 50). The targets are tested at
        // this one point, not by overlap with the clip.
        const rt::Point drop{registration.x + _offset.x, registration.y + _offset.y};
        // The origin is tried first and wins where the two targets overlap, but only with autoSnap
        // on; otherwise the test falls through to the final object.
        if (_originObject && autoSnap && _originObject->hitTestPoint(drop.x, drop.y, true)) {
            snapToTarget("origin");
        } else if (_finalObject && _finalObject->hitTestPoint(drop.x, drop.y, true)) {
            if (autoSnap) snapToTarget("final");
            else isNowInCorrectPosition(true);
        }
    }
    _evt = event;
    runCallback(_onMoveCallback, false);
    _clipThatWasJustDragged = self;
    undoDragLook();
    // The drag state is cleared before the release callback, so that callback sees an item no
    // longer being dragged.
    _clipBeingDragged.reset();
    _isBeingDragged = false;
    if (active) runCallback(_onReleaseCallback, true);
}

void DraggableClip::clearSnapFlags() {
    _isSnappedToOrigin = false;
    _isSnappedToFinal = false;
    _isInCorrectPosition = false;
}

void DraggableClip::snapToTarget(const rt::Value& target) {
    // The old state goes first whatever the target is, so a value of no known kind moves nothing
    // but still leaves the item unsnapped.
    clearSnapFlags();
    _isSnappedTo.reset();
    const auto ontoObject = [this](const rt::Ptr<rt::DisplayObject>& object) {
        // Goes through stage coordinates, so the two zero points meet even when the clip and the
        // target have different parents.
        placeAtStagePoint(object->localToGlobal({0, 0}));
        _isSnappedTo = object;
    };
    // Sets the numbers directly as the clip's x and y, so final points and plain points are in its
    // parent's space, unlike the stored origin.
    const auto atPoint = [this](const rt::Point& p) {
        _mainMc->setX(p.x);
        _mainMc->setY(p.y);
    };
    if (auto object = target.as<rt::DisplayObject>()) {
        ontoObject(object);
        // An object that is neither target still gets the clip and is kept in isSnappedTo, but no
        // flag is raised.
        if (object == _originObject) {
            _isSnappedToOrigin = true;
        } else if (object == (useSameSnap ? _finalObject : _finalSnapObject)) {
            _isSnappedToFinal = _isInCorrectPosition = true;
        }
    } else if (target.isString() && target.asString() == "origin") {
        if (_originObject) ontoObject(_originObject);
        else placeAtStagePoint(_origin);
        _isSnappedToOrigin = true;
    } else if (target.isString() && target.asString() == "final") {
        // With useSameSnap the object that is hit is also the one snapped to. Without it the clip
        // can be dropped on one object and come to rest on another.
        const auto& object = useSameSnap ? _finalObject : _finalSnapObject;
        if (object) ontoObject(object);
        else atPoint(useSameSnap ? _final : _finalSnap);
        _isSnappedToFinal = _isInCorrectPosition = true;
    } else if (target.isDict() || target.as<rt::Object>()) {
        // Display objects were caught by the first branch, so only plain x and y holders get here;
        // they raise no flag and leave isSnappedTo empty.
        atPoint(pointOf(target));
    }
}

// The items stay registered and keep their callbacks. Clearing the release flag lets the next
// initiateDragAndDrop() install the stage listener again.
void DraggableClip::removeAllDragging() {
    for (const auto& item : _registry) {
        item->_mainMc->setUseHandCursor(false);
        item->removeThisDragListener();
    }
    if (auto stage = _stage.lock()) stage->removeEventListener(rt::MouseEvent::MOUSE_UP, stageCallback(&DraggableClip::onStageRelease));
    removeStageListeners();
    _releaseInstalled = false;
}

void DraggableClip::clearDragList() {
    removeAllDragging();
    // Listeners are off by now; the registry is emptied last because this loop needs it to take
    // each clip off its parent.
    for (const auto& item : _registry)
        if (auto parent = item->_mainMc->parent()) parent->removeChild(item->_mainMc);
    _registry.clear();
}

// Forgets the wrappers but leaves their clips on display, unlike clearDragList(). The dragged item
// is dropped first, so a stage event that still arrives finds nothing to move.
void DraggableClip::gc() {
    _clipBeingDragged.reset();
    for (const auto& item : _registry) item->removeThisDragListener();
    _registry.clear();
    if (auto stage = _stage.lock()) stage->removeEventListener(rt::MouseEvent::MOUSE_UP, stageCallback(&DraggableClip::onStageRelease));
    removeStageListeners();
    _releaseInstalled = false;
}

}  // namespace lorvane::utils
