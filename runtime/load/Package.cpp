#include "runtime/load/Package.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>

#include "runtime/load/NumberText.hpp"

namespace rt {

namespace {

// Whether the name or value `s` is `word`; compares up to the first difference, so it never reads past
// the end of `s`.
template <std::size_t N>
bool is(const char* s, const char (&word)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (s[i] != word[i]) return false;
    return true;
}

// Whether a node of the document is an element: only elements have names (text and CDATA have none, and the
// parse keeps no other kind of node), which spares asking each node its type.
bool isElement(const char* name) { return *name != 0; }

// White space as isspace has it in the C locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* orEmpty(const char* value) { return value ? value : ""; }

// The value of the element's first attribute of that name; nullptr when it has none.
const char* valueOf(const pugi::xml_node& n, const char* name) {
    const pugi::xml_attribute a = n.attribute(name);
    return a ? a.value() : nullptr;
}

// The values of the attributes a reader takes (nullptr where the element has none), found in one pass
// over the element's attributes; the first of a name counts, as with pugixml's own lookup by name.
template <std::size_t N>
class Attributes {
public:
    Attributes(const pugi::xml_node& n, const std::array<const char*, N>& names) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            for (std::size_t i = 0; i < N; ++i)
                if (!_values[i] && name[0] == names[i][0] && std::strcmp(name, names[i]) == 0) {
                    _values[i] = a.value();
                    break;
                }
        }
    }
    [[nodiscard]] const char* operator[](std::size_t i) const { return _values[i]; }

private:
    std::array<const char*, N> _values{};
};

// Reads one package file; every error names the file and the line of the element at fault.
class Parser {
public:
    explicit Parser(Package& package) : _p(package) {}

    [[noreturn]] [[gnu::cold, gnu::noinline]] void fail(const pugi::xml_node& node, std::string_view message) const {
        throw PackageError(_p.where(static_cast<std::size_t>(node.offset_debug()), message));
    }

    // "\"text\" says (what)": out of line, so that the readers of values stay small.
    [[noreturn]] [[gnu::cold, gnu::noinline]] void failOn(const pugi::xml_node& node, std::string_view text, const char* says,
                                                        const char* what = nullptr) const {
        fail(node, "\"" + std::string(text) + "\" " + says + (what ? std::string(" (") + what + ")" : std::string()));
    }

    // `value` as a number; `fallback` when the attribute is missing.
    double number(const pugi::xml_node& node, const char* value, const char* what, double fallback) const {
        return value ? parseNumber(node, value, what) : fallback;
    }

    double number(const pugi::xml_node& node, const char* name, double fallback) const {
        return number(node, valueOf(node, name), name, fallback);
    }

