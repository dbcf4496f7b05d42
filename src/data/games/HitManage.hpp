#pragma once
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "src/data/games/DraggableClip.hpp"

namespace lorvane::data::games {

/// The drop judgement of a drag game: for one dropped item, which spots it covers, the one it covers
/// most, and the covered one under the drop point (the item's last pointer event, else the pointer over
/// the module root). "pixelHit" counts the pixels the painted shapes share (`HitTest`; a spot counts
/// with more than `hitNum`, each spot examined gets the field `hitRatio`; on a tie the earlier spot
/// stays best); "mouseHit" takes the first spot whose box holds the drop point. A spot that is the
/// item's own clip is never examined.
///
///     HitManage judge(items, spots, rt::Value::dict({{"hitNum", 50}}));
///     const rt::List& r = judge.check(*item).asList();   // [hit spots, best spot, pointer spot]
///
/// `check` refills and returns the same result list each time: read it before the next check.
class HitManage : public rt::Object {
    RT_OBJECT(HitManage, rt::Object)

public:
    static constexpr const char* PIXEL_HIT = "pixelHit";
    static constexpr const char* MOUSE_HIT = "mouseHit";

    /// Lists of clips and settings as for the setters; none leaves each as it is.
    explicit HitManage(const rt::Value& drops = {}, const rt::Value& spots = {}, const rt::Value& vars = {});
    static void describe(rt::ClassBuilder<HitManage>& b);

    /// Settings {hitNum, hitMode}; absent entries leave the values as they are.
    void setVars(const rt::Value& vars);
    [[nodiscard]] const std::string& hitMode() const { return _hitMode; }
    [[nodiscard]] int hitNum() const { return _hitNum; }

    /// Takes the clips in order and wraps each in a new `DraggableClip`.
    void setDropArray(const rt::Value& clips);
    /// The wrapped items, in a new list.
    [[nodiscard]] rt::Value dropArray() const;
    /// The items themselves.
    [[nodiscard]] const std::vector<rt::Ptr<DraggableClip>>& drops() const { return _drops; }
    /// Takes the spots in order; none leaves the list unchanged.
    void setSpotArray(const rt::Value& spots);
    void setSpots(std::vector<rt::Ptr<rt::DisplayObject>> spots) { _spots = std::move(spots); }
    /// The spots, in a new list.
    [[nodiscard]] rt::Value spotArray() const;
    [[nodiscard]] const std::vector<rt::Ptr<rt::DisplayObject>>& spots() const { return _spots; }

    /// Judges the drop of `item` by `hitMode`; an unknown method is an rt::Error naming it.
    const rt::Value& check(const DraggableClip& item);
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& bestSpot() const { return _best; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& pointerSpot() const { return _pointer; }
    [[nodiscard]] const std::vector<rt::Ptr<rt::DisplayObject>>& hitList() const { return _hits; }
    /// The overlap count of two display objects.
    [[nodiscard]] static int checkAB(rt::DisplayObject& a, rt::DisplayObject& b);
    /// Empties and drops the lists and the result, forgets the spots found and the settings.
    void gc();

private:
    [[nodiscard]] static rt::Point dropPoint(const DraggableClip& item);
    void pixelHit(const DraggableClip& item, const rt::Point& drop);
    void mouseHit(const DraggableClip& item, const rt::Point& drop);

    rt::Value _vars;
    std::string _hitMode = PIXEL_HIT;
    int _hitNum = 0;
    std::vector<rt::Ptr<DraggableClip>> _drops;
    std::vector<rt::Ptr<rt::DisplayObject>> _spots;
    std::vector<rt::Ptr<rt::DisplayObject>> _hits;
    rt::Ptr<rt::DisplayObject> _best;
    rt::Ptr<rt::DisplayObject> _pointer;
    rt::Value _result = rt::Value::list();
};

}  // namespace lorvane::data::games
