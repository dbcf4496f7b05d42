#include "runtime/load/SymbolFactory.hpp"

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <span>

#include "runtime/audio/Sound.hpp"
#include "runtime/core/BlockCache.hpp"
#include "runtime/core/PoolAllocator.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BlurFilter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/ColorMatrixFilter.hpp"
#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SvgImage.hpp"
#include "runtime/text/Fonts.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/LoadInfo.hpp"

namespace rt {

namespace {

// What a symbol's timeline needs to know of where it is: the domain the package's classes went into
// (weak: the domain owns the definitions that own the timeline) and the package. Shared by the
// package's timelines.
struct Home {
    Home(std::weak_ptr<ClassDomain> domain, std::shared_ptr<const Package> package, std::weak_ptr<LoadInfo> info, std::size_t bytes)
        : domain(std::move(domain)), package(std::move(package)), info(std::move(info)),
          memory(std::max<std::size_t>(bytes, 1), BlockCache::main().resource()) {}

    std::weak_ptr<ClassDomain> domain;
    std::shared_ptr<const Package> package;
    std::weak_ptr<LoadInfo> info;
    /// The origin the package's shapes, texts and images share while any of them lives (weak, so the
    /// timeline that holds this does not keep the domain alive).
    std::shared_ptr<std::weak_ptr<const Origin>> shared = std::make_shared<std::weak_ptr<const Origin>>();

    [[nodiscard]] std::shared_ptr<const Origin> origin() const {
        if (auto o = shared->lock()) return o;
        auto o = std::make_shared<Origin>();
        o->domain = domain.lock();
        o->url = package->url;
        o->info = info;
        *shared = o;
        return o;
    }

