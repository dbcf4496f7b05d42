#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/BlendMode.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

class Container;
class Stage;
void markDisplayChanged();
/// The renderer's state while it draws (defined in the internal header display/DrawContext.hpp).
struct DrawContext;

/// A node of the display list: a transform (x, y, scale, rotation in degrees) in its parent's space,
/// alpha, visibility, colour transform, mask, filters and blend mode. Made with rt::make; a parent owns
/// its children and the parent link is weak. Events dispatched on it travel through its ancestors.
///
///     auto s = rt::make<rt::Shape>();
///     s->setX(100);
///     stage->addChild(s);
///     s->getBounds(stage.get());   // its bounds in stage points
class DisplayObject : public EventDispatcher {
    RT_OBJECT(DisplayObject, EventDispatcher)

public:
    DisplayObject();
    ~DisplayObject() override;
    static void describe(ClassBuilder<DisplayObject>& b);

    // ---- transform, in the parent's space
    [[nodiscard]] double x() const { return _x; }
    [[nodiscard]] double y() const { return _y; }
    [[nodiscard]] double scaleX() const { return _scaleX; }
    [[nodiscard]] double scaleY() const { return _scaleY; }
    /// Degrees clockwise, kept in -180..180.
    [[nodiscard]] double rotation() const { return _rotation; }
    virtual void setX(double v);
    virtual void setY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    void setRotation(double degrees);
    /// The width and height of the bounds in the parent's space; setting one rescales the object (a text
    /// field sets the size of its box instead).
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);
    /// The local transform; setting it (skews included) updates x, y, scale and rotation.
    [[nodiscard]] const Matrix& matrix() const { return _matrix; }
    void setMatrix(const Matrix& m);
    /// The transform from this object's space to the stage's (to the topmost ancestor off the stage).
    [[nodiscard]] Matrix concatenatedMatrix() const;
    /// True once code set the transform: the timeline then no longer moves this object.
    [[nodiscard]] bool transformSetByCode() const { return _transformSetByCode; }
    /// The timeline's own placement: sets the transform without marking it as set by code.
    void setTimelineMatrix(const Matrix& m);
    /// The same from the placement's parts (rotation in degrees): setTimelineMatrix of Matrix::fromBox.
    void setTimelinePlacement(double x, double y, double scaleX, double scaleY, double rotation);

    // ---- looks
    [[nodiscard]] double alpha() const { return _alpha; }
    void setAlpha(double a) { _alpha = a; markDisplayChanged(); }
    [[nodiscard]] bool visible() const { return _visible; }
    virtual void setVisible(bool v) {
        _visible = v;
        markDisplayChanged();
    }
    [[nodiscard]] const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& ct) { _colorTransform = ct; markDisplayChanged(); }
    [[nodiscard]] BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m) { _blendMode = m; invalidate(); }
    /// Copies of the filters; change them and set them back to take effect.
    [[nodiscard]] FilterList filters() const { return cloneFilters(filterList()); }
    void setFilters(const FilterList& list);
    /// The filters themselves, for the renderer.
    [[nodiscard]] const FilterList& filterList() const { return _looks ? _looks->filters : NO_FILTERS; }
    /// A display object whose painted area (whatever its alpha) masks this one (weak: the mask's own
    /// parent, if any, owns it). A mask on the display list sits where its parents put it; one taken out
    /// of the list keeps masking from where its transform puts it in this object's own space.
    [[nodiscard]] Ptr<DisplayObject> mask() const { return _looks ? _looks->mask.lock() : nullptr; }
    void setMask(const Ptr<DisplayObject>& m);
    /// True while this object masks another: it is then not drawn itself.
    [[nodiscard]] bool isMask() const { return _looks && !_looks->maskedObject.expired(); }
    [[nodiscard]] bool cacheAsBitmap() const { return _cacheAsBitmap; }
    void setCacheAsBitmap(bool v) { _cacheAsBitmap = v; }

    // ---- identity and place in the tree
    /// The name; unnamed objects get "instanceN".
    [[nodiscard]] const std::string& name() const;
    void setName(std::string&& n) {
        _name = std::move(n);
        _unnamedSerial = 0;
    }
    /// The same, copying `n` (a timeline names each child it makes from its own list).
    void setName(const std::string& n) {
        _name = n;
        _unnamedSerial = 0;
    }
    [[nodiscard]] Ptr<Container> parent() const { return _parent.lock(); }
    /// True when `container` is this object's parent (asked without taking the parent link).
    [[nodiscard]] bool isChildOf(const Container* container) const { return container && _parentPointer == container; }
    /// The stage when this object is on it, else null.
    [[nodiscard]] Ptr<Stage> stage() const;
    /// The topmost ancestor (this object when it has no parent). On the stage it is the main object of
    /// the top-level package, as a loaded package's root is for its own objects.
    [[nodiscard]] Ptr<DisplayObject> root() const;
    /// True for the objects that a root() walk stops at (package roots, the stage's main object).
    [[nodiscard]] bool isRoot() const { return _isRoot; }
    void setIsRoot(bool v) { _isRoot = v; }
    /// This object as a container; null for one that holds no children. The per-frame walks ask this
    /// instead of casting.
    [[nodiscard]] virtual Container* asContainer() { return nullptr; }
    [[nodiscard]] virtual const Container* asContainer() const { return nullptr; }

    // ---- input flags
    /// True for objects that take pointer events themselves; shapes, bitmaps and images pass their hits
    /// to their parent.
    [[nodiscard]] virtual bool interactive() const { return true; }
    [[nodiscard]] bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool v) { _mouseEnabled = v; }
    /// True when the pointer at the local point shows the hand cursor over this object's own content
    /// (a text field's "event:" links); containers in button mode show it by their flags.
    [[nodiscard]] virtual bool handCursorAt(const Point& local) const {
        (void)local;
        return false;
    }

    // ---- geometry
    /// The bounds in `targetSpace` (null: this object's own space), filters and strokes excluded.
    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const;
    /// As getBounds; the runtime draws no stroke outside a shape's geometry, so the two agree.
    [[nodiscard]] Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    [[nodiscard]] Point localToGlobal(const Point& p) const { return concatenatedMatrix().apply(p); }
    [[nodiscard]] Point globalToLocal(const Point& p) const { return concatenatedMatrix().inverted().apply(p); }
    bool mapPoint(double& x, double& y, bool toStage) const override;
    /// The pointer's position in this object's space.
    [[nodiscard]] double mouseX() const;
    [[nodiscard]] double mouseY() const;
    /// True when the stage point (x, y) lies in the bounds, or with `shapeFlag` on the painted shape.
    [[nodiscard]] bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    /// True when the stage bounds of the two objects overlap.
    [[nodiscard]] bool hitTestObject(const DisplayObject& other) const;
    /// The bounds of the object's own content in its own space (not its children's).
    [[nodiscard]] virtual Rectangle contentBounds() const { return {}; }
    /// True when the local point lies on the object's own painted content (not its children's).
    [[nodiscard]] virtual bool hitContent(const Point& local) const { return contentBounds().contains(local.x, local.y); }
    /// True when the local point lies on this object or, for containers, on a visible child.
    [[nodiscard]] virtual bool hitShape(const Point& local) const;
    /// The bounds of this object (content and children) through `m`, from its own space.
    [[nodiscard]] Rectangle transformedBounds(const Matrix& m) const { return boundsThrough(m); }
    /// `transformedBounds(m)` as far as it matters within `clip`: cut to `clip`, both give the same
    /// rectangle, but a container stops adding up its children once what it has covers `clip` with a
    /// pixel to spare (a holder of the whole stage is not walked through for a small part of it).
    [[nodiscard]] Rectangle boundsOver(const Matrix& m, const Rectangle& clip) const { return boundsThrough(m, &clip); }

    /// Draws the object's own content (not its children) in its own space; the renderer has set up the
    /// transform, clip, alpha and colour transform. Nothing by default.
    virtual void drawContent(DrawContext& context) const { (void)context; }

    /// The area the object's own content may paint, in its own space: the content bounds grown by
    /// whatever reaches past them (line widths, art drawn outside its box).
    [[nodiscard]] virtual Rectangle paintedBounds() const { return contentBounds(); }
    /// What the content shows besides the object's own looks (a bitmap's pixels, weak) and a revision
    /// that changes with it; no data for most objects.
    struct ContentSource {
        const void* data = nullptr;
        std::uint64_t revision = 0;
    };
    [[nodiscard]] virtual ContentSource contentSource() const { return {}; }

    /// Marks the object's looks as changed, so the next frame is drawn.
    void invalidate();
    /// A stamp that changes at each invalidate (and differs between objects): the renderer compares it,
    /// with the transform, alpha and colour transform it sees, to find what to draw again (those three
    /// and the visibility count as drawn changes without a new stamp).
    [[nodiscard]] std::uint64_t looksRevision() const { return _looksRevision; }

