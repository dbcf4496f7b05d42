#pragma once
#include <functional>
#include <map>
#include <string>

#include "runtime/display/BitmapFilter.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/data/games/DraggableClip.hpp"
#include "src/data/games/HitManage.hpp"

namespace lorvane::data::games {

/// The template of every game in which the learner drags items onto target spots
/// ("com.lorvane.data.games.GameDrag"). The concrete game fills `dropBoxArray` and `spotBoxArray`
/// before `init`, gives each item in `setDrag` its `finalObjectArray` (the spots that accept it) and
/// fills in the three verdict hooks.
///
/// The flow of one drag:
/// - press: the input blocker goes on over the module (`Func::addShade`), the item's clip is lifted
///   onto the base container (above the blocker), its parent and depth kept in `beforeParent` and
///   `beforeChildIndex`; `teacherEvent` false.
/// - release within `releaseReturnOriginPoint` points of the origin: back home, `returnToOriginPoint`
///   (its spot freed, the blocker off) and `onDragReleaseWrongErr`.
/// - any other release: the drop judgement (`HitManage`) runs while the clip is still on top, the clip
///   goes back to its former parent and depth, and `theResult` (`Judgment1` by default) picks the hook:
///   `onDragReleaseRight` (a free spot that accepts the item: the spot's `aAbove` is the item, the
///   item's `finalObject` the spot), `onDragReleaseErr` (a taken spot, or one that does not accept it),
///   `onDragReleaseWrongErr` (no spot). The blocker stays on: the hooks take it off when the game is
///   ready for the next move, and decide where the item goes.
/// - With `rightSpotDisable`, a taken spot is no target; a spot comes back as a target as soon as its
///   `aAbove` is cleared, and an item placed right on another spot frees its old one.
///
///     class SortGame : public GameDrag {
///         void setDrag(const rt::Ptr<DraggableClip>& item, int index) override {
///             item->setFinalObjectArray(acceptedSpots(index));
///             GameDrag::setDrag(item, index);
///         }
///         void onDragReleaseRight(const rt::Ptr<DraggableClip>& item) override {
///             item->snapToTarget("final");
///             utils::Func::removeShade();
///         }
///     };
class GameDrag : public GameRoot {
    RT_OBJECT(GameDrag, GameRoot)

public:
    using Item = rt::Ptr<DraggableClip>;
    /// A judgement: (the hit result, the item) -> the verdict callback {func, params: [item]}.
    using Judgement = std::function<rt::Value(GameDrag&, const rt::Value& hitResult, const Item& item)>;

    /// False from an item's press until a release that moved it; the teacher panel opens only while
    /// it is true.
    static inline bool teacherEvent = true;
    /// Set at a press: the next item added to the game goes onto the top layer.
    static inline bool toTop = false;

    static void describe(rt::ClassBuilder<GameDrag>& b);
    void onCreate() override;

    // ---- fields
    /// The target spots and the items (shared lists; `init` refills the items' list in place with
    /// their wrappers).
    rt::Value spotBoxArray;
    rt::Value dropBoxArray;
    bool setBoolAlpha = false;
    bool setBoolFilters = true;
    rt::Ptr<HitManage> hitManage;
    rt::FilterList overFilters;
    rt::Ptr<rt::DisplayObject> currentRA;
    rt::Value tempHitArr;
    bool rightSpotDisable = true;
    rt::Value topicOptions;
    int releaseReturnOriginPoint = 1;
    rt::Ptr<rt::DisplayObject> moveObj;
    rt::Ptr<rt::DisplayObject> toObj;
    /// {hitNum, hitMode} for the judgement.
    rt::Value hitManageVars = rt::Value::dict();
    /// Empty: `Judgment1`. By name: "Judgment1", "Judgment2" or a function (hit result, item).
    Judgement theResult;
    rt::Ptr<rt::Clip> mcHand;

    [[nodiscard]] std::uint32_t overColor() const { return _overColor; }
    /// Also recolours `overFilters`.
    void setOverColor(std::uint32_t color);
    /// The item pressed last.
    [[nodiscard]] const Item& heldItem() const { return _held; }

