/*
 * Keeps a display object's transform in two forms, the parts (x, y, scales, rotation) and the
 * matrix built from them, and answers geometry questions by chaining matrices up the parent links.
 * Each transform setter updates both forms and moves a global revision; changes of looks also give
 * the object a new stamp of its own. Bounds, hit tests and pointer positions all go through the
 * concatenated matrix, so they follow the current tree without a cache. Objects that listen for
 * frame events are entered weakly in a shared list, with optional idle tests that let a listener
 * be passed over.
 */
#include "runtime/display/DisplayObject.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/Container.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {
namespace {

std::uint64_t g_revision = 1;
// Incremented before use, so the first object gets serial 1 and 0 stays free to mean that a name
// is settled.
std::uint64_t g_instanceCount = 0;
// Apart from the display revision: a stamp given to a new object must not count as a change drawn.
std::uint64_t g_looksStamp = 0;

constexpr double DEG = M_PI / 180.0;

// fmod keeps the sign and leaves a value strictly between -360 and 360, so a single correction is
// enough: 270 becomes -90, and -200 becomes 160. Both 180 and -180 stay as they are.
double normaliseDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

std::uint64_t displayRevision() { return g_revision; }
void markDisplayChanged() { ++g_revision; }

std::vector<std::weak_ptr<DisplayObject>>& FrameBroadcast::listeners() {
    static std::vector<std::weak_ptr<DisplayObject>> list;
    return list;
}

namespace {

// Pairs a frame listener with its test; the weak link keeps the entry from holding the object
// alive.
struct IdleTest {
    std::weak_ptr<DisplayObject> listener;
    std::function<bool()> idle;
};

std::vector<IdleTest>& idleTests() {
    static std::vector<IdleTest> tests;
    return tests;
}

}  // namespace

// Clears out entries of dead objects together with the listener's earlier test, so a listener has
// at most one. Passing an empty function therefore just removes the test.
void FrameBroadcast::setIdleTest(const Ptr<DisplayObject>& listener, std::function<bool()> idle) {
    auto& tests = idleTests();
    std::erase_if(tests, [&](const IdleTest& t) { return t.listener.expired() || t.listener.lock() == listener; });
    if (listener && idle) tests.push_back({listener, std::move(idle)});
}

// Dead entries and objects that have dropped their frame listeners are skipped here but stay in
// the list. A live listener counts unless it has a test and that test returns true; the first one
// that counts ends the search.
bool FrameBroadcast::anyListening() {
    for (const auto& weak : listeners()) {
        const auto object = weak.lock();
        if (!object || !(object->hasEventListener(Event::ENTER_FRAME) || object->hasEventListener(Event::EXIT_FRAME) ||
                         object->hasEventListener(Event::FRAME_CONSTRUCTED)))
            continue;
        const auto& tests = idleTests();
        // (Compared by owner: nothing to lock.)
        const auto test = std::find_if(tests.begin(), tests.end(), [&](const IdleTest& t) {
            return !t.listener.owner_before(weak) && !weak.owner_before(t.listener);
        });
        if (test == tests.end() || !test->idle()) return true;
    }
    return false;
}

void DisplayObject::describe(ClassBuilder<DisplayObject>& b) {
    b.property("x", &DisplayObject::x, &DisplayObject::setX)
        .property("y", &DisplayObject::y, &DisplayObject::setY)
        .property("scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX)
        .property("scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY)
        .property("rotation", &DisplayObject::rotation, &DisplayObject::setRotation)
        .property("width", &DisplayObject::width, &DisplayObject::setWidth)
        .property("height", &DisplayObject::height, &DisplayObject::setHeight)
        .property("alpha", &DisplayObject::alpha, &DisplayObject::setAlpha)
        .property("visible", &DisplayObject::visible, &DisplayObject::setVisible)
        .property("name", [](DisplayObject& o) { return Value(o.name()); },
                  [](DisplayObject& o, const Value& v) { o.setName(v.toString()); })
        .property("mouseEnabled", &DisplayObject::mouseEnabled, &DisplayObject::setMouseEnabled)
        .property("mouseX", &DisplayObject::mouseX)
        .property("mouseY", &DisplayObject::mouseY)
        .property("cacheAsBitmap", &DisplayObject::cacheAsBitmap, &DisplayObject::setCacheAsBitmap)
        .property("parent", [](DisplayObject& o) { return Value(o.parent()); })
        .property("stage", [](DisplayObject& o) { return Value(o.stage()); })
        .property("root", [](DisplayObject& o) { return Value(o.root()); })
        .property("mask", [](DisplayObject& o) { return Value(o.mask()); },
                  [](DisplayObject& o, const Value& v) { o.setMask(v.as<DisplayObject>()); })
        .property("blendMode", [](DisplayObject& o) { return Value(blendModeName(o.blendMode())); },
                  [](DisplayObject& o, const Value& v) { o.setBlendMode(blendModeFromName(v.toString())); })
        .property("filters",
                  [](DisplayObject& o) {
                      List l;
                      for (auto& f : o.filters()) l.emplace_back(f);
                      return Value::list(std::move(l));
                  },
                  [](DisplayObject& o, const Value& v) {
                      FilterList list;
                      // A value that is not a list leaves `list` empty and so clears the filters;
                      // elements that are not filters are dropped.
                      if (v.isList())
                          for (auto& f : v.asList())
                              if (auto filter = f.as<BitmapFilter>()) list.push_back(filter);
                      o.setFilters(list);
                  });
}

DisplayObject::DisplayObject() : _unnamedSerial(++g_instanceCount), _looksRevision(++g_looksStamp) {}

// The number comes from the order of construction, not of asking: the third object made is
// "instance3" even if its name is read first. Zeroing the serial makes later calls return the
// stored string.
const std::string& DisplayObject::name() const {
    if (_unnamedSerial != 0) {
        _name = "instance" + std::to_string(_unnamedSerial);
        _unnamedSerial = 0;
    }
    return _name;
}

DisplayObject::~DisplayObject() = default;

// Creates the record on demand, so it is meant for writing; readers test `_looks` for null instead
// and leave plain objects without one.
DisplayObject::RareLooks& DisplayObject::looks() {
    if (!_looks) _looks = std::make_unique<RareLooks>();
    return *_looks;
}

void DisplayObject::setFilters(const FilterList& list) {
    // No filters on an object that never had any is no change of its looks' record.
    if (_looks || !list.empty()) looks().filters = cloneFilters(list);
    invalidate();
}

// The stamp tells which object changed, the global revision that something did. Transform setters
// move just the revision.
void DisplayObject::invalidate() {
    _looksRevision = ++g_looksStamp;
    ++g_revision;
}

// Builds from the parts alone, so a skew given through setMatrix is lost once a scale or the
// rotation is set.
void DisplayObject::rebuildMatrix() {
    _matrix = Matrix::fromBox(_scaleX, _scaleY, _rotation * DEG, _x, _y);
    markDisplayChanged();
}

void DisplayObject::setX(double v) {
    markSetByCode();
    _x = v;
    // Writing the translation directly keeps any skew in the matrix, which a rebuild would drop.
    _matrix.tx = v;
    markDisplayChanged();
}

void DisplayObject::setY(double v) {
    markSetByCode();
    _y = v;
    _matrix.ty = v;
    markDisplayChanged();
}

void DisplayObject::setScaleX(double v) {
    markSetByCode();
    _scaleX = v;
    rebuildMatrix();
}

void DisplayObject::setScaleY(double v) {
    markSetByCode();
    _scaleY = v;
    rebuildMatrix();
}

void DisplayObject::setRotation(double degrees) {
    markSetByCode();
    _rotation = normaliseDegrees(degrees);
    rebuildMatrix();
}

void DisplayObject::setMatrix(const Matrix& m) {
    markSetByCode();
    setTimelineMatrix(m);
}

// Stores the matrix as given and derives the parts from it: the scales are the lengths of (a, b)
// and (c, d), the rotation is the direction of (a, b). With a = 0, b = 2, c = -3, d = 0 the
// determinant is 6, giving scales 2 and 3 and a rotation of 90. A horizontal flip (a = -1, b = 0,
// c = 0, d = 1) has determinant -1 and reads as scaleX 1, scaleY -1, rotation 180.
void DisplayObject::setTimelineMatrix(const Matrix& m) {
    _matrix = m;
    _x = m.tx;
    _y = m.ty;
    // A reflection shows as a negative y scale, the way editors store flipped objects.
    const double det = m.a * m.d - m.b * m.c;
    _scaleX = std::hypot(m.a, m.b);
    _scaleY = std::hypot(m.c, m.d) * (det < 0 ? -1 : 1);
    // A zero (a, b) has no direction; the test also keeps atan2 from turning a negative zero in
    // `a` into half a turn.
    _rotation = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) / DEG;
    markDisplayChanged();
}

void DisplayObject::setTimelinePlacement(double x, double y, double scaleX, double scaleY, double rotation) {
    // Written as a negated test so that a NaN scale fails it and takes the general path, as do
    // zero, negative and infinite scales.
    if (rotation != 0 || !(scaleX > 0 && scaleY > 0 && std::isfinite(scaleX) && std::isfinite(scaleY))) {
        setTimelineMatrix(Matrix::fromBox(scaleX, scaleY, rotation * DEG, x, y));
        return;
    }
    // Most placements neither turn nor flip: the matrix is then fromBox's without its sine and cosine, and
    // its parts come back as they were given.
    _matrix = {scaleX, 0.0, -0.0, scaleY, x, y};
    _x = x;
    _y = y;
    _scaleX = scaleX;
    _scaleY = scaleY;
    _rotation = 0;
    markDisplayChanged();
}

double DisplayObject::width() const { return boundsThrough(_matrix).width; }
double DisplayObject::height() const { return boundsThrough(_matrix).height; }

// Measures the width at scaleX 1 and divides: unrotated content 50 wide set to 100 gets scaleX 2.
// Measuring at 1 rather than at the current scale lets an object recover from scaleX 0. Without
// any width nothing changes, and the transform is not marked as set by code.
void DisplayObject::setWidth(double w) {
    const double local = boundsThrough(Matrix::fromBox(1, _scaleY, _rotation * DEG, 0, 0)).width;
    if (local <= 0) return;
    setScaleX(w / local);
}

void DisplayObject::setHeight(double h) {
    const double local = boundsThrough(Matrix::fromBox(_scaleX, 1, _rotation * DEG, 0, 0)).height;
    if (local <= 0) return;
    setScaleY(h / local);
}

// The order matters: the object's own matrix applies first, then each parent's outwards, the
// topmost ancestor's included. A child at x 10 in a parent at x 100 with scale 2 lands at 10 * 2 +
// 100 = 120.
Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = _matrix;
    for (auto p = parent(); p; p = p->parent()) m = m.then(p->_matrix);
    return m;
}

// Keeps two weak links in step, from this object to its mask and back. The old mask's back link is
// cleared only while it still points here, since another object may have taken that mask over.
// Clearing a mask on an object without rare looks creates no record. With a non-null mask, this
// object must already be owned by a shared pointer.
void DisplayObject::setMask(const Ptr<DisplayObject>& m) {
    if (auto old = mask(); old && old->_looks && old->_looks->maskedObject.lock().get() == this) old->_looks->maskedObject.reset();
    if (m || _looks) looks().mask = m;
    if (m) m->looks().maskedObject = std::static_pointer_cast<DisplayObject>(shared_from_this());
    invalidate();
}

Ptr<Stage> DisplayObject::stage() const {
    const DisplayObject* top = this;
    Ptr<Container> p = parent();
    Ptr<DisplayObject> keep;
    while (p) {
        // Holds the ancestor that `top` points to once `p` moves on; otherwise `top` could dangle
        // after the loop.
        keep = p;
        top = p.get();
        p = p->parent();
    }
    if (auto* s = objectCast<Stage>(top))
        return std::static_pointer_cast<Stage>(const_cast<Stage*>(s)->shared_from_this());
    return nullptr;
}

// The root flag is tested before the parent, starting with this object, so the nearest flagged
// object wins. Without one, the walk ends at the child of the stage or at the topmost ancestor;
// the stage is its own root.
Ptr<DisplayObject> DisplayObject::root() const {
    auto self = std::static_pointer_cast<DisplayObject>(const_cast<DisplayObject*>(this)->shared_from_this());
    if (dynamic_cast<const Stage*>(this)) return self;
    Ptr<DisplayObject> current = self;
    while (true) {
        if (current->_isRoot) return current;
        auto p = current->parent();
        if (!p) return current;
        if (dynamic_cast<Stage*>(p.get())) return current;
        current = p;
    }
}

// An all-zero rectangle means no content, and is placed as a point at the transformed origin so
// the object still reports where it is. The second parameter is unused because the full bounds
// always satisfy it.
Rectangle DisplayObject::boundsThrough(const Matrix& m, const Rectangle*) const {
    const Rectangle r = contentBounds();
    if (r.isEmpty() && r.width == 0 && r.height == 0 && r.x == 0 && r.y == 0) {
        const Point p = m.apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return m.applyBounds(r);
}

// Goes up to the topmost ancestor and back down through the target's inverse, so the two objects
// need the same topmost ancestor for a meaningful result.
Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m;
    if (targetSpace && targetSpace != this) m = concatenatedMatrix().then(targetSpace->concatenatedMatrix().inverted());
    return boundsThrough(m);
}

bool DisplayObject::hitShape(const Point& local) const { return hitContent(local); }

double DisplayObject::mouseX() const { return globalToLocal(Stage::pointerPosition()).x; }
double DisplayObject::mouseY() const { return globalToLocal(Stage::pointerPosition()).y; }

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (shapeFlag) return hitShape(globalToLocal({x, y}));
    const Rectangle r = boundsThrough(concatenatedMatrix());
    // All four edges count as inside: bounds from 0 to 50 include x = 50.
    return x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}

// Compares upright bounding boxes, so two turned objects can test true without their painted areas
// touching.
bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return boundsThrough(concatenatedMatrix()).intersects(other.boundsThrough(other.concatenatedMatrix()));
}

Ptr<EventDispatcher> DisplayObject::eventParent() const { return parent(); }

bool DisplayObject::mapPoint(double& x, double& y, bool toStage) const {
    const Point p = toStage ? localToGlobal({x, y}) : globalToLocal({x, y});
    x = p.x;
    y = p.y;
    return true;
}

// Enters the object in the broadcast list at its first change of a frame listener; the flag
// prevents a second entry. The entry is not withdrawn here when listeners go, which is why
// anyListening asks each object again.
void DisplayObject::listenersChanged(std::string_view type) {
    if (_inFrameBroadcast) return;
    if (type != Event::ENTER_FRAME && type != Event::EXIT_FRAME && type != Event::FRAME_CONSTRUCTED) return;
    _inFrameBroadcast = true;
    FrameBroadcast::listeners().push_back(std::static_pointer_cast<DisplayObject>(shared_from_this()));
}

}  // namespace rt