    // Whether `text` is a number (spaces and a '+' before it allowed), read into `v`.
    static bool readsAsNumber(std::string_view text, double& v) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        while (begin < end && *begin == ' ') ++begin;
        if (begin < end && *begin == '+') ++begin;
        auto [ptr, ec] = readNumber(begin, end, v);
        return ec == std::errc() && ptr == end && begin != end;
    }

    double parseNumber(const pugi::xml_node& node, std::string_view text, const char* what) const {
        double v = 0;
        if (!readsAsNumber(text, v)) failOn(node, text, "is not a number", what);
        return v;
    }

    int integer(const pugi::xml_node& node, const char* value, const char* what, int fallback) const {
        return value ? parseInteger(node, value, what) : fallback;
    }

    // A number an int holds, its fraction cut; NaN, infinities and numbers beyond the range fail.
    int parseInteger(const pugi::xml_node& node, std::string_view text, const char* what) const {
        const double v = parseNumber(node, text, what);
        if (!(v > double(INT_MIN) - 1 && v < double(INT_MAX) + 1))
            failOn(node, text, "is out of range", what);
        return static_cast<int>(v);
    }

    bool yes(const pugi::xml_node& node, const char* value, bool fallback) const {
        return value ? parseYes(node, value) : fallback;
    }

    bool parseYes(const pugi::xml_node& node, std::string_view text) const {
        if (text == "true" || text == "yes" || text == "1") return true;
        if (text == "false" || text == "no" || text == "0") return false;
        failOn(node, text, "is neither true nor false");
    }

    std::uint32_t parseColor(const pugi::xml_node& node, std::string_view text) const {
        std::string_view digits = text;
        if (digits.starts_with("#")) digits.remove_prefix(1);
        else if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
        std::uint32_t v = 0;
        bool ok = !digits.empty() && digits.size() <= 6;
        for (std::size_t i = 0; ok && i < digits.size(); ++i) {
            const char c = digits[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            ok = digit >= 0;
            v = v * 16 + static_cast<std::uint32_t>(digit);
        }
        if (!ok) failOn(node, text, "is not a colour");
        return v;
    }

    // `value`, which must be there and not empty.
    const char* required(const pugi::xml_node& node, const char* value, const char* name) const {
        if (!value || !*value) fail(node, "<" + std::string(node.name()) + "> needs " + name);
        return value;
    }

    const char* required(const pugi::xml_node& node, const char* name) const {
        return required(node, valueOf(node, name), name);
    }

    void package(const pugi::xml_node& root) {
        if (!is(root.name(), "package")) fail(root, "the root element must be <package>");
        _p.mainClass = root.attribute("main").value();
        _p.frameRate = number(root, "frameRate", 30);
        if (_p.frameRate <= 0) fail(root, "frameRate must be above 0");
        // Symbols counted first, so that their list is allocated once and no symbol is moved as it grows.
        std::size_t symbols = 0;
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) symbols += is(n.name(), "symbol");
        _p.symbols.reserve(symbols);
        _p.symbolIndex.reserve(symbols);
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            const char* kind = n.name();
            if (!isElement(kind)) continue;
            if (is(kind, "symbol")) {
                symbol(n);
            } else if (is(kind, "font")) {
                FontDef f{required(n, "name"), required(n, "file"), yes(n, valueOf(n, "bold"), false),
                          yes(n, valueOf(n, "italic"), false), offset(n)};
                _p.fonts.push_back(std::move(f));
            } else if (is(kind, "image")) {
                ImageDef img;
                img.id = required(n, "id");
                img.file = required(n, "file");
                img.className = n.attribute("class").value();
                img.offset = offset(n);
                _p.images.push_back(std::move(img));
            } else if (is(kind, "sound")) {
                SoundDef s;
                s.className = required(n, "class");
                s.file = required(n, "file");
                s.offset = offset(n);
                _p.sounds.push_back(std::move(s));
            } else {
                fail(n, "unknown element <" + std::string(kind) + "> in <package>");
            }
        }
    }

    static std::size_t offset(const pugi::xml_node& n) { return static_cast<std::size_t>(n.offset_debug()); }

    // "3" or "1-10"; "" the whole timeline.
    void spanOf(const pugi::xml_node& n, std::string_view text, int frames, int& first, int& last) const {
        first = 1;
        last = frames;
        if (text.empty()) return;
        const auto dash = text.find('-');
        first = parseInteger(n, text.substr(0, dash), "frames");
        last = dash == std::string_view::npos ? first : parseInteger(n, text.substr(dash + 1), "frames");
        if (first < 1 || last < first || last > frames)
            fail(n, "frames \"" + std::string(text) + "\" is not a span of 1-" + std::to_string(frames));
    }

    // Made in place at the end of the package's symbols: a symbol is large, and the list is allocated once.
    void symbol(const pugi::xml_node& n) {
        enum { CLASS, CODE, FRAMES, BUTTON_MODE, HIT_AREA };
        const Attributes<5> at(n, {"class", "code", "frames", "buttonMode", "hitArea"});
        SymbolDef& s = _p.symbols.emplace_back();
        s.className = required(n, at[CLASS], "class");
        s.code = orEmpty(at[CODE]);
        s.frames = integer(n, at[FRAMES], "frames", 1);
        if (s.frames < 1) fail(n, "a symbol has at least one frame");
        s.buttonMode = yes(n, at[BUTTON_MODE], false);
        s.hitArea = orEmpty(at[HIT_AREA]);
        s.offset = offset(n);
        // Counted first, so that each list is allocated once.
        std::size_t labels = 0, children = 0, actions = 0, fields = 0;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            const char* kind = c.name();
            labels += is(kind, "label");
            children += is(kind, "child");
            actions += is(kind, "action");
            fields += is(kind, "field");
        }
        s.labels.reserve(labels);
        s.children.reserve(children);
        s.actions.reserve(actions);
        s.fields.reserve(fields);
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            const char* kind = c.name();
            if (!isElement(kind)) continue;
            if (is(kind, "child")) {
                child(c, s.frames, s.children.emplace_back());
            } else if (is(kind, "label")) {
                enum { FRAME, NAME };
                const Attributes<2> label(c, {"frame", "name"});
                const int frame = integer(c, label[FRAME], "frame", 1);
                if (frame < 1 || frame > s.frames) fail(c, "label frame out of range");
                s.labels.emplace_back(required(c, label[NAME], "name"), frame);
            } else if (is(kind, "action")) {
                action(c, s.frames, s.actions.emplace_back());
            } else if (is(kind, "sound")) {
                FrameSoundDef snd{integer(c, valueOf(c, "frame"), "frame", 1), required(c, "ref"),
                                  integer(c, valueOf(c, "loops"), "loops", 0)};
                if (snd.frame < 1 || snd.frame > s.frames) fail(c, "sound frame out of range");
                s.sounds.push_back(std::move(snd));
            } else if (is(kind, "field")) {
                FieldDef& f = s.fields.emplace_back();
                item(c, true, f.name, f.value);
            } else {
                fail(c, "unknown element <" + std::string(kind) + "> in <symbol>");
            }
        }
        if (!_p.symbolIndex.try_emplace(s.className, _p.symbols.size() - 1).second)
            fail(n, "symbol " + s.className + " is defined twice");
    }

    void child(const pugi::xml_node& n, int frames, ChildDef& c) {
        c.offset = offset(n);
        // The keys counted first, so that their list is allocated once, and the colour of the first placement found.
        std::size_t keys = 1;
        pugi::xml_node color;
        for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling()) {
            const char* kind = e.name();
            keys += is(kind, "key");
            if (!color && is(kind, "color")) color = e;
        }
        c.keys.reserve(keys);
        KeyDef& first = c.keys.emplace_back();
        // The child's own attributes and its first placement in one pass; a placement that does not read fails
        // once the child's own have read.
        std::string_view span, blend;
        const char* frame = nullptr;
        pugi::xml_attribute unread;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            if (is(name, "name")) c.name = a.value();
            else if (is(name, "frames")) span = a.value();
            else if (is(name, "visible")) c.visible = parseYes(n, a.value());
            else if (is(name, "blend")) blend = a.value();
            else if (is(name, "mask")) c.mask = a.value();
            else if (is(name, "symbol")) c.ref = a.value();
            else if (!placement(a, name, first, frame) && !unread) unread = a;
        }
        spanOf(n, span, frames, c.firstFrame, c.lastFrame);
        if (!blend.empty()) {
            c.blendMode = blendModeFromName(blend);
            if (c.blendMode == BlendMode::Normal && blend != "normal") fail(n, "unknown blend mode \"" + std::string(blend) + "\"");
        }
        if (unread) failOn(n, unread.value(), "is not a number", unread.name());
        placed(n, color, first);
        first.frame = c.firstFrame;
        first.tween.clear();

        bool hasContent = !c.ref.empty();
        for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling()) {
            const char* kind = e.name();
            if (!isElement(kind)) continue;
            if (is(kind, "key")) {
                KeyDef& k = c.keys.emplace_back();
                k.frame = integer(e, key(e, k), "frame", 0);
                if (k.frame < c.firstFrame || k.frame > c.lastFrame) fail(e, "key frame outside the child's frames");
                if (k.frame == c.firstFrame) {
                    merge(c.keys.front(), k);
                    c.keys.pop_back();
                } else if (k.frame <= c.keys[c.keys.size() - 2].frame) {
                    fail(e, "key frames must ascend");
                }
            } else if (is(kind, "shape") || is(kind, "text") || is(kind, "image")) {
                if (hasContent) fail(e, "a child holds one symbol, shape, text or image");
                hasContent = true;
                if (is(kind, "shape")) {
                    c.kind = ChildDef::Kind::Shape;
                    shape(e, c.shape);
                } else if (is(kind, "text")) {
                    c.kind = ChildDef::Kind::Text;
                    text(e, c.text);
                } else {
                    c.kind = ChildDef::Kind::Image;
                    c.ref = required(e, "ref");
                }
            } else if (is(kind, "filters")) {
                // A later <filters> takes the place of an earlier one.
                c.filters.clear();
                filters(e, c.filters);
            } else if (is(kind, "color")) {
                // Read with the first placement.
            } else {
                fail(e, "unknown element <" + std::string(kind) + "> in <child>");
            }
        }
        if (!hasContent) fail(n, "a child needs a symbol, shape, text or image");
    }

    static void merge(KeyDef& into, const KeyDef& k) {
        for (auto [dst, src] : {std::pair{&into.x, &k.x}, {&into.y, &k.y}, {&into.scaleX, &k.scaleX}, {&into.scaleY, &k.scaleY},
                                {&into.rotation, &k.rotation}, {&into.alpha, &k.alpha}})
            if (*src) *dst = *src;
        if (k.color) into.color = k.color;
    }

    // A <key>: its placement, in one pass over its attributes (packages hold many keys, and looking each name
    // up walks the list). Returns its `frame` attribute (nullptr: none).
    const char* key(const pugi::xml_node& n, KeyDef& k) const {
        const char* frame = nullptr;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            if (!placement(a, name, k, frame)) failOn(n, a.value(), "is not a number", name);
        }
        placed(n, n.first_child() ? n.child("color") : pugi::xml_node(), k);
        return frame;
    }

    // Takes the attribute `name` into the placement `k` if it is one (the last of a name counts), and a key's
    // `frame` into `frame` (the first counts); false when it is a placement whose number does not read.
    bool placement(const pugi::xml_attribute& a, const char* name, KeyDef& k, const char*& frame) const {
        std::optional<double>* into = nullptr;
        bool scale = false;
        switch (name[0]) {
            case 'x':
                if (is(name, "x")) into = &k.x;
                break;
            case 'y':
                if (is(name, "y")) into = &k.y;
                break;
            case 's':
                if (is(name, "scaleX")) into = &k.scaleX;
                else if (is(name, "scaleY")) into = &k.scaleY;
                else if (is(name, "scale")) into = &k.scaleX, scale = true;
                break;
            case 'r':
                if (is(name, "rotation")) into = &k.rotation;
                break;
            case 'a':
                if (is(name, "alpha")) into = &k.alpha;
                break;
            case 't':
                if (is(name, "tween")) k.tween = a.value();
                break;
            case 'f':
                if (!frame && is(name, "frame")) frame = a.value();
                break;
        }
        if (!into) return true;
        double v = 0;
        if (!readsAsNumber(a.value(), v)) return false;
        *into = v;
        if (scale) k.scaleY = v;
        return true;
    }

    // What a placement checks once its attributes are read: the tween, and the colour `ct` (its <color>, if any).
    void placed(const pugi::xml_node& n, const pugi::xml_node& ct, KeyDef& k) const {
        if (!k.tween.empty() && k.tween != "linear" && k.tween != "easeIn" && k.tween != "easeOut" && k.tween != "easeInOut")
            fail(n, "unknown tween \"" + k.tween + "\"");
        if (ct) {
            enum { TINT, RED, GREEN, BLUE, RED_OFFSET, GREEN_OFFSET, BLUE_OFFSET, ALPHA_OFFSET, ALPHA };
            const Attributes<9> at(ct, {"tint", "redMultiplier", "greenMultiplier", "blueMultiplier", "redOffset", "greenOffset",
                                        "blueOffset", "alphaOffset", "alphaMultiplier"});
            ColorTransform t;
            if (const char* tint = at[TINT]; tint && *tint) {
                t.setColor(parseColor(ct, tint));
            } else {
                t.redMultiplier = number(ct, at[RED], "redMultiplier", 1);
                t.greenMultiplier = number(ct, at[GREEN], "greenMultiplier", 1);
                t.blueMultiplier = number(ct, at[BLUE], "blueMultiplier", 1);
                t.redOffset = number(ct, at[RED_OFFSET], "redOffset", 0);
                t.greenOffset = number(ct, at[GREEN_OFFSET], "greenOffset", 0);
                t.blueOffset = number(ct, at[BLUE_OFFSET], "blueOffset", 0);
                t.alphaOffset = number(ct, at[ALPHA_OFFSET], "alphaOffset", 0);
            }
            t.alphaMultiplier = number(ct, at[ALPHA], "alphaMultiplier", 1);
            k.color = t;
        }
    }

    Paint gradient(const pugi::xml_node& g) const {
        Paint p;
        p.kind = is(g.name(), "linear") ? Paint::Kind::Linear : Paint::Kind::Radial;
        const bool linear = p.kind == Paint::Kind::Linear;
        enum { X1, Y1, X2, Y2, R };
        const Attributes<5> at(g, {linear ? "x1" : "cx", linear ? "y1" : "cy", "x2", "y2", "r"});
        p.x1 = number(g, at[X1], linear ? "x1" : "cx", 0);
        p.y1 = number(g, at[Y1], linear ? "y1" : "cy", 0);
        p.x2 = number(g, at[X2], "x2", 0);
        p.y2 = number(g, at[Y2], "y2", 0);
        p.r = number(g, at[R], "r", 0);
        for (pugi::xml_node s = g.first_child(); s; s = s.next_sibling()) {
            if (!is(s.name(), "stop")) continue;
            enum { OFFSET, COLOR, ALPHA };
            const Attributes<3> stop(s, {"offset", "color", "alpha"});
            const double offset = number(s, stop[OFFSET], "offset", 0);
            const std::uint32_t color = parseColor(s, required(s, stop[COLOR], "color"));
            p.stops.push_back({offset, color, number(s, stop[ALPHA], "alpha", 1)});
        }
        if (p.stops.size() < 2) fail(g, "a gradient needs two stops or more");
        return p;
    }

    void shape(const pugi::xml_node& n, std::vector<ShapeItem>& items) const {
        std::size_t figures = 0;
        for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling()) figures += isElement(e.name());
        items.reserve(figures);
        for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling()) {
            const char* kind = e.name();
            if (!isElement(kind)) continue;
            ShapeItem& s = items.emplace_back();
            if (is(kind, "rect")) {
                s.kind = ShapeItem::Kind::Rect;
            } else if (is(kind, "ellipse")) {
                s.kind = ShapeItem::Kind::Ellipse;
            } else if (is(kind, "path")) {
                s.kind = ShapeItem::Kind::Path;
                if (auto error = parseSvgPath(required(e, "d"), s.path); !error.empty()) fail(e, error);
            } else {
                fail(e, "unknown element <" + std::string(kind) + "> in <shape>");
            }
            figure(e, s);
            for (pugi::xml_node g = e.first_child(); g; g = g.next_sibling()) {
                const char* gk = g.name();
                if (!isElement(gk)) continue;
                if (!is(gk, "linear") && !is(gk, "radial")) fail(g, "unknown element <" + std::string(gk) + "> in a figure");
                (is(g.attribute("for").value(), "stroke") ? s.stroke : s.fill) = gradient(g);
            }
        }
    }

    // The geometry and paint of one figure, in one pass over its attributes; a rect with a radius is a
    // rounded one.
    void figure(const pugi::xml_node& e, ShapeItem& s) const {
        double cx = 0, cy = 0, rx = -1, ry = -1;
        bool centred = false, radius = false;
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            // The number the attribute sets, if it is one; read once below.
            double* into = nullptr;
            switch (name[0]) {
                case 'x':
                    if (is(name, "x")) into = &s.x;
                    break;
                case 'y':
                    if (is(name, "y")) into = &s.y;
                    break;
                case 'w':
                    if (is(name, "w")) into = &s.w;
                    break;
                case 'h':
                    if (is(name, "h")) into = &s.h;
                    break;
                case 'r':
                    if (is(name, "r")) into = &s.radius, radius = true;
                    else if (is(name, "rx")) into = &rx;
                    else if (is(name, "ry")) into = &ry;
                    break;
                case 'c':
                    if (is(name, "cx")) into = &cx, centred = true;
                    else if (is(name, "cy")) into = &cy, centred = true;
                    break;
                case 'f':
                    if (is(name, "fill")) s.fill.kind = Paint::Kind::Solid, s.fill.color = parseColor(e, a.value());
                    else if (is(name, "fillAlpha")) into = &s.fill.alpha;
                    break;
                case 's':
                    if (is(name, "stroke")) s.stroke.kind = Paint::Kind::Solid, s.stroke.color = parseColor(e, a.value());
                    else if (is(name, "strokeAlpha")) into = &s.stroke.alpha;
                    else if (is(name, "strokeWidth")) into = &s.strokeWidth;
                    break;
            }
            if (into) *into = parseNumber(e, a.value(), name);
        }
        if (s.kind == ShapeItem::Kind::Rect && radius) s.kind = ShapeItem::Kind::RoundRect;
        if (s.kind == ShapeItem::Kind::Ellipse && centred) {
            if (rx < 0) rx = s.radius;
            if (ry < 0) ry = s.radius;
            s.x = cx - rx;
            s.y = cy - ry;
            s.w = 2 * rx;
            s.h = 2 * ry;
        }
    }

    void text(const pugi::xml_node& n, TextDef& t) const {
        enum { W, H, FONT, SIZE, COLOR, BOLD, ITALIC, UNDERLINE, ALIGN, MULTILINE, WORD_WRAP, SELECTABLE, INPUT, EMBED_FONTS };
        const Attributes<14> at(n, {"w", "h", "font", "size", "color", "bold", "italic", "underline", "align", "multiline",
                                    "wordWrap", "selectable", "input", "embedFonts"});
        t.w = number(n, at[W], "w", t.w);
        t.h = number(n, at[H], "h", t.h);
        t.font = orEmpty(at[FONT]);
        t.size = number(n, at[SIZE], "size", t.size);
        if (const char* c = at[COLOR]; c && *c) t.color = parseColor(n, c);
        t.bold = yes(n, at[BOLD], false);
        t.italic = yes(n, at[ITALIC], false);
        t.underline = yes(n, at[UNDERLINE], false);
        if (const char* a = at[ALIGN]; a && *a) t.align = a;
        t.multiline = yes(n, at[MULTILINE], false);
        t.wordWrap = yes(n, at[WORD_WRAP], t.multiline);
        t.selectable = yes(n, at[SELECTABLE], false);
        t.input = yes(n, at[INPUT], false);
        t.embedFonts = yes(n, at[EMBED_FONTS], !t.font.empty());
        if (const pugi::xml_node html = n.child("html")) {
            t.html = true;
            // The HTML is kept as written, inner markup included.
            for (const pugi::xml_node& part : html.children()) {
                if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
                    t.text += part.value();
                } else {
                    struct Writer : pugi::xml_writer {
                        std::string* out;
                        void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
                    } w;
                    w.out = &t.text;
                    part.print(w, "", pugi::format_raw);
                }
            }
        } else {
            t.text = n.text().get();
        }
    }

    void filters(const pugi::xml_node& n, std::vector<FilterDef>& list) const {
        for (pugi::xml_node f = n.first_child(); f; f = f.next_sibling()) {
            const char* kind = f.name();
            if (!isElement(kind)) continue;
            FilterDef& d = list.emplace_back();
            d.kind = kind;
            if (d.kind != "dropShadow" && d.kind != "glow" && d.kind != "colorMatrix" && d.kind != "blur")
                fail(f, "unknown filter <" + d.kind + ">");
            for (pugi::xml_attribute a = f.first_attribute(); a; a = a.next_attribute()) {
                if (is(a.name(), "matrix")) {
                    std::string_view m = a.value();
                    while (!m.empty()) {
                        const auto sep = m.find_first_of(", ");
                        const auto part = m.substr(0, sep);
                        if (!part.empty()) d.matrix.push_back(parseNumber(f, part, "matrix"));
                        if (sep == std::string_view::npos) break;
                        m.remove_prefix(sep + 1);
                    }
                    if (d.matrix.size() != 20) fail(f, "a colour matrix has 20 numbers");
                } else {
                    d.settings.emplace_back(a.name(), a.value());
                }
            }
        }
    }

    void action(const pugi::xml_node& n, int frames, ActionDef& a) const {
        enum { FRAME, TO, EVENT };
        const Attributes<3> at(n, {"frame", "to", "event"});
        a.frame = integer(n, at[FRAME], "frame", 1);
        if (a.frame < 1 || a.frame > frames) fail(n, "action frame out of range");
        std::string_view what = n.text().get();
        while (!what.empty() && isSpace(what.front())) what.remove_prefix(1);
        while (!what.empty() && isSpace(what.back())) what.remove_suffix(1);
        if (what == "stop") {
            a.kind = ActionDef::Kind::Stop;
        } else if (what == "play") {
            a.kind = ActionDef::Kind::Play;
        } else if (what == "gotoAndPlay" || what == "gotoAndStop") {
            a.kind = what == "gotoAndPlay" ? ActionDef::Kind::GotoAndPlay : ActionDef::Kind::GotoAndStop;
            a.target = required(n, at[TO], "to");
        } else if (what == "dispatch") {
            a.kind = ActionDef::Kind::Dispatch;
            a.target = required(n, at[EVENT], "event");
        } else {
            fail(n, "unknown action \"" + std::string(what) + "\"");
        }
    }

    // A field, or an item of a list (`named` false) or object field: its name and value.
    void item(const pugi::xml_node& n, bool named, std::string& name, FieldValue& v) const {
        enum { NAME, TYPE };
        const Attributes<2> at(n, {"name", "type"});
        if (named) name = required(n, at[NAME], "name");
        fieldValue(n, at[TYPE], v);
    }

    void fieldValue(const pugi::xml_node& n, const char* type, FieldValue& v) const {
        using T = FieldValue::Type;
        static const std::pair<const char*, T> types[] = {
            {"number", T::Number}, {"text", T::Text},     {"bool", T::Bool},     {"list", T::List},
            {"object", T::Object}, {"point", T::Point},   {"color", T::Color},   {"child", T::Child},
            {"format", T::Format}, {"filters", T::Filters}, {"class", T::Class}, {"op", T::Op}};
        if (!type) return inferred(n.text().get(), v);
        const auto it = std::find_if(std::begin(types), std::end(types), [&](auto& t) { return std::strcmp(type, t.first) == 0; });
        if (it == std::end(types)) fail(n, "unknown field type \"" + std::string(type) + "\"");
        v.type = it->second;
        const std::string_view content = n.text().get();
        switch (v.type) {
            case T::Number: v.number = parseNumber(n, content, "field"); break;
            case T::Bool: v.yes = parseYes(n, content); break;
            case T::Color: v.number = parseColor(n, content); break;
            case T::Point:
                v.px = number(n, "x", 0);
                v.py = number(n, "y", 0);
                break;
            case T::List:
            case T::Object:
                for (pugi::xml_node e = n.first_child(); e; e = e.next_sibling()) {
                    if (!is(e.name(), "item")) continue;
                    FieldItem& i = v.items.emplace_back();
                    item(e, v.type == T::Object, i.name, i.value);
                }
                break;
            case T::Format:
                for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                    const char* name = a.name();
                    if (is(name, "name") || is(name, "type")) continue;
                    FieldItem& i = v.items.emplace_back();
                    i.name = name;
                    i.value.text = a.value();
                }
                break;
            case T::Filters: filters(n, v.filters); break;
            case T::Text:
            case T::Child:
            case T::Class:
            case T::Op: v.text = content; break;
        }
    }

    // A field without a type: "true" and "false" are yes-no, a number is a number, the rest is text.
    static void inferred(std::string_view text, FieldValue& v) {
        if (text == "true" || text == "false") {
            v.type = FieldValue::Type::Bool;
            v.yes = text == "true";
            return;
        }
        double n = 0;
        auto [ptr, ec] = readNumber(text.data(), text.data() + text.size(), n);
        if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) {
            v.type = FieldValue::Type::Number;
            v.number = n;
            return;
        }
        v.text = text;
    }