    /// The one block (grown when short) that the lists of the package's timelines take their memory from,
    /// given back to the block cache with the last of them. Main thread only.
    mutable std::pmr::monotonic_buffer_resource memory;
    /// The drawings of the package's shapes, in that block, destroyed with the home.
    mutable Graphics::Store drawings{&memory};
};

GraphicsFill gradientFill(const Paint& p) {
    GraphicsFill f;
    f.kind = p.kind == Paint::Kind::Linear ? GraphicsFill::Kind::Linear : GraphicsFill::Kind::Radial;
    for (const Paint::Stop& s : p.stops) f.stops.push_back({s.color, s.alpha, s.offset * 255});
    // The gradient square spans -819.2..819.2; a linear gradient maps it onto the line from (x1, y1) to
    // (x2, y2), a radial one onto the circle of radius r around (x1, y1).
    constexpr double SIDE = 1638.4;
    if (p.kind == Paint::Kind::Linear) {
        const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
        f.matrix = {dx / SIDE, dy / SIDE, -dy / SIDE, dx / SIDE, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2};
    } else {
        f.matrix = {2 * p.r / SIDE, 0, 0, 2 * p.r / SIDE, p.x1, p.y1};
    }
    return f;
}

// The commands drawShape pushes for `items` (the line style, the fill's start and end, the figure).
std::size_t commandCount(std::span<const ShapeItem> items) {
    std::size_t n = 0;
    for (const ShapeItem& s : items) {
        n += 1 + (s.fill.kind != Paint::Kind::None ? 2 : 0);
        switch (s.kind) {
            case ShapeItem::Kind::Rect:
            case ShapeItem::Kind::Ellipse: n += 6; break;
            case ShapeItem::Kind::RoundRect: n += 10; break;
            case ShapeItem::Kind::Path: n += s.path.size(); break;
        }
    }
    return n;
}

// `store`: where the drawing lives, which `keeper` keeps alive.
void drawShape(Graphics& g, std::span<const ShapeItem> items, Graphics::Store& store, const std::shared_ptr<const void>& keeper) {
    g.reserve(commandCount(items), store);
    for (const ShapeItem& s : items) {
        if (s.stroke.kind == Paint::Kind::Solid) {
            g.lineStyle(s.strokeWidth, s.stroke.color, s.stroke.alpha);
        } else if (s.stroke.kind != Paint::Kind::None) {
            g.lineStyle(s.strokeWidth, s.stroke.stops.front().color, s.stroke.stops.front().alpha);
            GraphicsFill f = gradientFill(s.stroke);
            g.lineGradientStyle(f.kind == GraphicsFill::Kind::Radial, std::move(f.stops), f.matrix);
        } else {
            g.lineStyle();
        }
        const bool filled = s.fill.kind != Paint::Kind::None;
        if (s.fill.kind == Paint::Kind::Solid) {
            g.beginFill(s.fill.color, s.fill.alpha);
        } else if (filled) {
            GraphicsFill f = gradientFill(s.fill);
            g.beginGradientFill(f.kind == GraphicsFill::Kind::Radial, std::move(f.stops), f.matrix);
        }
        switch (s.kind) {
            case ShapeItem::Kind::Rect: g.drawRect(s.x, s.y, s.w, s.h); break;
            case ShapeItem::Kind::RoundRect: g.drawRoundRect(s.x, s.y, s.w, s.h, 2 * s.radius); break;
            case ShapeItem::Kind::Ellipse: g.drawEllipse(s.x, s.y, s.w, s.h); break;
            case ShapeItem::Kind::Path: {
                Point start;
                for (const PathCommand& c : s.path) {
                    switch (c.op) {
                        case PathCommand::Op::Move:
                            g.moveTo(c.v[0], c.v[1]);
                            start = {c.v[0], c.v[1]};
                            break;
                        case PathCommand::Op::Line: g.lineTo(c.v[0], c.v[1]); break;
                        case PathCommand::Op::Quad: g.curveTo(c.v[0], c.v[1], c.v[2], c.v[3]); break;
                        case PathCommand::Op::Cubic: g.cubicCurveTo(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); break;
                        case PathCommand::Op::Close: g.lineTo(start.x, start.y); break;
                    }
                }
                break;
            }
        }
        if (filled) g.endFill();
    }
    g.keep(keeper);
}

// The keys of a child with what each leaves out carried over from the key before, into `out`.
void resolveKeys(std::span<const KeyDef> keys, std::pmr::vector<TimelineKey>& out) {
    out.reserve(keys.size());
    TimelineKey k;
    for (const KeyDef& def : keys) {
        k.frame = def.frame;
        k.x = def.x.value_or(k.x);
        k.y = def.y.value_or(k.y);
        k.scaleX = def.scaleX.value_or(k.scaleX);
        k.scaleY = def.scaleY.value_or(k.scaleY);
        k.rotation = def.rotation.value_or(k.rotation);
        k.alpha = def.alpha.value_or(k.alpha);
        if (def.color) {
            k.hasColor = true;
            k.color = *def.color;
        }
        k.tween = keyTweenFromName(def.tween);
        out.push_back(k);
    }
}

Ptr<TextField> makeText(const TextDef& t) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    if (!t.font.empty()) format.font = t.font;
    format.size = t.size;
    format.color = t.color;
    format.bold = t.bold;
    format.italic = t.italic;
    format.underline = t.underline;
    format.align = textAlignFromName(t.align).value_or(TextAlign::Left);
    field->setDefaultTextFormat(format);
    field->setWidth(t.w);
    field->setHeight(t.h);
    field->setMultiline(t.multiline);
    field->setWordWrap(t.wordWrap);
    field->setSelectable(t.selectable || t.input);
    field->setEmbedFonts(t.embedFonts);
    if (t.input) field->setType(TextField::Type::Input);
    if (t.html) field->setHtmlText(t.text);
    else field->setText(t.text);
    return field;
}

// A new display object showing the same decoded image.
Ptr<DisplayObject> copyPicture(const DisplayObject& picture) {
    if (auto* bitmap = dynamic_cast<const Bitmap*>(&picture)) return std::make_shared<Bitmap>(bitmap->bitmapData(), true);
    if (auto* svg = dynamic_cast<const SvgImage*>(&picture)) return svg->duplicate();
    return std::make_shared<DisplayObject>();
}

// `drawing`: a shape child's figures, drawn once for every instance of it (its commands are shared).
Ptr<DisplayObject> makeLeaf(const Package& package, const ChildDef& def, const Graphics* drawing) {
    switch (def.kind) {
        case ChildDef::Kind::Shape: return drawing ? makePooled<Shape>(*drawing) : makePooled<Shape>();
        case ChildDef::Kind::Image:
            if (const ImageDef* image = package.image(def.ref); image && image->picture) return copyPicture(*image->picture);
            break;
        case ChildDef::Kind::Text: return makeText(def.text);
        case ChildDef::Kind::Symbol: break;
    }
    return std::make_shared<DisplayObject>();
}

// A filter setting as written: "#rrggbb" a colour, true/false, else a number.
Value settingValue(const std::string& text) {
    if (text.starts_with("#")) return Value(static_cast<double>(std::stoul(text.substr(1), nullptr, 16)));
    if (text == "true" || text == "false") return Value(text == "true");
    return Value(Value(text).toNumber());
}

std::shared_ptr<BitmapFilter> makeFilter(const FilterDef& def) {
    std::shared_ptr<BitmapFilter> filter;
    if (def.kind == "dropShadow") filter = std::make_shared<DropShadowFilter>();
    else if (def.kind == "glow") filter = std::make_shared<GlowFilter>();
    else if (def.kind == "blur") filter = std::make_shared<BlurFilter>();
    else {
        auto matrix = std::make_shared<ColorMatrixFilter>();
        if (def.matrix.size() == matrix->matrix.size()) std::copy(def.matrix.begin(), def.matrix.end(), matrix->matrix.begin());
        filter = matrix;
    }
    for (const auto& [name, text] : def.settings) filter->set(name, settingValue(text));
    return filter;
}

// The first setting no filter of that kind has, or "".
std::string unknownSetting(std::span<const FilterDef> defs) {
    for (const FilterDef& def : defs) {
        const auto filter = makeFilter(def);
        for (const auto& [name, text] : def.settings)
            if (!filter->classInfo().find(name)) return def.kind + " has no setting " + name;
    }
    return {};
}

void checkFieldFilters(const Package& package, const SymbolDef& symbol, const FieldValue& v) {
    if (v.type == FieldValue::Type::Filters && !v.filters.empty())
        if (auto bad = unknownSetting(v.filters); !bad.empty()) throw PackageError(package.where(symbol.offset, bad));
    for (const auto& [name, item] : v.items) checkFieldFilters(package, symbol, item);
}

FilterList makeFilters(std::span<const FilterDef> defs) {
    FilterList list;
    for (const FilterDef& f : defs) list.push_back(makeFilter(f));
    return list;
}

// Masks name siblings, which may join the clip on any frame: a masked child finds its mask when it
// joins, and a mask finds the children it masks.
void linkMasksOnJoining(const Ptr<DisplayObject>& object, const std::string& mask, const std::vector<std::string>& masks) {
    if (mask.empty() && masks.empty()) return;
    std::weak_ptr<DisplayObject> weak = object;
    object->addEventListener(Event::ADDED, listener<Event>([weak, mask, masks](Event& e) {
        auto self = weak.lock();
        auto parent = self ? self->parent() : nullptr;
        if (!parent || e.target().get() != self.get()) return;
        if (!mask.empty())
            if (auto m = parent->getChildByName(mask)) self->setMask(m);
        for (const std::string& name : masks)
            if (auto masked = parent->getChildByName(name)) masked->setMask(self);
    }));
}

FrameAction frameAction(const ActionDef& a) {
    FrameAction action{.frame = a.frame};
    switch (a.kind) {
        case ActionDef::Kind::Stop: action.kind = FrameAction::Kind::Stop; break;
        case ActionDef::Kind::Play: action.kind = FrameAction::Kind::Play; break;
        case ActionDef::Kind::GotoAndPlay:
        case ActionDef::Kind::GotoAndStop: {
            action.kind = a.kind == ActionDef::Kind::GotoAndPlay ? FrameAction::Kind::GotoAndPlay : FrameAction::Kind::GotoAndStop;
            action.toFrame = !a.target.empty() && a.target.find_first_not_of("0123456789") == std::string::npos;
            if (action.toFrame) action.targetFrame = std::stoi(a.target);
            else action.target = a.target;
            break;
        }
        case ActionDef::Kind::Dispatch:
            action.kind = FrameAction::Kind::Dispatch;
            action.target = a.target;
            break;
    }
    return action;
}

// The bytes the lists of a symbol's timeline take (each list is reserved to its size at once; a drawing slot
// for every child once one is a shape, a definition slot for every child once one is a nested symbol).
std::size_t timelineBytes(const SymbolDef& symbol) {
    constexpr std::size_t ALIGNMENT = alignof(std::max_align_t);
    std::size_t keys = 0, drawings = 0, nested = 0;
    for (const ChildDef& c : symbol.children) {
        keys += c.keys.size();
        if (c.kind == ChildDef::Kind::Symbol) nested = symbol.children.size() * sizeof(const Definition*) + ALIGNMENT;
        if (c.kind == ChildDef::Kind::Shape)
            drawings += Graphics::drawingBytes() + commandCount(c.shape) * sizeof(Graphics::Command) + 2 * ALIGNMENT;
    }
    return drawings + nested + symbol.labels.size() * sizeof(FrameLabel) + symbol.actions.size() * sizeof(FrameAction) +
           symbol.sounds.size() * sizeof(TimelineSound) + keys * sizeof(TimelineKey) +
           symbol.children.size() * (sizeof(TimelineChild) + (drawings ? sizeof(Graphics) : 0) + ALIGNMENT) + 7 * ALIGNMENT;
}

// A timeline's hold on its package's home: a base, so that the home, whose memory the timeline's lists
// take, outlives them.
struct HomeHold {
    std::shared_ptr<const Home> home;
};

std::size_t childCount(const Package& package) {
    std::size_t n = 0;
    for (const SymbolDef& symbol : package.symbols) n += symbol.children.size();
    return n;
}

// Takes memory from a package's home block and holds the home while what it gave is out: the timelines,
// their control blocks included, live in the block, which outlives them.
template <class T>
struct HomeAllocator {
    using value_type = T;
    std::shared_ptr<const Home> home;

