#include "runtime/input/HitTester.hpp"

#include "runtime/display/Container.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {
namespace {

enum class HitKind { None, Passive, Target };

struct Hit {
    HitKind kind = HitKind::None;
    const DisplayObject* target = nullptr;
};

// A mask on the display list is where its own parents put it; one taken out of the list stays in the
// masked object's space (as the renderer draws it).
bool insideMask(const DisplayObject& mask, const Point& maskedLocal, const Point& stagePoint) {
    const Point p = mask.parent() ? mask.globalToLocal(stagePoint) : mask.matrix().inverted().apply(maskedLocal);
    return mask.hitShape(p);
}

Hit find(const DisplayObject& o, const Point& local, const Point& stagePoint) {
    if (const auto mask = o.mask(); mask && !insideMask(*mask, local, stagePoint)) return {};
    const auto* c = o.asContainer();
    if (!c) {
        if (!o.hitContent(local)) return {};
        if (!o.interactive()) return {HitKind::Passive, nullptr};
        return o.mouseEnabled() ? Hit{HitKind::Target, &o} : Hit{};
    }
    const auto hitArea = c->hitArea();
    bool hit = false;
    const auto& children = c->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const DisplayObject& child = **it;
        if (!child.visible() || child.isMask() || &child == hitArea.get()) continue;
        const Hit h = find(child, child.matrix().inverted().apply(local), stagePoint);
        if (h.kind == HitKind::None) continue;
        if (h.kind == HitKind::Target && c->mouseChildren()) return h;
        // A shape's hit, or a child's while the children take no input: the container's own hit, unless
        // a hit area stands for its shape.
        if (!hitArea) {
            hit = true;
            break;
        }
    }
    if (hitArea) hit = hitArea->hitShape(hitArea->globalToLocal(stagePoint));
    else if (!hit) hit = c->hitContent(local);
    if (!hit || !c->mouseEnabled()) return {};
    return {HitKind::Target, c};
}

Ptr<DisplayObject> shared(const DisplayObject* o) {
    return std::static_pointer_cast<DisplayObject>(const_cast<DisplayObject*>(o)->shared_from_this());
}

}  // namespace

Ptr<DisplayObject> HitTester::targetIn(const DisplayObject& root, const Point& stagePoint) {
    if (!root.visible()) return nullptr;
    const Hit h = find(root, root.globalToLocal(stagePoint), stagePoint);
    return h.kind == HitKind::Target ? shared(h.target) : nullptr;
}

Ptr<DisplayObject> HitTester::targetAt(const Stage& stage, const Point& stagePoint) {
    if (auto t = targetIn(stage, stagePoint)) return t;
    return shared(&stage);
}

}  // namespace rt
