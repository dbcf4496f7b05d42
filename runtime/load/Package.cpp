#include "runtime/load/Package.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <climits>
#include <cstring>

namespace rt {

namespace {

// Reads one package file; every error names the file and the line of the element at fault.
class Parser {
public:
    explicit Parser(Package& package) : _p(package) {}

    [[noreturn]] void fail(const pugi::xml_node& node, std::string_view message) const {
        throw PackageError(_p.where(static_cast<std::size_t>(node.offset_debug()), message));
    }

    double number(const pugi::xml_node& node, const char* name, double fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        return parseNumber(node, a.value(), name);
    }

    double parseNumber(const pugi::xml_node& node, std::string_view text, std::string_view what) const {
        double v = 0;
        const char* begin = text.data();
        const char* end = begin + text.size();
        while (begin < end && *begin == ' ') ++begin;
        if (begin < end && *begin == '+') ++begin;
        if (wholeNumber(begin, end, v)) return v;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        if (ec != std::errc() || ptr != end || begin == end)
            fail(node, "\"" + std::string(text) + "\" is not a number (" + std::string(what) + ")");
        return v;
    }

    // Most numbers of a package are small whole numbers: read those directly (exactly as from_chars would).
    static bool wholeNumber(const char* begin, const char* end, double& v) {
        const bool negative = begin < end && *begin == '-';
        const char* p = begin + negative;
        if (p == end || end - p > 15) return false;
        std::int64_t n = 0;
        for (; p < end; ++p) {
            if (*p < '0' || *p > '9') return false;
            n = n * 10 + (*p - '0');
        }
        v = negative ? -static_cast<double>(n) : static_cast<double>(n);
        return true;
    }

    std::optional<double> optionalNumber(const pugi::xml_node& node, const char* name) const {
        if (!node.attribute(name)) return std::nullopt;
        return number(node, name, 0);
    }

    int integer(const pugi::xml_node& node, const char* name, int fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        return a ? parseInteger(node, a.value(), name) : fallback;
    }

    // A number an int holds, its fraction cut; NaN, infinities and numbers beyond the range fail.
    int parseInteger(const pugi::xml_node& node, std::string_view text, std::string_view what) const {
        const double v = parseNumber(node, text, what);
        if (!(v > double(INT_MIN) - 1 && v < double(INT_MAX) + 1))
            fail(node, "\"" + std::string(text) + "\" is out of range (" + std::string(what) + ")");
        return static_cast<int>(v);
    }

    bool yes(const pugi::xml_node& node, const char* name, bool fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        return parseYes(node, a.value());
    }

    bool parseYes(const pugi::xml_node& node, std::string_view text) const {
        if (text == "true" || text == "yes" || text == "1") return true;
        if (text == "false" || text == "no" || text == "0") return false;
        fail(node, "\"" + std::string(text) + "\" is neither true nor false");
    }

    std::uint32_t parseColor(const pugi::xml_node& node, std::string_view text) const {
        std::string_view digits = text;
        if (digits.starts_with("#")) digits.remove_prefix(1);
        else if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
        std::uint32_t v = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
        if (digits.empty() || digits.size() > 6 || ec != std::errc() || ptr != digits.data() + digits.size())
            fail(node, "\"" + std::string(text) + "\" is not a colour");
        return v;
    }

    std::string required(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a || !*a.value()) fail(node, "<" + std::string(node.name()) + "> needs " + name);
        return a.value();
    }

