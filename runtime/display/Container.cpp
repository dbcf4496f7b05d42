/*
 * Keeps an ordered list of children with links back to their parent, and tells listeners when a
 * child comes or goes. Adding links the child first and then sends notices; removing sends notices
 * first and unlinks last, so listeners find the child in place both times. Since listeners may
 * change the tree, positions and parentage are checked again after notices. Bounds and hit tests
 * combine the container's own drawing with answers gathered from its children.
 */
#include "runtime/display/Container.hpp"

#include <algorithm>

#include "runtime/core/Trace.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {
namespace {

// Sends `type` to `object` and everything inside it, parents before children. The children are taken
// before each notice, so listeners may change the tree.
void broadcast(const Ptr<DisplayObject>& object, const char* type) {
    object->dispatchEvent(make<Event>(type));
    if (auto c = std::dynamic_pointer_cast<Container>(object)) {
        // A copy, so a child's listener can change the real list without upsetting this loop; a
        // sibling taken out meanwhile still gets the notice.
        const auto children = c->children();
        for (const auto& child : children) broadcast(child, type);
    }
}

}  // namespace

Container::Container() = default;
Container::~Container() {
    // Children can outlive their container when other code holds them, and the raw pointer, unlike
    // the weak `_parent`, does not expire by itself.
    for (const auto& child : _children)
        if (child->_parentPointer == this) child->_parentPointer = nullptr;
}

Graphics& Container::graphics() {
    if (!_graphics) _graphics = std::make_unique<Graphics>(this);
    return *_graphics;
}

Rectangle Container::contentBounds() const { return _graphics ? _graphics->bounds() : Rectangle{}; }

Rectangle Container::paintedBounds() const { return _graphics ? _graphics->paintedBounds() : Rectangle{}; }

bool Container::hitContent(const Point& local) const { return _graphics && _graphics->hit(local); }

void Container::drawContent(DrawContext& context) const {
    if (_graphics) _graphics->draw(context);
}

void Container::describe(ClassBuilder<Container>& b) {
    b.property("numChildren", &Container::numChildren)
        .property("buttonMode", &Container::buttonMode, &Container::setButtonMode)
        .property("useHandCursor", &Container::useHandCursor, &Container::setUseHandCursor)
        .property("enabled", &Container::enabled, &Container::setEnabled)
        .property("hitArea", [](Container& c) { return Value(c.hitArea()); },
                  [](Container& c, const Value& v) { c.setHitArea(v.as<DisplayObject>()); })
        .property("mouseChildren", &Container::mouseChildren, &Container::setMouseChildren)
        .property("tabChildren", &Container::tabChildren, &Container::setTabChildren)
        .method("addChild", [](Container& c, const Args& a) {
            return Value(c.addChild(a.empty() ? nullptr : a[0].as<DisplayObject>()));
        })
        .method("addChildAt", [](Container& c, const Args& a) {
            return Value(c.addChildAt(a.empty() ? nullptr : a[0].as<DisplayObject>(), a.size() > 1 ? a[1].toInt() : 0));
        })
        .method("removeChild", [](Container& c, const Args& a) {
            return Value(c.removeChild(a.empty() ? nullptr : a[0].as<DisplayObject>()));
        })
        .method("removeChildAt", [](Container& c, const Args& a) {
            return Value(c.removeChildAt(a.empty() ? 0 : a[0].toInt()));
        })
        .method("getChildAt", [](Container& c, const Args& a) { return Value(c.getChildAt(a.empty() ? 0 : a[0].toInt())); })
        .method("getChildByName", [](Container& c, const Args& a) {
            return Value(c.getChildByName(a.empty() ? "" : a[0].toString()));
        })
        .method("removeChildren", [](Container& c, const Args&) {
            c.removeChildren();
            return Value();
        });
}

Ptr<DisplayObject> Container::addChild(const Ptr<DisplayObject>& child) { return addChildAt(child, numChildren()); }

Ptr<DisplayObject> Container::addChildAt(const Ptr<DisplayObject>& child, int index) {
    if (!RT_ASSERT(child != nullptr, "addChild of no object")) return nullptr;
    // `contains` counts the object itself, so adding a container to itself is refused too; a cycle
    // would make walks up and down the tree endless.
    if (!RT_ASSERT(!(child->asContainer() && child->asContainer()->contains(this)),
                   "a container can not be added to itself or to something inside it"))
        return child;
    if (auto old = child->_parentPointer ? child->parent() : nullptr) {
        // The child is already counted here, so the last place is one less than the count:
        // `addChild` on the first of three passes 3, which becomes 2. No notices are sent.
        if (old.get() == this) {
            // Already here: only the depth changes.
            setChildIndex(child, std::min(index, numChildren() - 1));
            return child;
        }
        old->removeChild(child);
    }
    // Clamped only now, since removal listeners of the old parent may have changed this list.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    // `shared_from_this` needs this container to be held by a shared pointer already, so its
    // constructor can not add children.
    child->_parent = std::static_pointer_cast<Container>(shared_from_this());
    child->_parentPointer = this;
    invalidate();
    childAdded(child);
    // Children are added by the thousand as clips build their frames, mostly with nobody listening.
    if (child->willTrigger(ChildNotice::Added)) child->dispatchEvent(make<Event>(Event::ADDED, true));
    // An added listener may have taken the child out again, and then it must not be told it is on
    // the stage.
    if (child->isChildOf(this) && onStage()) broadcast(child, Event::ADDED_TO_STAGE);
    return child;
}

