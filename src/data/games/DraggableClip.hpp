#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace lorvane::data::games {

/// Makes an editor-made clip draggable by pointer. The wrapper is never on the display itself: it holds
/// the clip (`mainMc`) and passes position, size, frames, children and events through to it, so games
/// keep wrappers in their lists and treat them as the clips. By name, any member the wrapper does not
/// have itself is read from the clip; games attach their own fields to the wrapper.
///
/// The engine's rules:
/// - All items share one registry, one held item and one stage-wide release listener (installed by
///   the first `initiateDragAndDrop`, removed by the static `gc`).
/// - Press (not locked, draggable): the item is held, shows the drag look (`isBoolAlpha`: alpha
///   `DRAG_ITEM_ALPHA`; `isBoolFilters`: its own filters plus `DRAG_ITEM_FILTERS`), the press callback
///   runs, it swaps depths with the topmost item under the same parent, and follows the pointer from
///   stage-wide moves, keeping the grab offset (`useOffset`), clamped into its drag bounds.
/// - A release anywhere, also off the window, and the pointer leaving the stage end the drag: the drop
///   point (the pointer) snaps the item to its origin or final object when it lies on their shape
///   (`autoSnap`), the move callback runs once with nothing, the look is undone and the release
///   callback runs.
/// - The screen is drawn right after each move, not at the next frame.
///
///     auto item = DraggableClip::make(card);
///     item->initiateDragAndDrop(onPress, onRelease, onMove);   // each gets the item
///     item->setDragBounds(rt::Rectangle{0, 0, 700, 500});
///     item->snapToTarget(rt::Value("origin"));
///     DraggableClip::gc();                                     // the slide change
///
/// The engine reaches the stage through the module root, or else through the item's clip.
class DraggableClip : public rt::Object {
    RT_OBJECT(DraggableClip, rt::Object)

public:
    // ---- shared state
    /// The drag look's alpha part and shadow part; set by the drag templates, kept after the game.
    static inline bool isBoolAlpha = false;
    static inline bool isBoolFilters = false;
    /// The alpha a released item gets back; 1 again at every construction.
    static inline double releaseAlphaNumber = 1;
    [[nodiscard]] static const rt::Ptr<DraggableClip>& clipBeingDragged() { return _clipBeingDragged; }
    [[nodiscard]] static const rt::Ptr<DraggableClip>& clipThatWasJustDragged() { return _clipThatWasJustDragged; }
    /// Every item made since the last clean-up.
    [[nodiscard]] static const std::vector<rt::Ptr<DraggableClip>>& registry() { return _registry; }

    /// A wrapper around `clip`, registered.
    [[nodiscard]] static rt::Ptr<DraggableClip> make(const rt::Ptr<rt::Clip>& clip);
    explicit DraggableClip(rt::Ptr<rt::Clip> clip);
    static void describe(rt::ClassBuilder<DraggableClip>& b);
    void onCreate() override;

    [[nodiscard]] const rt::Ptr<rt::Clip>& mainMc() const { return _mainMc; }

    // ---- pass-through to the clip
    [[nodiscard]] double x() const { return _mainMc->x(); }
    [[nodiscard]] double y() const { return _mainMc->y(); }
    void setX(double v) { _mainMc->setX(v); }
    void setY(double v) { _mainMc->setY(v); }
    [[nodiscard]] std::string name() const { return _mainMc->name(); }
    [[nodiscard]] rt::Ptr<rt::Container> parent() const { return _mainMc->parent(); }

    // ---- state
    [[nodiscard]] bool isLocked() const { return _locked; }
    void setIsLocked(bool v) { _locked = v; }
    [[nodiscard]] bool isDraggable() const { return _draggable; }
    void setIsDraggable(bool v) { _draggable = v; }
    [[nodiscard]] bool isBeingDragged() const { return _isBeingDragged; }
    [[nodiscard]] bool isSnappedToOrigin() const { return _isSnappedToOrigin; }
    [[nodiscard]] bool isSnappedToFinal() const { return _isSnappedToFinal; }
    [[nodiscard]] bool isInCorrectPosition() const { return _isInCorrectPosition; }
    void isNowInCorrectPosition(bool flag = true) { _isInCorrectPosition = flag; }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> isSnappedTo() const { return _isSnappedTo.lock(); }
    /// The last pointer event of the item (press, move or release; demonstrations put a made-up one).
    [[nodiscard]] const rt::Ptr<rt::MouseEvent>& evt() const { return _evt; }
    void setEvt(const rt::Ptr<rt::MouseEvent>& e) { _evt = e; }

