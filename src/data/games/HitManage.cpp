/*
 * Judges which spots a dropped item hits. `check` clears the previous findings, determines the
 * drop point and lets `pixelHit` or `mouseHit` fill `_hits`, `_best` and `_pointer`. It then packs
 * these three into `_result`, which it returns by reference. The accessors read the same members,
 * so they too describe the latest check only.
 */
#include "src/data/games/HitManage.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/display/Clip.hpp"
#include "src/Global.hpp"
#include "src/utils/HitTest.hpp"

namespace lorvane::data::games {

using utils::HitTest;
namespace {

// The list is new, but its entries are the same objects as in the vector.
rt::Value listOf(const auto& objects) {
    rt::List list;
    list.reserve(objects.size());
    for (const auto& o : objects) list.emplace_back(o);
    return rt::Value::list(std::move(list));
}

}  // namespace

HitManage::HitManage(const rt::Value& drops, const rt::Value& spots, const rt::Value& vars) {
    setVars(vars);
    // Nil is held back here because `setDropArray` empties its list before looking at the value;
    // `setSpotArray` looks first and can be given nil directly.
    if (!drops.isNil()) setDropArray(drops);
    setSpotArray(spots);
}

void HitManage::describe(rt::ClassBuilder<HitManage>& b) {
    using H = HitManage;
    b.property("vars", [](H& h) { return h._vars; }, [](H& h, const rt::Value& v) { h.setVars(v); })
        .property("hitMode", [](H& h) { return h.hitMode(); })
        .property("hitNum", &H::hitNum)
        .property("dropArray", &H::dropArray, [](H& h, const rt::Value& v) { h.setDropArray(v); })
        .property("spotArray", &H::spotArray, [](H& h, const rt::Value& v) { h.setSpotArray(v); })
        .method("check",
                [](H& h, const rt::Args& a) {
                    auto item = a.empty() ? nullptr : a[0].as<DraggableClip>();
                    if (!item) throw rt::Error("HitManage.check needs a drag item.");
                    return h.check(*item);
                })
        .method("checkAB",
                [](H&, const rt::Args& a) {
                    auto first = a.size() > 0 ? a[0].as<rt::DisplayObject>() : nullptr;
                    auto second = a.size() > 1 ? a[1].as<rt::DisplayObject>() : nullptr;
                    // A missing or unsuitable argument gives 0, the same answer as no overlap,
                    // whereas "check" throws.
                    return rt::Value(first && second ? checkAB(*first, *second) : 0);
                })
        .method("gc", [](H& h, const rt::Args&) { return h.gc(), rt::Value(); });
}

void HitManage::setVars(const rt::Value& vars) {
    if (!vars.isDict()) return;
    _vars = vars;
    const rt::Dict& d = vars.asDict();
    // Each setting is tested on its own, so {"hitNum": 50} leaves the mode alone.
    if (d.has("hitNum")) _hitNum = d.get("hitNum").toInt();
    if (d.has("hitMode")) _hitMode = d.get("hitMode").toString();
}

void HitManage::setDropArray(const rt::Value& clips) {
    _drops.clear();
    if (!clips.isList()) return;
    for (const auto& entry : clips.asList()) {
        auto clip = entry.as<rt::Clip>();
        // An item that is already wrapped is unwrapped first, so wrappers do not nest. The stored
        // item is therefore a different `DraggableClip` from the one passed in. Entries that are
        // neither kind are skipped.
        if (auto wrapped = entry.as<DraggableClip>()) clip = wrapped->mainMc();
        if (clip) _drops.push_back(DraggableClip::make(clip));
    }
}

rt::Value HitManage::dropArray() const { return listOf(_drops); }

void HitManage::setSpotArray(const rt::Value& spots) {
    if (!spots.isList()) return;
    _spots.clear();
    for (const auto& entry : spots.asList())
        if (auto spot = entry.as<rt::DisplayObject>()) _spots.push_back(spot);
}

rt::Value HitManage::spotArray() const { return listOf(_spots); }

rt::Point HitManage::dropPoint(const DraggableClip& item) {
    // Both sources give stage coordinates, which `hitTestPoint` is then asked about; the module
    // root's local pointer position has to be converted first.
    if (const auto& e = item.evt()) return {e->stageX, e->stageY};
    if (const auto& root = Global::module()) return root->localToGlobal({root->mouseX(), root->mouseY()});
    return {};
}

const rt::Value& HitManage::check(const DraggableClip& item) {
    // Clearing comes first, so a drop that hits nothing, or an unknown mode that throws below,
    // leaves no spot from the check before.
    _hits.clear();
    _best.reset();
    _pointer.reset();
    const rt::Point drop = dropPoint(item);
    if (_hitMode == PIXEL_HIT) pixelHit(item, drop);
    else if (_hitMode == MOUSE_HIT) mouseHit(item, drop);
    else throw rt::Error("HitManage: unknown hitMode \"" + _hitMode + "\".");
    rt::List& result = _result.asList();
    result.clear();
    result.emplace_back(listOf(_hits));
    // The three positions are always filled: no spot is an explicit null, so readers can index the
    // list without testing its length.
    result.emplace_back(_best ? rt::Value(_best) : rt::Value(rt::Value::null));
    result.emplace_back(_pointer ? rt::Value(_pointer) : rt::Value(rt::Value::null));
    return _result;
}

void HitManage::pixelHit(const DraggableClip& item, const rt::Point& drop) {
    int bestCount = 0;
    for (const auto& spot : _spots) {
        if (spot == item.mainMc()) continue;
        const int count = HitTest::complexHitTestObject(*item.mainMc(), *spot);
        // The count is written before the threshold test, so rejected spots carry it as well.
        spot->set("hitRatio", count);
        // The threshold itself is not enough. With `_hitNum` 50, counts of 50, 80 and 80 reject
        // the first spot, make the second the best and list the third as a hit only.
        if (count <= _hitNum) continue;
        _hits.push_back(spot);
        if (!_best || count > bestCount) {
            _best = spot;
            bestCount = count;
        }
        // No break here: where several hit spots lie under the drop point, the last one in the
        // list is kept, and it can differ from `_best`.
        if (spot->hitTestPoint(drop.x, drop.y, true)) _pointer = spot;
    }
}

void HitManage::mouseHit(const DraggableClip& item, const rt::Point& drop) {
    for (const auto& spot : _spots) {
        if (spot == item.mainMc()) continue;
        // The box is tested, not the painted shape; `_hitNum` plays no part and "hitRatio" is not
        // written.
        if (!spot->hitTestPoint(drop.x, drop.y, false)) continue;
        _hits.push_back(spot);
        _best = _pointer = spot;
        return;
    }
}

int HitManage::checkAB(rt::DisplayObject& a, rt::DisplayObject& b) { return HitTest::complexHitTestObject(a, b); }

void HitManage::gc() {
    _drops.clear();
    _spots.clear();
    _hits.clear();
    _best.reset();
    _pointer.reset();
    _result.asList().clear();
    _vars = rt::Value();
}

}  // namespace lorvane::data::games