protected:
    [[nodiscard]] Ptr<EventDispatcher> eventParent() const override;
    /// The bounds of this object (its content and, for containers, its children) through `m`.
    [[nodiscard]] Rectangle boundsThrough(const Matrix& m) const { return boundsThrough(m, nullptr); }
    /// The same, or, when `enough` is given, possibly only a part of them that covers `enough` with a
    /// pixel to spare on every side.
    [[nodiscard]] virtual Rectangle boundsThrough(const Matrix& m, const Rectangle* enough) const;
    void listenersChanged(std::string_view type) override;

private:
    friend class Container;
    void rebuildMatrix();
    void markSetByCode() { _transformSetByCode = true; }

    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0;
    Matrix _matrix;
    double _alpha = 1;
    bool _visible = true;
    bool _mouseEnabled = true;
    bool _cacheAsBitmap = false;
    bool _transformSetByCode = false;
    bool _isRoot = false;
    bool _inFrameBroadcast = false;
    ColorTransform _colorTransform;
    BlendMode _blendMode = BlendMode::Normal;
    /// The looks few objects have, made the first time one is set: most objects keep none.
    struct RareLooks {
        FilterList filters;
        std::weak_ptr<DisplayObject> mask;
        std::weak_ptr<DisplayObject> maskedObject;
    };
    static inline const FilterList NO_FILTERS{};
    RareLooks& looks();
    std::unique_ptr<RareLooks> _looks;
    /// "instanceN" is spelled out the first time the name is asked for: most objects are never asked.
    mutable std::string _name;
    mutable std::uint64_t _unnamedSerial = 0;
    std::uint64_t _looksRevision;
    std::weak_ptr<Container> _parent;
    /// The parent itself, kept with `_parent` by the parent, which clears it as it goes: never dangling.
    Container* _parentPointer = nullptr;
};

/// The display objects that listen for enter-frame or exit-frame notices, on the stage or not (weak).
/// The stage's frame walks it.
class FrameBroadcast {
public:
    [[nodiscard]] static std::vector<std::weak_ptr<DisplayObject>>& listeners();
    /// True when an object listens for enter-frame, frame-constructed or exit-frame notices, leaving out
    /// those whose idle test says their notices would do nothing now.
    [[nodiscard]] static bool anyListening();
    /// Gives `listener` an idle test (weak: forgotten with the object): true while its frame notices
    /// would do nothing (a frame receiver with an empty list of work).
    static void setIdleTest(const Ptr<DisplayObject>& listener, std::function<bool()> idle);
};

/// A monotonically growing counter of changes to anything drawn; the frame skips drawing when unchanged.
[[nodiscard]] std::uint64_t displayRevision();
/// Counts a change to something drawn that is no display object (a bitmap's pixels).
void markDisplayChanged();

}  // namespace rt