    // ---- origin and targets (origin in stage coordinates; final points in the parent's). The target
    // objects are held weakly: the display list owns them, and a spot keeps its item in `aAbove`.
    [[nodiscard]] rt::Point originPoint() const { return _origin; }
    void setOriginPoint(const rt::Point& p) { _origin = p; }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> originObject() const { return _originObject.lock(); }
    void setOriginObject(const rt::Ptr<rt::DisplayObject>& o) { _originObject = o; }
    [[nodiscard]] rt::Point finalPoint() const { return _final; }
    void setFinalPoint(const rt::Point& p) { _final = p; }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> finalObject() const { return _finalObject.lock(); }
    void setFinalObject(const rt::Ptr<rt::DisplayObject>& o) { _finalObject = o; }
    [[nodiscard]] rt::Point finalSnapPoint() const { return _finalSnap; }
    void setFinalSnapPoint(const rt::Point& p) { _finalSnap = p; }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> finalSnapObject() const { return _finalSnapObject.lock(); }
    void setFinalSnapObject(const rt::Ptr<rt::DisplayObject>& o) { _finalSnapObject = o; }
    /// The spots that accept this item (a shared list, set by the game); null when none was set.
    [[nodiscard]] const rt::Value& finalObjectArray() const { return _finalObjectArray; }
    void setFinalObjectArray(const rt::Value& list) { _finalObjectArray = list; }
    /// The spot the last drop judgement chose.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> maxHitObj() const { return _maxHitObj.lock(); }
    void setMaxHitObj(const rt::Ptr<rt::DisplayObject>& o) { _maxHitObj = o; }

    // ---- rules
    bool useSameSnap = true;
    bool autoSnap = true;
    bool alwaysBringToFront = true;
    bool useOffset = false;
    /// False (with bounds): the item keeps to the top edge of its bounds.
    bool isBoolY = true;
    /// Per item: no alpha part, no shadow part of the drag look.
    bool isNotAlpha = false;
    bool isNotFilters = false;

    /// A rectangle on the stage.
    void setDragBounds(const rt::Rectangle& bounds);
    /// The box of `object` (x, y, width, height in its parent's space).
    void setDragBounds(const rt::DisplayObject& object);
    /// A copy of the bounds, or none.
    [[nodiscard]] std::optional<rt::Rectangle> dragBounds() const { return _bounds; }

    // ---- operations
    /// Stores the callbacks (each gets the item; the move callback nothing once, on release), turns on
    /// button mode, listens for presses and installs the stage-wide release listener once.
    void initiateDragAndDrop(const rt::Value& onPress = {}, const rt::Value& onRelease = {}, const rt::Value& onMove = {});
    void setOnStartDrag(const rt::Value& callback) { _onPressCallback = callback; }
    void setOnStopDrag(const rt::Value& callback) { _onReleaseCallback = callback; }
    void removeThisDragListener();
    /// A display object, a point {x, y} in the parent's space, "origin" or "final".
    void snapToTarget(const rt::Value& target);

    /// Every item loses its hand cursor and press listener; the stage listeners go. The registry stays.
    static void removeAllDragging();
    /// `removeAllDragging`, every item's clip off its parent, the registry emptied.
    static void clearDragList();
    /// The slide change's clean-up: the held item forgotten, press listeners off, the registry emptied,
    /// the stage listeners removed. Safe when nothing is registered.
    static void gc();

protected:
    bool namedChild(std::string_view name, rt::Value& out) const override;

private:
    void press(const rt::Ptr<rt::MouseEvent>& event);
    void moveTo(const rt::Point& pointer, const rt::Ptr<rt::MouseEvent>& event);
    void release(const rt::Ptr<rt::MouseEvent>& event);
    void bringToFront();
    void showDragLook();
    void undoDragLook();
    [[nodiscard]] rt::Point clamp(rt::Point p) const;
    void placeAtStagePoint(const rt::Point& stagePoint);
    void clearSnapFlags();
    void runCallback(const rt::Value& callback, bool withItem);

    static rt::Ptr<rt::Stage> engineStage(const DraggableClip* item);
    static void installRelease(const rt::Ptr<rt::Stage>& stage);
    static void removeStageListeners();
    static void onStageRelease(const rt::Args& args);
    static void onStageMove(const rt::Args& args);
    static void onStageLeave(const rt::Args& args);

    rt::Ptr<rt::Clip> _mainMc;
    bool _locked = false;
    bool _draggable = true;
    std::optional<rt::FilterList> _oldFilters;
    rt::Value _finalObjectArray;
    rt::Ptr<rt::MouseEvent> _evt;
    std::weak_ptr<rt::DisplayObject> _maxHitObj;
    rt::Point _origin;
    std::weak_ptr<rt::DisplayObject> _originObject;
    rt::Point _final{0, 0};
    std::weak_ptr<rt::DisplayObject> _finalObject;
    rt::Point _finalSnap{-1, -1};
    std::weak_ptr<rt::DisplayObject> _finalSnapObject;
    bool _isBeingDragged = false;
    bool _isSnappedToOrigin = true;
    bool _isSnappedToFinal = false;
    bool _isInCorrectPosition = false;
    std::weak_ptr<rt::DisplayObject> _isSnappedTo;
    rt::Value _onPressCallback;
    rt::Value _onReleaseCallback;
    rt::Value _onMoveCallback;
    std::optional<rt::Rectangle> _bounds;
    /// The display object the bounds were measured in (weak); none: the stage.
    std::weak_ptr<rt::DisplayObject> _boundsSpace;
    rt::Point _offset{0, 0};
    rt::Callback _onPress;
    bool _listening = false;

    static inline rt::Ptr<DraggableClip> _clipBeingDragged;
    static inline rt::Ptr<DraggableClip> _clipThatWasJustDragged;
    static inline std::vector<rt::Ptr<DraggableClip>> _registry;
    static inline std::weak_ptr<rt::Stage> _stage;
    static inline bool _releaseInstalled = false;
    static inline bool _moveInstalled = false;
};

}  // namespace lorvane::data::games