Ptr<DisplayObject> Container::removeChild(const Ptr<DisplayObject>& child) {
    const int index = getChildIndex(child.get());
    if (index < 0) return nullptr;
    return removeChildAt(index);
}

Ptr<DisplayObject> Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This reference keeps the child alive after the list drops its own, so it can be returned to
    // the caller.
    Ptr<DisplayObject> child = _children[index];
    childRemoving(child);
    if (child->willTrigger(ChildNotice::Removed)) child->dispatchEvent(make<Event>(Event::REMOVED, true));
    if (onStage()) broadcast(child, Event::REMOVED_FROM_STAGE);
    // A listener may have moved the child already.
    const int now = getChildIndex(child.get());
    // Looked up afresh because listeners that add or remove siblings shift the index; -1 means the
    // child has already left.
    if (now >= 0) detach(now);
    return child;
}

bool Container::onStage() const {
    // Clips build their children before they join a parent: nothing to walk up then.
    return _parent.expired() ? _isStage : stage() != nullptr;
}

void Container::detach(int index) {
    Ptr<DisplayObject> child = _children[index];
    _children.erase(_children.begin() + index);
    child->_parent.reset();
    child->_parentPointer = nullptr;
    invalidate();
}

// Both ends are inclusive. Going backwards keeps the lower indices valid: with four children, 1 to
// 9 becomes 1 to 3 and removes 3, 2, 1.
void Container::removeChildren(int begin, int end) {
    end = std::min(end, numChildren() - 1);
    for (int i = end; i >= begin; --i)
        if (i < numChildren()) removeChildAt(i);
}

Ptr<DisplayObject> Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index];
}

Ptr<DisplayObject> Container::getChildByName(std::string_view name) const {
    for (const auto& c : _children)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child) return i;
    return -1;
}

void Container::setChildIndex(const Ptr<DisplayObject>& child, int index) {
    const int from = getChildIndex(child.get());
    if (!RT_ASSERT(from >= 0, "setChildIndex of an object that is not a child")) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    // `index` is the place after the move, because the child is erased before it is inserted: in A
    // B C D, moving A to 2 gives B C A D.
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + index, child);
    invalidate();
}

void Container::swapChildren(const Ptr<DisplayObject>& a, const Ptr<DisplayObject>& b) {
    swapChildrenAt(getChildIndex(a.get()), getChildIndex(b.get()));
}

void Container::swapChildrenAt(int a, int b) {
    if (!RT_ASSERT(a >= 0 && b >= 0 && a < numChildren() && b < numChildren(), "swapChildren out of range")) return;
    std::swap(_children[a], _children[b]);
    invalidate();
}

// Climbs from the object to the root, so the cost follows depth and not the number of children;
// null gives false.
bool Container::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o;) {
        if (o == this) return true;
        auto p = o->parent();
        o = p.get();
    }
    return false;
}

bool Container::namedChild(std::string_view name, Value& out) const {
    if (auto c = getChildByName(name)) {
        out = Value(c);
        return true;
    }
    return false;
}

namespace {
// Whether `r` covers `area` with a pixel to spare: then anything `r` is part of, cut to `area`, is `area`'s
// own edges, whatever rounding its own edges went through.
bool coversWithRoom(const Rectangle& r, const Rectangle& area) {
    return r.x <= area.x - 1 && r.y <= area.y - 1 && r.right() >= area.right() + 1 && r.bottom() >= area.bottom() + 1;
}
}  // namespace

// Each child is measured through its own matrix followed by `m`, so nested boxes are not boxed
// again at every level. With `enough`, the search stops once that area is covered, and the result
// may then be smaller than the true bounds.
Rectangle Container::boundsThrough(const Matrix& m, const Rectangle* enough) const {
    Rectangle r;
    bool any = false;
    const Rectangle own = contentBounds();
    if (!own.isEmpty()) {
        r = m.applyBounds(own);
        any = true;
        if (enough && coversWithRoom(r, *enough)) return r;
    }
    for (const auto& c : _children) {
        const Rectangle cb = c->boundsThrough(c->matrix().then(m), enough);
        // An empty container reports a bare point, and uniting it would stretch the bounds to its
        // origin; a flat shape with just one zero side still counts.
        if (cb.width == 0 && cb.height == 0) continue;
        r = any ? r.unite(cb) : cb;
        any = true;
        if (enough && coversWithRoom(r, *enough)) return r;
    }
    if (!any) {
        // With nothing to measure, the position is still kept: an `m` that moves by 30, 40 gives
        // 30, 40 with no size.
        const Point p = m.apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return r;
}

bool Container::hitShape(const Point& local) const {
    if (hitContent(local)) return true;
    for (const auto& c : _children) {
        if (!c->visible()) continue;
        // The point is carried into the child's space: for an unscaled child at x 50, 60 here is
        // 10 there.
        if (c->hitShape(c->matrix().inverted().apply(local))) return true;
    }
    return false;
}

}  // namespace rt