    explicit HomeAllocator(std::shared_ptr<const Home> h) : home(std::move(h)) {}
    template <class U>
    HomeAllocator(const HomeAllocator<U>& other) : home(other.home) {}
    T* allocate(std::size_t n) { return static_cast<T*>(home->memory.allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) { home->memory.deallocate(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const HomeAllocator<U>& other) const { return home == other.home; }
};

bool hasShapes(const SymbolDef& symbol) {
    return std::any_of(symbol.children.begin(), symbol.children.end(),
                       [](const ChildDef& c) { return c.kind == ChildDef::Kind::Shape; });
}

// A symbol's timeline, made once when its package is defined and shared by every instance: its
// children are made from the package's data. Through `home` it keeps the package alive while a clip
// uses it. Its lists (keys and drawings included) take their memory from the package's one block.
class SymbolTimeline final : private HomeHold, public Timeline {
public:
    SymbolTimeline(std::shared_ptr<const Home> homeOfPackage, const SymbolDef& symbol)
        : HomeHold{std::move(homeOfPackage)}, Timeline(&home->memory), _symbol(symbol) {
        totalFrames = symbol.frames;
        labels.reserve(symbol.labels.size());
        for (const auto& [name, frame] : symbol.labels) labels.push_back({name, frame});
        children.reserve(symbol.children.size());
        for (const ChildDef& def : symbol.children) {
            TimelineChild child{def.name, def.firstFrame, def.lastFrame, {}, std::pmr::vector<TimelineKey>(&home->memory)};
            resolveKeys(def.keys, child.keys);
            children.push_back(std::move(child));
        }
        const auto& defs = symbol.children;
        if (hasShapes(symbol)) {
            _drawings.resize(defs.size());
            for (std::size_t i = 0; i < defs.size(); ++i)
                if (defs[i].kind == ChildDef::Kind::Shape) drawShape(_drawings[i], defs[i].shape, home->drawings, home);
        }
        if (std::any_of(defs.begin(), defs.end(), [](const ChildDef& c) { return !c.mask.empty(); })) {
            _masks.resize(defs.size());
            for (std::size_t i = 0; i < defs.size(); ++i)
                if (!defs[i].name.empty())
                    for (const ChildDef& other : defs)
                        if (other.mask == defs[i].name && !other.name.empty()) _masks[i].push_back(other.name);
        }
        if (std::any_of(defs.begin(), defs.end(), [](const ChildDef& c) { return c.kind == ChildDef::Kind::Symbol; }))
            _ownDefinitions.resize(defs.size());
        actions.reserve(symbol.actions.size());
        for (const ActionDef& a : symbol.actions) actions.set(frameAction(a));
        sounds.reserve(symbol.sounds.size());
        for (const FrameSoundDef& s : symbol.sounds) sounds.push_back({s.frame, s.sound, s.loops});
    }

    [[nodiscard]] const SymbolDef& symbol() const { return _symbol; }
    [[nodiscard]] const Package& package() const { return *home->package; }

    /// For each editor field of the symbol, whether objects of class `info` have a member of that name
    /// (set through the member) rather than taking it as a dynamic field. Worked out again whenever the
    /// class differs from the one asked about last (a code class registered anew).
    [[nodiscard]] const std::vector<bool>& fieldsAreMembers(const ClassInfo& info) const {
        if (_fieldsClass != &info) {
            _fieldsAreMembers.clear();
            for (const FieldDef& field : _symbol.fields) _fieldsAreMembers.push_back(info.find(field.name) != nullptr);
            _fieldsClass = &info;
        }
        return _fieldsAreMembers;
    }

    [[nodiscard]] Ptr<DisplayObject> makeChild(std::size_t index) const override {
        const ChildDef& def = _symbol.children[index];
        Ptr<DisplayObject> object;
        if (def.kind == ChildDef::Kind::Symbol) {
            auto domain = home->domain.lock();
            if (!domain) return nullptr;
            // Kept once the home domain itself has the definition (it stays); one its parents have may
            // yet be hidden by a later package of the home domain.
            const Definition*& own = _ownDefinitions[index];
            if (!own) own = domain->ownDefinition(def.ref);
            object = objectPointerCast<DisplayObject>(own ? domain->instantiate(*own) : domain->instantiate(def.ref));
            if (!object) return nullptr;
        } else {
            object = makeLeaf(*home->package, def, _drawings.empty() ? nullptr : &_drawings[index]);
            object->setOrigin(home->origin());
            object->onCreate();
        }
        // A new object is visible and blends normally: only what differs is set (a code class may watch
        // its visibility, so a symbol's instance is told in any case).
        if (!def.visible || def.kind == ChildDef::Kind::Symbol) object->setVisible(def.visible);
        if (def.blendMode != object->blendMode()) object->setBlendMode(def.blendMode);
        if (def.keys.front().color) object->setColorTransform(*def.keys.front().color);
        if (!def.filters.empty()) object->setFilters(makeFilters(def.filters));
        if (!_masks.empty() || !def.mask.empty()) linkMasksOnJoining(object, def.mask, _masks.empty() ? NO_NAMES : _masks[index]);
        return object;
    }

private:
    static inline const std::vector<std::string> NO_NAMES;

    const SymbolDef& _symbol;
    /// The drawing of each shape child, in child order, made once for all instances (empty when the
    /// symbol has no shape).
    std::pmr::vector<Graphics> _drawings{&home->memory};
    /// The names of the siblings each child masks, in child order (empty when no child has a mask).
    std::vector<std::vector<std::string>> _masks;
    /// The definition of each nested symbol child in the home domain itself, once found there (in child
    /// order; empty when the symbol nests none).
    mutable std::pmr::vector<const Definition*> _ownDefinitions{&home->memory};
    mutable const ClassInfo* _fieldsClass = nullptr;
    mutable std::vector<bool> _fieldsAreMembers;
};

std::string chainText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " -> ") + name;
    return text;
}

// How many levels of symbols an instance of each of the package's symbols holds. A nested name is the
// package's own symbol unless the domain itself defines it already (the first definition wins), else
// the definition the domain or its parents have. A symbol that reaches itself again, or a chain of more
// than MAX_NESTING levels, is refused here: building it would never end or would run out of stack.
// `own`: the package's symbol each child names (null when it names none or the domain's), the children of
// all symbols in order, as ownSymbols gives.
std::vector<std::size_t> nestingDepths(const Package& package, const ClassDomain& domain, std::span<const SymbolDef* const> own) {
    const std::size_t count = package.symbols.size();
    // Where each symbol's children start in `own`.
    std::vector<std::size_t> first(count, 0);
    for (std::size_t i = 1; i < count; ++i) first[i] = first[i - 1] + package.symbols[i - 1].children.size();
    std::vector<std::size_t> depth(count, 0);
    std::vector<bool> onPath(count, false);
    std::vector<std::size_t> path;
    const auto names = [&](std::size_t from, std::string last) {
        std::vector<std::string> chain;
        for (std::size_t k = from; k < path.size(); ++k) chain.push_back(package.symbols[path[k]].className);
        chain.push_back(std::move(last));
        return chainText(chain);
    };
    const auto tooDeep = [&](std::string last) {
        const SymbolDef& top = package.symbols[path.front()];
        return PackageError(package.where(top.offset, "symbol " + top.className + " nests symbols more than " +
                                                          std::to_string(SymbolFactory::MAX_NESTING) +
                                                          " levels deep: " + names(0, std::move(last))));
    };
    // The recursion is at most MAX_NESTING deep: a longer path is refused before it goes on.
    const auto visit = [&](const auto& self, std::size_t i) -> std::size_t {
        const SymbolDef& symbol = package.symbols[i];
        if (depth[i]) return depth[i];
        if (onPath[i]) {
            const auto from = static_cast<std::size_t>(std::find(path.begin(), path.end(), i) - path.begin());
            const SymbolDef& first = package.symbols[path[from]];
            throw PackageError(package.where(first.offset, "symbol " + first.className + " nests itself: " +
                                                               names(from, symbol.className)));
        }
        if (path.size() == SymbolFactory::MAX_NESTING) throw tooDeep(symbol.className);
        onPath[i] = true;
        path.push_back(i);
        std::size_t deepest = 0;
        for (std::size_t c = 0; c < symbol.children.size(); ++c) {
            const ChildDef& child = symbol.children[c];
            if (child.kind != ChildDef::Kind::Symbol) continue;
            std::size_t nested = 0;
            const Definition* def = nullptr;
            if (const SymbolDef* mine = own[first[i] + c]) {
                nested = self(self, static_cast<std::size_t>(mine - package.symbols.data()));
            } else if ((def = domain.getDefinition(child.ref))) {
                nested = def->nesting;
            }
            // Levels known already (another package's, or a symbol of this one seen before).
            if (path.size() + nested > SymbolFactory::MAX_NESTING)
                throw tooDeep(def ? child.ref + " (" + def->url + ")" : std::string(child.ref));
            deepest = std::max(deepest, nested);
        }
        path.pop_back();
        onPath[i] = false;
        return depth[i] = deepest + 1;
    };
    for (std::size_t i = 0; i < count; ++i) visit(visit, i);
    return depth;
}

// The symbols being built now, outermost first: a chain of packages can still nest a symbol in itself
// (a later package of the same domain defining a name an earlier one took from the parent domain).
std::vector<const SymbolDef*>& building() {
    static std::vector<const SymbolDef*> symbols;
    return symbols;
}

// The hit area names a child of frame 1.
void linkChildren(Container& container, const SymbolDef& symbol) {
    container.setButtonMode(symbol.buttonMode);
    if (!symbol.hitArea.empty())
        if (auto area = container.getChildByName(symbol.hitArea)) container.setHitArea(area);
}

}  // namespace

