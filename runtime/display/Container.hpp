#pragma once
#include <vector>

#include "runtime/display/DisplayObject.hpp"

namespace rt {

/// A display object with children, drawn in list order (index 0 at the back). Owns its children.
/// Adding a child that has a parent moves it. Each addition sends "added" (bubbling) to the child and,
/// when this container is on the stage, "addedToStage" to the child and everything inside it; removal
/// sends "removed" and "removedFromStage" before the child leaves the list.
///
///     auto box = rt::make<rt::Container>();
///     box->addChild(icon);
///     box->getChildByName("icon");
///     box->setChildIndex(icon, box->numChildren() - 1);   // to the front
class Container : public DisplayObject {
    RT_OBJECT(Container, DisplayObject)

public:
    static void describe(ClassBuilder<Container>& b);

    /// Adds `child` on top; returns it. Adding this container or one of its ancestors is refused.
    Ptr<DisplayObject> addChild(const Ptr<DisplayObject>& child);
    /// Adds `child` at `index` (0 to numChildren).
    Ptr<DisplayObject> addChildAt(const Ptr<DisplayObject>& child, int index);
    /// Removes `child` when it is a child of this container; returns it (null otherwise).
    Ptr<DisplayObject> removeChild(const Ptr<DisplayObject>& child);
    Ptr<DisplayObject> removeChildAt(int index);
    /// Removes the children from `begin` to `end` inclusive (all by default).
    void removeChildren(int begin = 0, int end = 0x7fffffff);

    [[nodiscard]] int numChildren() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] Ptr<DisplayObject> getChildAt(int index) const;
    /// The first child of that name, or null.
    [[nodiscard]] Ptr<DisplayObject> getChildByName(std::string_view name) const;
    /// The child's index, or -1.
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const Ptr<DisplayObject>& child, int index);
    void swapChildren(const Ptr<DisplayObject>& a, const Ptr<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    /// True for this container itself and anything inside it, at any depth.
    [[nodiscard]] bool contains(const DisplayObject* object) const;
    [[nodiscard]] const std::vector<Ptr<DisplayObject>>& children() const { return _children; }

    /// Whether pointer input reaches the children (false: the container takes it for them).
    [[nodiscard]] bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool v) { _mouseChildren = v; }
    [[nodiscard]] bool tabChildren() const { return _tabChildren; }
    void setTabChildren(bool v) { _tabChildren = v; }

    [[nodiscard]] bool hitShape(const Point& local) const override;

protected:
    bool namedChild(std::string_view name, Value& out) const override;
    [[nodiscard]] Rectangle boundsThrough(const Matrix& m) const override;
    /// Hooks for subclasses, after a child joined or before it leaves the list.
    virtual void childAdded(const Ptr<DisplayObject>& child) { (void)child; }
    virtual void childRemoving(const Ptr<DisplayObject>& child) { (void)child; }

private:
    void detach(int index);
    std::vector<Ptr<DisplayObject>> _children;
    bool _mouseChildren = true;
    bool _tabChildren = true;
};

}  // namespace rt