private:
    Package& _p;
};

}  // namespace

const SymbolDef* Package::symbol(std::string_view className) const {
    auto it = symbolIndex.find(className);
    return it == symbolIndex.end() ? nullptr : &symbols[it->second];
}

const ImageDef* Package::image(std::string_view id) const {
    for (const auto& img : images)
        if (img.id == id) return &img;
    return nullptr;
}

int Package::lineOf(std::size_t offset) const {
    return static_cast<int>(std::upper_bound(lineBreaks.begin(), lineBreaks.end(), offset) - lineBreaks.begin()) + 1;
}

std::string Package::where(std::size_t offset, std::string_view message) const {
    return url + ":" + std::to_string(lineOf(offset)) + ": " + std::string(message);
}

namespace {

// Reads the file with `load`, which parses `xml` into the document it is given with the options it is given.
template <class Load>
Package parseWith(std::string_view xml, std::string url, Load load) {
    Package p;
    p.url = std::move(url);
    for (std::size_t at = xml.find('\n'); at != std::string_view::npos; at = xml.find('\n', at + 1))
        p.lineBreaks.push_back(at);
    // A file without an ampersand has no references to replace: the parse need not look for them.
    unsigned options = pugi::parse_default;
    if (xml.find('&') == std::string_view::npos) options &= ~pugi::parse_escapes;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = load(doc, options);
    if (!result)
        throw PackageError(p.where(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset)), result.description()));
    const pugi::xml_node root = doc.document_element();
    if (!root) throw PackageError(p.where(0, "the file holds no element"));
    Parser(p).package(root);
    return p;
}

}  // namespace

Package Package::parse(std::string_view xml, std::string url) {
    return parseWith(xml, std::move(url), [&](pugi::xml_document& doc, unsigned options) {
        return doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    });
}

Package Package::parseInPlace(std::vector<std::uint8_t>& bytes, std::string url) {
    // Ended by a NUL, the text reads exactly as a copy does (pugixml ends its copy so); the line breaks are
    // found before the parse writes into it.
    bytes.push_back(0);
    const std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
    return parseWith(xml, std::move(url), [&](pugi::xml_document& doc, unsigned options) {
        return doc.load_buffer_inplace(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
    });
}

}  // namespace rt