Ptr<Sound> SymbolFactory::timelineSound(Clip& clip, const std::string& reference) {
    auto domain = ClassDomain::domainOf(clip);
    return domain ? std::dynamic_pointer_cast<Sound>(domain->instantiate(reference)) : nullptr;
}

Ptr<DisplayObject> SymbolFactory::codeObject(std::string_view code) {
    if (code.empty()) return makePooled<Clip>();
    const ClassRegistry::Factory* factory = ClassRegistry::main().find(code);
    return factory ? std::dynamic_pointer_cast<DisplayObject>((*factory)()) : nullptr;
}

std::string SymbolFactory::codeClassError(const std::string& code) {
    return ClassRegistry::main().has(code) ? "code class " + code + " is not a display object" : "unknown code class " + code;
}

Ptr<DisplayObject> SymbolFactory::build(const SymbolDef& symbol, const std::shared_ptr<const Timeline>& timeline,
                                        const std::shared_ptr<const Origin>& origin, const Package& package,
                                        const BeforeCreate& beforeCreate) {
    auto& outer = building();
    if (outer.size() == MAX_NESTING) {
        std::vector<std::string> chain;
        for (const SymbolDef* s : outer) chain.push_back(s->className);
        chain.push_back(symbol.className);
        throw PackageError(package.where(symbol.offset, "symbols nest more than " + std::to_string(MAX_NESTING) +
                                                            " levels deep: " + chainText(chain)));
    }
    outer.push_back(&symbol);
    struct Leave {
        std::vector<const SymbolDef*>& outer;
        ~Leave() { outer.pop_back(); }
    } leave{outer};
    Ptr<DisplayObject> object = codeObject(symbol.code);
    if (!object) throw PackageError(package.where(symbol.offset, codeClassError(symbol.code)));
    object->setClassName(symbol.className);
    object->setOrigin(origin);
    auto* container = object->asContainer();
    if (auto* clip = container ? container->asClip() : nullptr) {
        clip->setTimeline(timeline);
    } else if (container) {
        // A code class that is a container but no clip takes the children of frame 1 for good.
        for (std::size_t i = 0; i < timeline->children.size(); ++i) {
            const TimelineChild& child = timeline->children[i];
            if (child.firstFrame != 1) continue;
            if (auto made = timeline->makeChild(i)) {
                if (!child.name.empty()) made->setName(child.name);
                if (!child.keys.empty()) {
                    const TimelineKey& k = child.keys.front();
                    made->setTimelinePlacement(k.x, k.y, k.scaleX, k.scaleY, k.rotation);
                    made->setAlpha(k.alpha);
                }
                container->addChild(made);
            }
        }
    }
    if (container) linkChildren(*container, symbol);
    if (beforeCreate) beforeCreate(object);
    object->onCreate();
    if (symbol.fields.empty()) return object;
    object->fields().reserve(object->fields().size() + symbol.fields.size());
    // A name the class has no member of goes straight into the dynamic fields, as Object::set would put it.
    const auto& members = static_cast<const SymbolTimeline&>(*timeline).fieldsAreMembers(object->classInfo());
    for (std::size_t i = 0; i < symbol.fields.size(); ++i) {
        const FieldDef& field = symbol.fields[i];
        if (members[i]) object->set(field.name, fieldValue(field.value, object));
        else object->fields().set(field.name, fieldValue(field.value, object));
    }
    return object;
}