    // ---- operations
    void init() override;
    void start() override { GameRoot::start(); }
    void readerGame() override { GameRoot::readerGame(); }
    virtual void initDrag(const rt::Value& spots, const rt::Value& items, bool spotClicks = false, bool itemOver = false);
    void initDrag() { initDrag(spotBoxArray, dropBoxArray); }
    virtual void initSpotBox(const rt::Value& spots, bool clicks = false);
    virtual void onSpotBoxClick(const rt::Ptr<rt::Event>& event) { (void)event; }
    virtual void initDropBox(const rt::Value& items, bool pointerOver = false, bool rollOver = false);
    /// Plays the effect named as the item under the pointer.
    virtual void onDropBoxMove(const rt::Ptr<rt::Event>& event);
    virtual void loadDrags(const rt::Value& items);
    /// The item's drag rules: origin on the stage, snapping, offset, locked, bounds that keep the
    /// whole item on the stage, the three callbacks.
    virtual void setDrag(const Item& item, int index);
    virtual void startDragActivity() { setAllDragsLockStatus(false); }
    virtual void setAllDragsLockStatus(bool locked);
    void resetTeacherEvent() { teacherEvent = true; }
    virtual void onDragPress(const Item& item);
    /// Every move of a held item, once with nothing on release, and each demonstration step.
    virtual void onDragMove(const Item& item) { (void)item; }
    void moveHitStyle_out(const rt::Ptr<rt::DisplayObject>& object);
    void moveHitStyle_over(const rt::Ptr<rt::DisplayObject>& clip);
    /// A wrapper's clip to the top layer (after a press) or the game; anything else to the game.
    rt::Ptr<rt::DisplayObject> addItem(const rt::Value& object);
    virtual void onDragRelease(const Item& item);
    virtual void returnToOriginPoint(const Item& item);
    rt::Value Judgment1(const rt::Value& hitResult, const Item& item);
    rt::Value Judgment2(const rt::Value& hitResult, const Item& item);
    virtual void onDragReleaseRight(const Item& item) { (void)item; }
    virtual void onDragReleaseErr(const Item& item) { (void)item; }
    virtual void onDragReleaseWrongErr(const Item& item) { (void)item; }
    /// Every item placed in correct position on a final object (true for no items).
    [[nodiscard]] bool allDragsFinished(const rt::Value& items) const;
    [[nodiscard]] bool allDragsFinished() const { return allDragsFinished(dropBoxArray); }
    void gc() override;
    /// A made-up bubbling pointer event at the registration point of `from`, its local point in the
    /// space of the parent of `to`.
    [[nodiscard]] static rt::Ptr<rt::MouseEvent> getEventByObject(const rt::DisplayObject& from, const rt::DisplayObject& to,
                                                                 const std::string& type);
    static void stopEndAnimation(const rt::Ptr<rt::Clip>& clip);
    /// A demonstration step: the item's `evt` becomes a move at the hand, then `onDragMove`.
    void dispatchMoveEvent(const Item& item);

    /// The wrappers of `dropBoxArray`.
    [[nodiscard]] std::vector<Item> items() const;

protected:
    /// Whether `spot` is in the item's `finalObjectArray`.
    [[nodiscard]] static bool accepts(const Item& item, const rt::Ptr<rt::DisplayObject>& spot);
    /// The spots handed to `initSpotBox`, in order.
    [[nodiscard]] const std::vector<rt::Ptr<rt::DisplayObject>>& spots() const { return _spots; }
    void holdItem(const Item& item) { _held = item; }
    /// The stage point a release is measured from to tell a tap from a move: the item's origin.
    [[nodiscard]] virtual rt::Point releaseStart(const Item& item) const;

private:
    /// Hands the judgement the spots that are targets now: with `rightSpotDisable` the free ones.
    void refreshOpenSpots();
    void putBack(const Item& item);
    rt::Value verdict(void (GameDrag::*hook)(const Item&), const Item& item);

    std::uint32_t _overColor = 0xFFCC00;
    Item _held;
    /// The spots handed to `initSpotBox`, in order.
    std::vector<rt::Ptr<rt::DisplayObject>> _spots;
    std::map<const rt::DisplayObject*, rt::FilterList> _spotFilters;
    rt::Callback _onPress, _onRelease, _onMove, _onSpotClick, _onItemOver;
};

}  // namespace lorvane::data::games