    void package(const pugi::xml_node& root) {
        if (std::strcmp(root.name(), "package") != 0) fail(root, "the root element must be <package>");
        _p.mainClass = root.attribute("main").value();
        _p.frameRate = number(root, "frameRate", 30);
        if (_p.frameRate <= 0) fail(root, "frameRate must be above 0");
        // Symbols counted first, so that their list is allocated once and no symbol is moved as it grows.
        std::size_t symbols = 0;
        for (const pugi::xml_node& n : root.children("symbol")) symbols += n.type() == pugi::node_element;
        _p.symbols.reserve(symbols);
        _p.symbolIndex.reserve(symbols);
        for (const pugi::xml_node& n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            const std::string_view kind = n.name();
            if (kind == "font") {
                FontDef f{required(n, "name"), required(n, "file"), yes(n, "bold", false), yes(n, "italic", false), offset(n)};
                _p.fonts.push_back(std::move(f));
            } else if (kind == "image") {
                ImageDef img;
                img.id = required(n, "id");
                img.file = required(n, "file");
                img.className = n.attribute("class").value();
                img.offset = offset(n);
                _p.images.push_back(std::move(img));
            } else if (kind == "sound") {
                SoundDef s;
                s.className = required(n, "class");
                s.file = required(n, "file");
                s.offset = offset(n);
                _p.sounds.push_back(std::move(s));
            } else if (kind == "symbol") {
                symbol(n);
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

    void symbol(const pugi::xml_node& n) {
        SymbolDef s;
        s.className = required(n, "class");
        s.code = n.attribute("code").value();
        s.frames = integer(n, "frames", 1);
        if (s.frames < 1) fail(n, "a symbol has at least one frame");
        s.buttonMode = yes(n, "buttonMode", false);
        s.hitArea = n.attribute("hitArea").value();
        s.offset = offset(n);
        // Counted first, so that each list is allocated once.
        std::size_t labels = 0, children = 0, actions = 0, fields = 0;
        for (const pugi::xml_node& c : n.children()) {
            const std::string_view kind = c.name();
            labels += kind == "label";
            children += kind == "child";
            actions += kind == "action";
            fields += kind == "field";
        }
        s.labels.reserve(labels);
        s.children.reserve(children);
        s.actions.reserve(actions);
        s.fields.reserve(fields);
        for (const pugi::xml_node& c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view kind = c.name();
            if (kind == "label") {
                const int frame = integer(c, "frame", 1);
                if (frame < 1 || frame > s.frames) fail(c, "label frame out of range");
                s.labels.emplace_back(required(c, "name"), frame);
            } else if (kind == "child") {
                s.children.push_back(child(c, s.frames));
            } else if (kind == "action") {
                s.actions.push_back(action(c, s.frames));
            } else if (kind == "sound") {
                FrameSoundDef snd{integer(c, "frame", 1), required(c, "ref"), integer(c, "loops", 0)};
                if (snd.frame < 1 || snd.frame > s.frames) fail(c, "sound frame out of range");
                s.sounds.push_back(std::move(snd));
            } else if (kind == "field") {
                s.fields.push_back({required(c, "name"), fieldValue(c)});
            } else {
                fail(c, "unknown element <" + std::string(kind) + "> in <symbol>");
            }
        }
        if (!_p.symbolIndex.try_emplace(s.className, _p.symbols.size()).second)
            fail(n, "symbol " + s.className + " is defined twice");
        _p.symbols.push_back(std::move(s));
    }

    ChildDef child(const pugi::xml_node& n, int frames) {
        ChildDef c;
        c.offset = offset(n);
        std::string_view span, blend;
        for (const pugi::xml_attribute& a : n.attributes()) {
            const std::string_view name = a.name();
            if (name == "name") c.name = a.value();
            else if (name == "frames") span = a.value();
            else if (name == "visible") c.visible = parseYes(n, a.value());
            else if (name == "blend") blend = a.value();
            else if (name == "mask") c.mask = a.value();
            else if (name == "symbol") c.ref = a.value();
        }
        spanOf(n, span, frames, c.firstFrame, c.lastFrame);
        if (!blend.empty()) {
            c.blendMode = blendModeFromName(blend);
            if (c.blendMode == BlendMode::Normal && blend != "normal") fail(n, "unknown blend mode \"" + std::string(blend) + "\"");
        }
        KeyDef first = key(n);
        first.frame = c.firstFrame;
        first.tween.clear();
        std::size_t keys = 1;
        for (const pugi::xml_node& e : n.children("key")) keys += e.type() == pugi::node_element;
        c.keys.reserve(keys);
        c.keys.push_back(std::move(first));

        bool hasContent = !c.ref.empty();
        for (const pugi::xml_node& e : n.children()) {
            if (e.type() != pugi::node_element) continue;
            const std::string_view kind = e.name();
            if (kind == "key") {
                KeyDef k = key(e);
                k.frame = integer(e, "frame", 0);
                if (k.frame < c.firstFrame || k.frame > c.lastFrame) fail(e, "key frame outside the child's frames");
                if (k.frame == c.firstFrame) {
                    merge(c.keys.front(), k);
                } else {
                    if (k.frame <= c.keys.back().frame) fail(e, "key frames must ascend");
                    c.keys.push_back(std::move(k));
                }
            } else if (kind == "filters") {
                c.filters = filters(e);
            } else if (kind == "color") {
                // Read with the first placement.
            } else if (kind == "shape" || kind == "text" || kind == "image") {
                if (hasContent) fail(e, "a child holds one symbol, shape, text or image");
                hasContent = true;
                if (kind == "shape") {
                    c.kind = ChildDef::Kind::Shape;
                    c.shape = shape(e);
                } else if (kind == "text") {
                    c.kind = ChildDef::Kind::Text;
                    c.text = text(e);
                } else {
                    c.kind = ChildDef::Kind::Image;
                    c.ref = required(e, "ref");
                }
            } else {
                fail(e, "unknown element <" + std::string(kind) + "> in <child>");
            }
        }
        if (!hasContent) fail(n, "a child needs a symbol, shape, text or image");
        return c;
    }

    static void merge(KeyDef& into, const KeyDef& k) {
        for (auto [dst, src] : {std::pair{&into.x, &k.x}, {&into.y, &k.y}, {&into.scaleX, &k.scaleX}, {&into.scaleY, &k.scaleY},
                                {&into.rotation, &k.rotation}, {&into.alpha, &k.alpha}})
            if (*src) *dst = *src;
        if (k.color) into.color = k.color;
    }

    // One pass over the attributes: packages hold many keys, and looking each name up walks the list.
    KeyDef key(const pugi::xml_node& n) const {
        KeyDef k;
        for (const pugi::xml_attribute& a : n.attributes()) {
            const std::string_view name = a.name();
            const auto value = [&] { return parseNumber(n, a.value(), name); };
            if (name == "x") k.x = value();
            else if (name == "y") k.y = value();
            else if (name == "scaleX") k.scaleX = value();
            else if (name == "scaleY") k.scaleY = value();
            else if (name == "scale") k.scaleX = k.scaleY = value();
            else if (name == "rotation") k.rotation = value();
            else if (name == "alpha") k.alpha = value();
            else if (name == "tween") k.tween = a.value();
        }
        if (!k.tween.empty() && k.tween != "linear" && k.tween != "easeIn" && k.tween != "easeOut" && k.tween != "easeInOut")
            fail(n, "unknown tween \"" + k.tween + "\"");
        if (const pugi::xml_node ct = n.first_child() ? n.child("color") : pugi::xml_node()) {
            ColorTransform t;
            if (const char* tint = ct.attribute("tint").value(); *tint) {
                t.setColor(parseColor(ct, tint));
            } else {
                t.redMultiplier = number(ct, "redMultiplier", 1);
                t.greenMultiplier = number(ct, "greenMultiplier", 1);
                t.blueMultiplier = number(ct, "blueMultiplier", 1);
                t.redOffset = number(ct, "redOffset", 0);
                t.greenOffset = number(ct, "greenOffset", 0);
                t.blueOffset = number(ct, "blueOffset", 0);
                t.alphaOffset = number(ct, "alphaOffset", 0);
            }
            t.alphaMultiplier = number(ct, "alphaMultiplier", 1);
            k.color = t;
        }
        return k;
    }

    Paint gradient(const pugi::xml_node& g) const {
        Paint p;
        p.kind = std::strcmp(g.name(), "linear") == 0 ? Paint::Kind::Linear : Paint::Kind::Radial;
        p.x1 = number(g, p.kind == Paint::Kind::Linear ? "x1" : "cx", 0);
        p.y1 = number(g, p.kind == Paint::Kind::Linear ? "y1" : "cy", 0);
        p.x2 = number(g, "x2", 0);
        p.y2 = number(g, "y2", 0);
        p.r = number(g, "r", 0);
        for (const pugi::xml_node& s : g.children("stop"))
            p.stops.push_back({number(s, "offset", 0), parseColor(s, required(s, "color")), number(s, "alpha", 1)});
        if (p.stops.size() < 2) fail(g, "a gradient needs two stops or more");
        return p;
    }

    std::vector<ShapeItem> shape(const pugi::xml_node& n) const {
        std::vector<ShapeItem> items;
        for (const pugi::xml_node& e : n.children()) {
            if (e.type() != pugi::node_element) continue;
            const std::string_view kind = e.name();
            ShapeItem s;
            if (kind == "rect") {
                s.kind = e.attribute("r") ? ShapeItem::Kind::RoundRect : ShapeItem::Kind::Rect;
            } else if (kind == "ellipse") {
                s.kind = ShapeItem::Kind::Ellipse;
            } else if (kind == "path") {
                s.kind = ShapeItem::Kind::Path;
                if (auto error = parseSvgPath(required(e, "d"), s.path); !error.empty()) fail(e, error);
            } else {
                fail(e, "unknown element <" + std::string(kind) + "> in <shape>");
            }
            figure(e, s);
            for (const pugi::xml_node& g : e.children()) {
                if (g.type() != pugi::node_element) continue;
                const std::string_view gk = g.name();
                if (gk != "linear" && gk != "radial") fail(g, "unknown element <" + std::string(gk) + "> in a figure");
                (std::strcmp(g.attribute("for").value(), "stroke") == 0 ? s.stroke : s.fill) = gradient(g);
            }
            items.push_back(std::move(s));
        }
        return items;
    }

    // The geometry and paint of one figure, in one pass over its attributes.
    void figure(const pugi::xml_node& e, ShapeItem& s) const {
        double cx = 0, cy = 0, rx = -1, ry = -1;
        bool centred = false;
        for (const pugi::xml_attribute& a : e.attributes()) {
            const std::string_view name = a.name();
            const auto value = [&] { return parseNumber(e, a.value(), name); };
            if (name == "x") s.x = value();
            else if (name == "y") s.y = value();
            else if (name == "w") s.w = value();
            else if (name == "h") s.h = value();
            else if (name == "r") s.radius = value();
            else if (name == "cx") cx = value(), centred = true;
            else if (name == "cy") cy = value(), centred = true;
            else if (name == "rx") rx = value();
            else if (name == "ry") ry = value();
            else if (name == "fill") s.fill.kind = Paint::Kind::Solid, s.fill.color = parseColor(e, a.value());
            else if (name == "fillAlpha") s.fill.alpha = value();
            else if (name == "stroke") s.stroke.kind = Paint::Kind::Solid, s.stroke.color = parseColor(e, a.value());
            else if (name == "strokeAlpha") s.stroke.alpha = value();
            else if (name == "strokeWidth") s.strokeWidth = value();
        }
        if (s.kind == ShapeItem::Kind::Ellipse && centred) {
            if (rx < 0) rx = s.radius;
            if (ry < 0) ry = s.radius;
            s.x = cx - rx;
            s.y = cy - ry;
            s.w = 2 * rx;
            s.h = 2 * ry;
        }
    }

    TextDef text(const pugi::xml_node& n) const {
        TextDef t;
        t.w = number(n, "w", t.w);
        t.h = number(n, "h", t.h);
        t.font = n.attribute("font").value();
        t.size = number(n, "size", t.size);
        if (const char* c = n.attribute("color").value(); *c) t.color = parseColor(n, c);
        t.bold = yes(n, "bold", false);
        t.italic = yes(n, "italic", false);
        t.underline = yes(n, "underline", false);
        if (const char* a = n.attribute("align").value(); *a) t.align = a;
        t.multiline = yes(n, "multiline", false);
        t.wordWrap = yes(n, "wordWrap", t.multiline);
        t.selectable = yes(n, "selectable", false);
        t.input = yes(n, "input", false);
        t.embedFonts = yes(n, "embedFonts", !t.font.empty());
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
        return t;
    }

    std::vector<FilterDef> filters(const pugi::xml_node& n) const {
        std::vector<FilterDef> list;
        for (const pugi::xml_node& f : n.children()) {
            if (f.type() != pugi::node_element) continue;
            FilterDef d;
            d.kind = f.name();
            if (d.kind != "dropShadow" && d.kind != "glow" && d.kind != "colorMatrix" && d.kind != "blur")
                fail(f, "unknown filter <" + d.kind + ">");
            for (const pugi::xml_attribute& a : f.attributes()) {
                if (std::strcmp(a.name(), "matrix") == 0) {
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
            list.push_back(std::move(d));
        }
        return list;
    }

    ActionDef action(const pugi::xml_node& n, int frames) const {
        ActionDef a;
        a.frame = integer(n, "frame", 1);
        if (a.frame < 1 || a.frame > frames) fail(n, "action frame out of range");
        std::string_view what = n.text().get();
        while (!what.empty() && std::isspace(static_cast<unsigned char>(what.front()))) what.remove_prefix(1);
        while (!what.empty() && std::isspace(static_cast<unsigned char>(what.back()))) what.remove_suffix(1);
        if (what == "stop") {
            a.kind = ActionDef::Kind::Stop;
        } else if (what == "play") {
            a.kind = ActionDef::Kind::Play;
        } else if (what == "gotoAndPlay" || what == "gotoAndStop") {
            a.kind = what == "gotoAndPlay" ? ActionDef::Kind::GotoAndPlay : ActionDef::Kind::GotoAndStop;
            a.target = required(n, "to");
        } else if (what == "dispatch") {
            a.kind = ActionDef::Kind::Dispatch;
            a.target = required(n, "event");
        } else {
            fail(n, "unknown action \"" + std::string(what) + "\"");
        }
        return a;
    }

    FieldValue fieldValue(const pugi::xml_node& n) const {
        using T = FieldValue::Type;
        static const std::pair<const char*, T> types[] = {
            {"number", T::Number}, {"text", T::Text},     {"bool", T::Bool},     {"list", T::List},
            {"object", T::Object}, {"point", T::Point},   {"color", T::Color},   {"child", T::Child},
            {"format", T::Format}, {"filters", T::Filters}, {"class", T::Class}, {"op", T::Op}};
        FieldValue v;
        if (!n.attribute("type")) return inferred(n.text().get());
        const std::string_view type = n.attribute("type").value();
        const auto it = std::find_if(std::begin(types), std::end(types), [&](auto& t) { return type == t.first; });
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
                for (const pugi::xml_node& item : n.children("item")) {
                    std::string key = v.type == T::Object ? required(item, "name") : std::string();
                    v.items.push_back({std::move(key), fieldValue(item)});
                }
                break;
            case T::Format:
                for (const pugi::xml_attribute& a : n.attributes()) {
                    const std::string_view name = a.name();
                    if (name == "name" || name == "type") continue;
                    FieldValue s;
                    s.text = a.value();
                    v.items.push_back({a.name(), std::move(s)});
                }
                break;
            case T::Filters: v.filters = filters(n); break;
            case T::Text:
            case T::Child:
            case T::Class:
            case T::Op: v.text = content; break;
        }
        return v;
    }

    // A field without a type: "true" and "false" are yes-no, a number is a number, the rest is text.
    static FieldValue inferred(std::string_view text) {
        FieldValue v;
        if (text == "true" || text == "false") {
            v.type = FieldValue::Type::Bool;
            v.yes = text == "true";
            return v;
        }
        double n = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) {
            v.type = FieldValue::Type::Number;
            v.number = n;
            return v;
        }
        v.text = text;
        return v;
    }

private:
    Package& _p;
};

}  // namespace

const SymbolDef* Package::symbol(std::string_view className) const {
    auto it = symbolIndex.find(std::string(className));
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

Package Package::parse(std::string_view xml, std::string url) {
    Package p;
    p.url = std::move(url);
    for (std::size_t at = xml.find('\n'); at != std::string_view::npos; at = xml.find('\n', at + 1))
        p.lineBreaks.push_back(at);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw PackageError(p.where(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset)), result.description()));
    const pugi::xml_node root = doc.document_element();
    if (!root) throw PackageError(p.where(0, "the file holds no element"));
    Parser(p).package(root);
    return p;
}

}  // namespace rt