Value SymbolFactory::fieldValue(const FieldValue& v, const Ptr<DisplayObject>& owner) {
    using T = FieldValue::Type;
    switch (v.type) {
        case T::Number:
        case T::Color: return Value(v.number);
        case T::Bool: return Value(v.yes);
        case T::Text:
        case T::Class:
        case T::Op: return Value(v.text);
        case T::Point: return Value::dict({{"x", v.px}, {"y", v.py}});
        case T::Child: {
            auto container = std::dynamic_pointer_cast<Container>(owner);
            auto child = container ? container->getChildByName(v.text) : nullptr;
            return child ? Value(child) : Value(Value::null);
        }
        case T::List: {
            List items;
            for (const auto& [name, item] : v.items) items.push_back(fieldValue(item, owner));
            return Value::list(std::move(items));
        }
        case T::Object: {
            Value dict = Value::dict();
            for (const auto& [name, item] : v.items) dict.asDict().set(name, fieldValue(item, owner));
            return dict;
        }
        case T::Format: {
            auto format = make<TextFormat>();
            for (const auto& [name, item] : v.items)
                format->set(name, name == "font" || name == "align" || name == "url" || name == "target" ? Value(item.text) : settingValue(item.text));
            return Value(format);
        }
        case T::Filters: {
            List filters;
            for (const FilterDef& f : v.filters) filters.push_back(Value(makeFilter(f)));
            return Value::list(std::move(filters));
        }
    }
    return Value();
}

