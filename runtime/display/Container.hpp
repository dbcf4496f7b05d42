#pragma once
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.hpp"

namespace rt {

class Clip;
class Graphics;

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
    Container();
    ~Container() override;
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
    [[nodiscard]] Container* asContainer() override { return this; }
    [[nodiscard]] const Container* asContainer() const override { return this; }
    /// This container as a clip; null for any other container.
    [[nodiscard]] virtual Clip* asClip() { return nullptr; }
    [[nodiscard]] virtual const Clip* asClip() const { return nullptr; }

    /// Whether pointer input reaches the children (false: the container takes it for them).
    [[nodiscard]] bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool v) { _mouseChildren = v; }
    [[nodiscard]] bool tabChildren() const { return _tabChildren; }
    void setTabChildren(bool v) { _tabChildren = v; }

    [[nodiscard]] bool hitShape(const Point& local) const override;

    // ---- own drawing, below the children
    /// The container's own vector drawing, made on first use.
    [[nodiscard]] Graphics& graphics();
    /// The own drawing without making one: null before the first use of `graphics`.
    [[nodiscard]] const Graphics* drawing() const { return _graphics.get(); }
    [[nodiscard]] Rectangle contentBounds() const override;
    [[nodiscard]] Rectangle paintedBounds() const override;
    [[nodiscard]] bool hitContent(const Point& local) const override;
    void drawContent(DrawContext& context) const override;

    // ---- button mode (the input layer reads these)
    /// Whether the container acts as a button: a hand cursor over it and, for a clip, its "_up",
    /// "_over" and "_down" frames shown by pointer state.
    [[nodiscard]] bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool v) { _buttonMode = v; }
    /// Whether button mode shows the hand cursor (true at first).
    [[nodiscard]] bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }
    /// A disabled button keeps its frame and shows no hand cursor; its listeners still hear events.
    [[nodiscard]] bool enabled() const { return _enabled; }
    void setEnabled(bool v) { _enabled = v; }
    /// The object whose shape stands in for this one's in pointer hit tests (weak: normally a child of
    /// this container, which owns it); null for the container's own shape.
    [[nodiscard]] Ptr<DisplayObject> hitArea() const { return _hitArea.lock(); }
    void setHitArea(const Ptr<DisplayObject>& area) { _hitArea = area; }

protected:
    bool namedChild(std::string_view name, Value& out) const override;
    using DisplayObject::boundsThrough;
    [[nodiscard]] Rectangle boundsThrough(const Matrix& m, const Rectangle* enough) const override;
    /// Hooks for subclasses, after a child joined or before it leaves the list.
    virtual void childAdded(const Ptr<DisplayObject>& child) { (void)child; }
    virtual void childRemoving(const Ptr<DisplayObject>& child) { (void)child; }
    /// Makes room for `count` children at once (a clip knows how many its timeline brings).
    void reserveChildren(std::size_t count) { _children.reserve(count); }
    /// The stage marks itself: the one container on the stage without a parent.
    void markAsStage() { _isStage = true; }

private:
    void detach(int index);
    /// stage() != nullptr, without walking up from a container that has no parent.
    [[nodiscard]] bool onStage() const;
    std::vector<Ptr<DisplayObject>> _children;
    std::unique_ptr<Graphics> _graphics;
    std::weak_ptr<DisplayObject> _hitArea;
    bool _mouseChildren = true;
    bool _tabChildren = true;
    bool _buttonMode = false;
    bool _useHandCursor = true;
    bool _enabled = true;
    bool _isStage = false;
};

}  // namespace rt