SymbolFactory::Maker SymbolFactory::define(const std::shared_ptr<const Package>& package, const Ptr<ClassDomain>& domain,
                                           const std::weak_ptr<LoadInfo>& info, const std::vector<std::string>& fontPaths) {
    for (const SymbolDef& symbol : package->symbols)
        if (!symbol.code.empty() && !ClassRegistry::main().has(symbol.code))
            throw PackageError(package->where(symbol.offset, "unknown code class " + symbol.code));
    // Every nested symbol and image must exist: in the package itself or in the domain. A nested name is the
    // package's own symbol unless the domain itself defines it already (the first definition wins).
    std::vector<const SymbolDef*> own;
    own.reserve(childCount(*package));
    for (const SymbolDef& symbol : package->symbols)
        for (const ChildDef& child : symbol.children) {
            const SymbolDef*& mine = own.emplace_back();
            if (child.kind == ChildDef::Kind::Symbol) {
                if (!domain->ownDefinition(child.ref)) mine = package->symbol(child.ref);
                if (!mine && !domain->hasDefinition(child.ref)) throw PackageError(package->where(child.offset, "no symbol " + child.ref));
            }
            if (child.kind == ChildDef::Kind::Image && !package->image(child.ref))
                throw PackageError(package->where(child.offset, "no image " + child.ref));
            if (child.filters.empty()) continue;
            if (auto bad = unknownSetting(child.filters); !bad.empty()) throw PackageError(package->where(child.offset, bad));
        }
    for (const SymbolDef& symbol : package->symbols)
        for (const FieldDef& field : symbol.fields) checkFieldFilters(*package, symbol, field.value);
    const std::vector<std::size_t> nesting = nestingDepths(*package, *domain, own);

    std::size_t bytes = 0;
    // Each timeline with its control block, then its lists.
    for (const SymbolDef& symbol : package->symbols)
        bytes += sizeof(SymbolTimeline) + sizeof(HomeAllocator<SymbolTimeline>) + 4 * sizeof(void*) + timelineBytes(symbol);
    const auto home = std::make_shared<const Home>(domain, package, info, bytes);
    auto timelines = std::make_shared<std::vector<std::shared_ptr<const Timeline>>>();
    timelines->reserve(package->symbols.size());
    for (const SymbolDef& symbol : package->symbols)
        timelines->push_back(std::allocate_shared<const SymbolTimeline>(HomeAllocator<SymbolTimeline>(home), home, symbol));

    domain->reserve(package->symbols.size() + package->sounds.size() + package->images.size() + package->fonts.size());
    const auto defineAs = [&](Definition::Kind kind, const std::string& name, decltype(Definition::make) make,
                              std::size_t levels = 0, std::shared_ptr<const void> keep = nullptr) {
        domain->define({kind, name, package->url, info, levels, std::move(make), std::move(keep)});
    };
    // A symbol's definition points at its timeline, which the list of timelines it keeps holds (and the
    // timeline the package): a pointer is all its function holds, so making it allocates nothing.
    for (std::size_t i = 0; i < package->symbols.size(); ++i) {
        defineAs(Definition::Kind::Symbol, package->symbols[i].className,
                 [timeline = &(*timelines)[i]](const std::shared_ptr<const Origin>& origin) -> Ptr<Object> {
                     const auto& own = static_cast<const SymbolTimeline&>(**timeline);
                     return build(own.symbol(), *timeline, origin, own.package());
                 },
                 nesting[i], timelines);
    }
    for (const SoundDef& sound : package->sounds)
        defineAs(Definition::Kind::Sound, sound.className,
                 [frames = sound.frames, name = sound.className](const std::shared_ptr<const Origin>& origin) -> Ptr<Object> {
                     auto made = Sound::fromFrames(frames ? *frames : std::vector<float>());
                     made->setClassName(name);
                     made->setOrigin(origin);
                     return made;
                 });
    for (const ImageDef& image : package->images)
        if (!image.className.empty())
            defineAs(Definition::Kind::Bitmap, image.className,
                     [picture = image.picture, name = image.className](const std::shared_ptr<const Origin>& origin) -> Ptr<Object> {
                         // Each instance has pixels of its own: code draws into bitmaps of a package.
                         auto* bitmap = dynamic_cast<const Bitmap*>(picture.get());
                         Ptr<DisplayObject> copy = bitmap && bitmap->bitmapData()
                                                       ? std::make_shared<Bitmap>(bitmap->bitmapData()->clone(), true)
                                                       : copyPicture(*picture);
                         copy->setClassName(name);
                         copy->setOrigin(origin);
                         copy->onCreate();
                         return copy;
                     });
    // Fonts are registered by name as the package arrives, so text fields anywhere can use them; the
    // domain knows them by name as well (without instances).
    for (const FontDef& font : package->fonts) {
        defineAs(Definition::Kind::Font, font.name, nullptr);
        if (!Fonts::registerFont(font.name, fontPaths.at(&font - package->fonts.data())))
            throw PackageError(package->where(font.offset, "font " + font.name + ": " + font.file + " holds no font"));
    }

    return [package, timelines](const SymbolDef& symbol, const std::shared_ptr<const Origin>& origin, const BeforeCreate& before) {
        const auto i = static_cast<std::size_t>(&symbol - package->symbols.data());
        return build(symbol, (*timelines)[i], origin, *package, before);
    };
}

}  // namespace rt
