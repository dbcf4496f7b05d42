#include "runtime/load/Package.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "runtime/core/BlockCache.hpp"
#include "runtime/load/NumberText.hpp"

namespace rt {

namespace {

// ---- The file as a tree of elements and texts

// Whether `text` is `word`: the word's length is known, so the bytes are compared in place, without a call.
template <std::size_t N>
bool is(std::string_view text, const char (&word)[N]) {
    if constexpr (N == 1) return text.empty();
    else return text.size() == N - 1 && __builtin_memcmp(text.data(), word, N - 1) == 0;
}

// Whether two texts are the same, their bytes compared only when their lengths are.
bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// An attribute: its name and value as views into the text read.
struct XmlAttribute {
    std::string_view name, value;
};

// An element (with a name) or a text (the characters of a run of text or CDATA, without a name), linked to its
// first child and next sibling by index (0: none).
struct XmlNode {
    std::string_view name;
    std::string_view value;
    std::uint32_t firstAttribute = 0, attributeCount = 0;
    std::uint32_t firstChild = 0, nextSibling = 0;
    /// Where its name starts in the file (for a text, its characters).
    std::size_t offset = 0;
    /// Read by the XML library: its node, for writing the node back out as markup.
    pugi::xml_node_struct* source = nullptr;
};

// The attributes of all elements of a file, one after another. Its room is not made up front (the quick reader
// asks for room for the most attributes a text can hold, of which it uses a part), and it grows by copying: an
// attribute is two views.
class AttributeList {
public:
    void clear() { _size = 0; }
    // Room for `n` more attributes.
    void roomFor(std::size_t n) {
        if (_size + n > _capacity) grow(_size + n);
    }
    void push_back(const XmlAttribute& a) {
        if (_size == _capacity) grow(std::max<std::size_t>(64, 2 * _capacity));
        new (data() + _size++) XmlAttribute(a);
    }
    // The room from size() on, which the caller fills (as far as it asked for room) and then counts with added().
    [[nodiscard]] XmlAttribute* end() { return data() + _size; }
    void added(const XmlAttribute* end) { _size = static_cast<std::size_t>(end - data()); }
    [[nodiscard]] XmlAttribute* data() { return reinterpret_cast<XmlAttribute*>(_room.get()); }
    [[nodiscard]] const XmlAttribute* data() const { return reinterpret_cast<const XmlAttribute*>(_room.get()); }
    [[nodiscard]] std::size_t size() const { return _size; }
    [[nodiscard]] std::size_t capacity() const { return _capacity; }

private:
    void grow(std::size_t n) {
        auto room = std::make_unique_for_overwrite<std::byte[]>(n * sizeof(XmlAttribute));
        if (_size) std::memcpy(room.get(), _room.get(), _size * sizeof(XmlAttribute));
        _room = std::move(room);
        _capacity = n;
    }
    std::unique_ptr<std::byte[]> _room;
    std::size_t _size = 0, _capacity = 0;
};

// A whole file read: node 0 is the document, the rest in file order; the attributes of all elements in one list.
struct XmlTree {
    std::vector<XmlNode> nodes;
    AttributeList attributes;

    [[nodiscard]] const XmlNode* first(const XmlNode& n) const { return n.firstChild ? &nodes[n.firstChild] : nullptr; }
    [[nodiscard]] const XmlNode* next(const XmlNode& n) const { return n.nextSibling ? &nodes[n.nextSibling] : nullptr; }
    [[nodiscard]] std::span<const XmlAttribute> attributesOf(const XmlNode& n) const {
        return {attributes.data() + n.firstAttribute, n.attributeCount};
    }
    // The first element of the document.
    [[nodiscard]] const XmlNode* root() const {
        for (const XmlNode* n = first(nodes[0]); n; n = next(*n))
            if (!n->name.empty()) return n;
        return nullptr;
    }
};

// Makes a tree anew (emptying it first), adding nodes in file order: each new node becomes the last child of the
// innermost open element.
class TreeBuilder {
public:
    explicit TreeBuilder(XmlTree& tree) : _tree(tree) {
        _tree.nodes.clear();
        _tree.attributes.clear();
        _tree.nodes.emplace_back();
    }

    // A new last child of the innermost open element.
    XmlNode& add() {
        const std::uint32_t index = _count++;
        if (_top.lastChild) _tree.nodes[_top.lastChild].nextSibling = index;
        else _tree.nodes[_top.node].firstChild = index;
        _top.lastChild = index;
        return _tree.nodes.emplace_back();
    }
    // The node added last is open: what follows goes into it until close().
    void open() {
        _outer.push_back(_top);
        _top = {_count - 1, 0};
    }
    void close() {
        _top = _outer.back();
        _outer.pop_back();
    }
    // The innermost open element (nullptr: none, at the document's level).
    [[nodiscard]] const XmlNode* innermost() const { return _top.node ? &_tree.nodes[_top.node] : nullptr; }
    [[nodiscard]] bool inElement() const { return _top.node != 0; }

private:
    struct Open {
        std::uint32_t node, lastChild;
    };
    XmlTree& _tree;
    // The innermost open node (the document at first) and those it is in.
    Open _top{0, 0};
    std::vector<Open> _outer;
    // The nodes made, the document included.
    std::uint32_t _count = 1;
};

// What a byte is to the reader: white space as the XML library has it, a character that may start a name or
// continue one, and the characters that end a run of an attribute value or of text that the reader reads
// as it stands (quotes, the end of the text, and what the library would turn into something else).
enum : std::uint8_t { SPACE = 1, NAME_START = 2, NAME = 4, VALUE_END = 8, TEXT_END = 16 };

constexpr std::array<std::uint8_t, 256> CLASSES = [] {
    std::array<std::uint8_t, 256> c{};
    for (const unsigned char s : {' ', '\t', '\n', '\r'}) c[s] |= SPACE;
    for (int s = 'a'; s <= 'z'; ++s) c[static_cast<std::size_t>(s)] |= NAME_START | NAME;
    for (int s = 'A'; s <= 'Z'; ++s) c[static_cast<std::size_t>(s)] |= NAME_START | NAME;
    for (const unsigned char s : {'_', ':'}) c[s] |= NAME_START | NAME;
    for (int s = '0'; s <= '9'; ++s) c[static_cast<std::size_t>(s)] |= NAME;
    for (const unsigned char s : {'-', '.'}) c[s] |= NAME;
    for (const unsigned char s : {'\0', '\t', '\n', '\r', '&', '<', '"', '\''}) c[s] |= VALUE_END;
    for (const unsigned char s : {'\0', '\r', '&', '<'}) c[s] |= TEXT_END;
    return c;
}();

bool isA(char c, std::uint8_t kind) { return (CLASSES[static_cast<unsigned char>(c)] & kind) != 0; }

// The eight bytes at `s`, the first in the lowest byte.
std::uint64_t eightAt(const char* s) {
    std::uint64_t w;
    std::memcpy(&w, s, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// Reads a file straight into a tree, for the files the app ships: elements, attributes, text, comments and an
// XML declaration at the start. What the XML library would read otherwise than as it stands (references,
// CDATA, carriage returns and tabs or line breaks in attribute values, other markup) and every fault it
// leaves to the library: then it returns false.
class QuickReader {
public:
    // `text` ends with a NUL at text[size].
    QuickReader(const char* text, std::size_t size, XmlTree& tree) : _begin(text), _end(text + size), _tree(tree), _build(tree) {
        _tree.nodes.reserve(size / 24 + 8);
        // An attribute takes five bytes at the least (" a=''"): room for all there can be, so that it need not
        // be looked at as they are added.
        _tree.attributes.roomFor(size / 5 + 1);
    }

    bool read() {
        const char* s = _begin;
        if (std::string_view(s, static_cast<std::size_t>(_end - s)).starts_with("<?xml") && isA(s[5], SPACE)) {
            const char* close = std::strstr(s + 5, "?>");
            if (!close) return false;
            s = close + 2;
        }
        bool rootSeen = false;
        while (true) {
            if (_build.inElement()) {
                if (!text(s)) return false;
            } else {
                while (isA(*s, SPACE)) ++s;
                if (s == _end) return rootSeen;
                if (*s != '<') return false;
            }
            // At a '<'.
            ++s;
            if (*s == '!') {
                if (!comment(s)) return false;
            } else if (*s == '/') {
                if (!endTag(s)) return false;
            } else {
                if (rootSeen && !_build.inElement()) return false;
                rootSeen = true;
                if (!element(s)) return false;
            }
        }
    }

private:
    // Text up to the next '<'; a run of white space only is no text.
    bool text(const char*& s) {
        const char* mark = s;
        while (isA(*s, SPACE)) ++s;
        if (*s == '<') return true;
        while (!isA(*s, TEXT_END)) ++s;
        if (*s != '<') return false;
        XmlNode& n = _build.add();
        n.value = {mark, static_cast<std::size_t>(s - mark)};
        n.offset = static_cast<std::size_t>(mark - _begin);
        return true;
    }

    // After "<!": a comment, skipped.
    bool comment(const char*& s) {
        if (s[1] != '-' || s[2] != '-') return false;
        const char* close = std::strstr(s + 3, "-->");
        if (!close) return false;
        s = close + 3;
        return true;
    }

    std::string_view name(const char*& s) {
        const char* start = s;
        if (!isA(*s, NAME_START)) return {};
        while (isA(*s, NAME)) ++s;
        return {start, static_cast<std::size_t>(s - start)};
    }

    // After "<": a start tag, with its attributes, each after white space.
    bool element(const char*& s) {
        const std::string_view tag = name(s);
        if (tag.empty()) return false;
        XmlNode& n = _build.add();
        n.name = tag;
        n.offset = static_cast<std::size_t>(tag.data() - _begin);
        n.firstAttribute = static_cast<std::uint32_t>(_tree.attributes.size());
        XmlAttribute* const first = _tree.attributes.end();
        XmlAttribute* at = first;
        while (isA(*s, SPACE)) {
            do ++s;
            while (isA(*s, SPACE));
            if (!isA(*s, NAME_START)) break;
            if (!attribute(s, at)) return false;
        }
        _tree.attributes.added(at);
        // Only attributes were added since: `n` has not moved.
        n.attributeCount = static_cast<std::uint32_t>(at - first);
        if (*s == '>') {
            ++s;
            _build.open();
            return true;
        }
        if (*s != '/' || s[1] != '>') return false;
        s += 2;
        return true;
    }

    // An attribute; what follows it is the start tag's to judge.
    bool attribute(const char*& s, XmlAttribute*& at) {
        const std::string_view key = name(s);
        if (*s != '=') {
            while (isA(*s, SPACE)) ++s;
            if (*s != '=') return false;
        }
        ++s;
        while (isA(*s, SPACE)) ++s;
        const char quote = *s;
        if (quote != '"' && quote != '\'') return false;
        const char* start = ++s;
        while (true) {
            while (!isA(*s, VALUE_END)) ++s;
            if (*s == quote) break;
            if (*s != '"' && *s != '\'') return false;
            ++s;
        }
        new (at++) XmlAttribute{key, {start, static_cast<std::size_t>(s - start)}};
        ++s;
        return true;
    }

    // After "</": the end tag of the innermost open element.
    bool endTag(const char*& s) {
        ++s;
        const XmlNode* open = _build.innermost();
        if (!open) return false;
        // Compared as it stands; the name is earlier in the text, so eight bytes can be read at it where they can
        // be read here.
        const std::size_t length = open->name.size();
        if (static_cast<std::size_t>(_end - s) < length) return false;
        if (length <= 8 && _end - s >= 8) {
            const std::uint64_t mask = length == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * length)) - 1;
            if ((eightAt(s) ^ eightAt(open->name.data())) & mask) return false;
        } else if (std::memcmp(s, open->name.data(), length) != 0) {
            return false;
        }
        s += length;
        if (isA(*s, NAME)) return false;
        while (isA(*s, SPACE)) ++s;
        if (*s != '>') return false;
        ++s;
        _build.close();
        return true;
    }

    const char* const _begin;
    const char* const _end;
    XmlTree& _tree;
    TreeBuilder _build;
};

// The tree a quick reading fills: one a thread, kept from one file to the next, so that its lists, as
// large as the files, are not allocated and their memory touched afresh for every file. Lists grown beyond what
// the largest packages need are let go.
XmlTree& quickTree() {
    constexpr std::size_t KEEP = std::size_t(8) << 20;
    thread_local XmlTree tree;
    if (tree.nodes.capacity() * sizeof(XmlNode) + tree.attributes.capacity() * sizeof(XmlAttribute) > KEEP) tree = XmlTree();
    return tree;
}

// The tree of a document the XML library has read: its elements, texts and CDATA.
void treeOf(const pugi::xml_document& document, XmlTree& tree) {
    TreeBuilder build(tree);
    // Depth first without recursion: a file may nest very deep. Each entry is the next node to take at a level.
    std::vector<pugi::xml_node> pending{document.first_child()};
    while (!pending.empty()) {
        const pugi::xml_node n = pending.back();
        if (!n) {
            pending.pop_back();
            if (!pending.empty()) build.close();
            continue;
        }
        pending.back() = n.next_sibling();
        const pugi::xml_node_type type = n.type();
        if (type != pugi::node_element && type != pugi::node_pcdata && type != pugi::node_cdata) continue;
        XmlNode& x = build.add();
        x.offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug()));
        x.source = n.internal_object();
        if (type != pugi::node_element) {
            x.value = n.value();
            continue;
        }
        x.name = n.name();
        x.firstAttribute = static_cast<std::uint32_t>(tree.attributes.size());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) tree.attributes.push_back({a.name(), a.value()});
        x.attributeCount = static_cast<std::uint32_t>(tree.attributes.size()) - x.firstAttribute;
        build.open();
        pending.push_back(n.first_child());
    }
}

// Thrown where the quick reading cannot give what the library's reading gives: the file is read again by the
// library.
struct NeedsLibrary {};

}  // namespace

struct Package::Storage {
    /// The file's text, ended by a NUL: the records' names and values view it.
    std::vector<std::uint8_t> text;
    /// Where the XML library read the file: the records view the document it made.
    std::unique_ptr<pugi::xml_document> document;
    /// The memory of the records' lists, in a few blocks that grow, kept for the next package when it goes.
    std::vector<BlockCache::Block> blocks;
    std::byte* next = nullptr;
    std::size_t left = 0;
    /// The symbols by class name: their index + 1 (0: an empty slot), open addressing.
    std::vector<std::uint32_t> index;

    // Room for `n` records of type T, not yet made; the records are never destroyed, so they must not need it.
    template <class T>
    T* allocate(std::size_t n) {
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= alignof(std::max_align_t));
        const std::size_t bytes = (n * sizeof(T) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (bytes > left) {
            const std::size_t size = BlockCache::blockSize(std::max({bytes, std::size_t(16384), blocks.empty() ? text.size() : 2 * blockSize}));
            blocks.push_back(BlockCache::main().block(size));
            blockSize = size;
            next = blocks.back().get();
            left = size;
        }
        T* at = reinterpret_cast<T*>(next);
        next += bytes;
        left -= bytes;
        return at;
    }

    // A copy of `text` in the package's memory.
    std::string_view keep(std::string_view text) {
        char* at = allocate<char>(text.size());
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    [[nodiscard]] std::size_t slotOf(std::string_view name) const {
        return std::hash<std::string_view>{}(name) & (index.size() - 1);
    }

    std::size_t blockSize = 0;
};

namespace {

using Storage = Package::Storage;

// A list of records made in the package's memory, of at most the number of records it is made for.
template <class T>
class List {
public:
    List(Storage& storage, std::size_t capacity) : _items(capacity ? storage.allocate<T>(capacity) : nullptr), _capacity(capacity) {}

    T& emplace_back() {
        assert(_size < _capacity);
        // Made by its default initialisers alone: what has none (an absent optional's value) is never read.
        return *new (_items + _size++) T;
    }
    void pop_back() { --_size; }
    [[nodiscard]] std::size_t size() const { return _size; }
    T& operator[](std::size_t i) { return _items[i]; }
    [[nodiscard]] std::span<const T> items() const { return {_items, _size}; }

private:
    T* _items;
    std::size_t _capacity, _size = 0;
};

// A copy of `items` in the package's memory.
template <class T>
std::span<const T> keep(Storage& storage, const std::vector<T>& items) {
    if (items.empty()) return {};
    T* at = storage.allocate<T>(items.size());
    std::uninitialized_copy(items.begin(), items.end(), at);
    return {at, items.size()};
}

// White space as isspace has it in the C locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether an attribute value was there: an absent one is a view of nothing, a present one (empty or not)
// views the file.
bool has(std::string_view value) { return value.data() != nullptr; }

// The values of the attributes a reader takes (absent where the element has none), found in one pass over
// the element's attributes; the first of a name counts.
template <std::size_t N>
class Attributes {
public:
    Attributes(std::span<const XmlAttribute> attributes, const std::array<std::string_view, N>& names) {
        for (const XmlAttribute& a : attributes)
            for (std::size_t i = 0; i < N; ++i)
                if (!has(_values[i]) && same(a.name, names[i])) {
                    _values[i] = a.value;
                    break;
                }
    }
    [[nodiscard]] std::string_view operator[](std::size_t i) const { return _values[i]; }

private:
    std::array<std::string_view, N> _values{};
};

// Reads one package file from its tree; every error names the file and the line of the element at fault.
class Parser {
public:
    Parser(Package& package, const XmlTree& tree) : _p(package), _store(*package.storage), _tree(tree) {}

    [[noreturn]] [[gnu::cold, gnu::noinline]] void fail(const XmlNode& node, std::string_view message) const {
        throw PackageError(_p.where(node.offset, message));
    }

    // "\"text\" says (what)": out of line, so that the readers of values stay small.
    [[noreturn]] [[gnu::cold, gnu::noinline]] void failOn(const XmlNode& node, std::string_view text, const char* says,
                                                        std::string_view what = {}) const {
        fail(node, "\"" + std::string(text) + "\" " + says + (has(what) ? " (" + std::string(what) + ")" : std::string()));
    }

    const XmlNode* first(const XmlNode& n) const { return _tree.first(n); }
    const XmlNode* next(const XmlNode& n) const { return _tree.next(n); }
    std::span<const XmlAttribute> attributes(const XmlNode& n) const { return _tree.attributesOf(n); }

    // The value of the element's first attribute of that name; absent when it has none.
    std::string_view valueOf(const XmlNode& n, std::string_view name) const {
        for (const XmlAttribute& a : attributes(n))
            if (same(a.name, name)) return a.value;
        return {};
    }

    // How many child elements of that name the element has (of any name for ""): a list is given its room once.
    std::size_t countChildren(const XmlNode& n, std::string_view name = {}) const {
        std::size_t count = 0;
        for (const XmlNode* c = first(n); c; c = next(*c)) count += name.empty() ? !c->name.empty() : same(c->name, name);
        return count;
    }

    // The element's first child element of that name.
    const XmlNode* childNamed(const XmlNode& n, std::string_view name) const {
        for (const XmlNode* c = first(n); c; c = next(*c))
            if (same(c->name, name)) return c;
        return nullptr;
    }

    // The element's first text (or CDATA): "" when it has none.
    std::string_view textOf(const XmlNode& n) const {
        for (const XmlNode* c = first(n); c; c = next(*c))
            if (c->name.empty()) return c->value;
        return "";
    }

    // `value` as a number; `fallback` when the attribute is missing.
    double number(const XmlNode& node, std::string_view value, std::string_view what, double fallback) const {
        return has(value) ? parseNumber(node, value, what) : fallback;
    }

    double number(const XmlNode& node, std::string_view name, double fallback) const {
        return number(node, valueOf(node, name), name, fallback);
    }

    // Whether `text` is a number (spaces and a '+' before it allowed), read into `v`.
    static bool readsAsNumber(std::string_view text, double& v) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        if (begin == end) return false;
        if (*begin == ' ' || *begin == '+') [[unlikely]] {
            while (begin < end && *begin == ' ') ++begin;
            if (begin < end && *begin == '+') ++begin;
            if (begin == end) return false;
        }
        auto [ptr, ec] = readNumber(begin, end, v);
        return ec == std::errc() && ptr == end;
    }

    double parseNumber(const XmlNode& node, std::string_view text, std::string_view what) const {
        double v = 0;
        if (!readsAsNumber(text, v)) failOn(node, text, "is not a number", what);
        return v;
    }

    int integer(const XmlNode& node, std::string_view value, std::string_view what, int fallback) const {
        return has(value) ? parseInteger(node, value, what) : fallback;
    }

    // A number an int holds, its fraction cut; NaN, infinities and numbers beyond the range fail.
    int parseInteger(const XmlNode& node, std::string_view text, std::string_view what) const {
        // Up to nine plain digits, the most frames are written as, make the int itself.
        if (!text.empty() && text.size() <= 9) {
            int whole = 0;
            std::size_t i = 0;
            for (unsigned digit; i < text.size() && (digit = static_cast<unsigned char>(text[i]) - unsigned('0')) < 10; ++i)
                whole = whole * 10 + static_cast<int>(digit);
            if (i == text.size()) return whole;
        }
        const double v = parseNumber(node, text, what);
        if (!(v > double(INT_MIN) - 1 && v < double(INT_MAX) + 1))
            failOn(node, text, "is out of range", what);
        return static_cast<int>(v);
    }

    bool yes(const XmlNode& node, std::string_view value, bool fallback) const {
        return has(value) ? parseYes(node, value) : fallback;
    }

    bool parseYes(const XmlNode& node, std::string_view text) const {
        if (is(text, "true") || is(text, "yes") || is(text, "1")) return true;
        if (is(text, "false") || is(text, "no") || is(text, "0")) return false;
        failOn(node, text, "is neither true nor false");
    }

    std::uint32_t parseColor(const XmlNode& node, std::string_view text) const {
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
    std::string_view required(const XmlNode& node, std::string_view value, std::string_view name) const {
        if (value.empty()) fail(node, "<" + std::string(node.name) + "> needs " + std::string(name));
        return value;
    }

    std::string_view required(const XmlNode& node, std::string_view name) const {
        return required(node, valueOf(node, name), name);
    }

    void package(const XmlNode& root) {
        if (!is(root.name, "package")) fail(root, "the root element must be <package>");
        _p.mainClass = valueOf(root, "main");
        _p.frameRate = number(root, "frameRate", 30);
        if (_p.frameRate <= 0) fail(root, "frameRate must be above 0");
        // Symbols counted first, so that their list is allocated once and no symbol is moved as it grows.
        const std::size_t symbols = countChildren(root, "symbol");
        _p.symbols.reserve(symbols);
        _store.index.assign(std::bit_ceil(2 * symbols + 1), 0);
        for (const XmlNode* n = first(root); n; n = next(*n)) {
            const std::string_view kind = n->name;
            if (kind.empty()) continue;
            if (is(kind, "symbol")) {
                symbol(*n);
            } else if (is(kind, "font")) {
                FontDef f{std::string(required(*n, "name")), std::string(required(*n, "file")), yes(*n, valueOf(*n, "bold"), false),
                          yes(*n, valueOf(*n, "italic"), false), n->offset};
                _p.fonts.push_back(std::move(f));
            } else if (is(kind, "image")) {
                ImageDef img;
                img.id = required(*n, "id");
                img.file = required(*n, "file");
                img.className = valueOf(*n, "class");
                img.offset = n->offset;
                _p.images.push_back(std::move(img));
            } else if (is(kind, "sound")) {
                SoundDef s;
                s.className = required(*n, "class");
                s.file = required(*n, "file");
                s.offset = n->offset;
                _p.sounds.push_back(std::move(s));
            } else {
                fail(*n, "unknown element <" + std::string(kind) + "> in <package>");
            }
        }
    }

    // "3" or "1-10"; "" the whole timeline.
    void spanOf(const XmlNode& n, std::string_view text, int frames, int& first, int& last) const {
        first = 1;
        last = frames;
        if (text.empty()) return;
        // Looked for in place: the texts are short, and a call to find one costs more than the looking.
        std::size_t dash = 0;
        while (dash < text.size() && text[dash] != '-') ++dash;
        if (dash == text.size()) dash = std::string_view::npos;
        first = parseInteger(n, text.substr(0, dash), "frames");
        last = dash == std::string_view::npos ? first : parseInteger(n, text.substr(dash + 1), "frames");
        if (first < 1 || last < first || last > frames)
            fail(n, "frames \"" + std::string(text) + "\" is not a span of 1-" + std::to_string(frames));
    }

    // Made in place at the end of the package's symbols: a symbol is large, and the list is allocated once.
    void symbol(const XmlNode& n) {
        enum { CLASS, CODE, FRAMES, BUTTON_MODE, HIT_AREA };
        const Attributes<5> at(attributes(n), {"class", "code", "frames", "buttonMode", "hitArea"});
        SymbolDef& s = _p.symbols.emplace_back();
        s.className = required(n, at[CLASS], "class");
        s.code = at[CODE];
        s.frames = integer(n, at[FRAMES], "frames", 1);
        if (s.frames < 1) fail(n, "a symbol has at least one frame");
        s.buttonMode = yes(n, at[BUTTON_MODE], false);
        s.hitArea = at[HIT_AREA];
        s.offset = n.offset;
        // Counted first, so that each list is allocated once.
        std::size_t labelCount = 0, childCount = 0, actionCount = 0, soundCount = 0, fieldCount = 0;
        for (const XmlNode* c = first(n); c; c = next(*c)) {
            const std::string_view kind = c->name;
            labelCount += is(kind, "label");
            childCount += is(kind, "child");
            actionCount += is(kind, "action");
            soundCount += is(kind, "sound");
            fieldCount += is(kind, "field");
        }
        List<std::pair<PackageText, int>> labels(_store, labelCount);
        List<ChildDef> children(_store, childCount);
        List<ActionDef> actions(_store, actionCount);
        List<FrameSoundDef> sounds(_store, soundCount);
        List<FieldDef> fields(_store, fieldCount);
        for (const XmlNode* c = first(n); c; c = next(*c)) {
            const std::string_view kind = c->name;
            if (kind.empty()) continue;
            if (is(kind, "child")) {
                child(*c, s.frames, children.emplace_back());
            } else if (is(kind, "label")) {
                enum { FRAME, NAME };
                const Attributes<2> label(attributes(*c), {"frame", "name"});
                const int frame = integer(*c, label[FRAME], "frame", 1);
                if (frame < 1 || frame > s.frames) fail(*c, "label frame out of range");
                labels.emplace_back() = {required(*c, label[NAME], "name"), frame};
            } else if (is(kind, "action")) {
                action(*c, s.frames, actions.emplace_back());
            } else if (is(kind, "sound")) {
                FrameSoundDef& snd = sounds.emplace_back();
                snd = {integer(*c, valueOf(*c, "frame"), "frame", 1), required(*c, "ref"), integer(*c, valueOf(*c, "loops"), "loops", 0)};
                if (snd.frame < 1 || snd.frame > s.frames) fail(*c, "sound frame out of range");
            } else if (is(kind, "field")) {
                FieldDef& f = fields.emplace_back();
                item(*c, true, f.name, f.value);
            } else {
                fail(*c, "unknown element <" + std::string(kind) + "> in <symbol>");
            }
        }
        s.labels = labels.items();
        s.children = children.items();
        s.actions = actions.items();
        s.sounds = sounds.items();
        s.fields = fields.items();
        if (!index(s.className, _p.symbols.size() - 1)) fail(n, "symbol " + std::string(s.className) + " is defined twice");
    }

    // Finds the symbol `className` by its index from now on; false when a symbol of that name is there already.
    bool index(std::string_view className, std::size_t at) {
        std::vector<std::uint32_t>& slots = _store.index;
        for (std::size_t slot = _store.slotOf(className);; slot = (slot + 1) & (slots.size() - 1)) {
            if (!slots[slot]) {
                slots[slot] = static_cast<std::uint32_t>(at + 1);
                return true;
            }
            if (_p.symbols[slots[slot] - 1].className == className) return false;
        }
    }

    void child(const XmlNode& n, int frames, ChildDef& c) {
        c.offset = n.offset;
        // The keys counted first, so that their list is allocated once, and the colour of the first placement found.
        std::size_t keyCount = 1;
        const XmlNode* color = nullptr;
        for (const XmlNode* e = first(n); e; e = next(*e)) {
            keyCount += is(e->name, "key");
            if (!color && is(e->name, "color")) color = e;
        }
        List<KeyDef> keys(_store, keyCount);
        KeyDef& firstKey = keys.emplace_back();
        // The child's own attributes and its first placement in one pass; a placement that does not read fails
        // once the child's own have read.
        std::string_view span, blend, frame;
        const XmlAttribute* unread = nullptr;
        for (const XmlAttribute& a : attributes(n)) {
            const std::string_view name = a.name;
            if (is(name, "name")) c.name = a.value;
            else if (is(name, "frames")) span = a.value;
            else if (is(name, "visible")) c.visible = parseYes(n, a.value);
            else if (is(name, "blend")) blend = a.value;
            else if (is(name, "mask")) c.mask = a.value;
            else if (is(name, "symbol")) c.ref = a.value;
            else if (!placement(a, firstKey, frame) && !unread) unread = &a;
        }
        spanOf(n, span, frames, c.firstFrame, c.lastFrame);
        if (!blend.empty()) {
            c.blendMode = blendModeFromName(blend);
            if (c.blendMode == BlendMode::Normal && !is(blend, "normal")) fail(n, "unknown blend mode \"" + std::string(blend) + "\"");
        }
        if (unread) failOn(n, unread->value, "is not a number", unread->name);
        placed(n, color, firstKey);
        firstKey.frame = c.firstFrame;
        firstKey.tween = {};

        bool hasContent = !c.ref.empty();
        for (const XmlNode* e = first(n); e; e = next(*e)) {
            const std::string_view kind = e->name;
            if (kind.empty()) continue;
            if (is(kind, "key")) {
                KeyDef& k = keys.emplace_back();
                k.frame = integer(*e, key(*e, k), "frame", 0);
                if (k.frame < c.firstFrame || k.frame > c.lastFrame) fail(*e, "key frame outside the child's frames");
                if (k.frame == c.firstFrame) {
                    merge(keys[0], k);
                    keys.pop_back();
                } else if (k.frame <= keys[keys.size() - 2].frame) {
                    fail(*e, "key frames must ascend");
                }
            } else if (is(kind, "shape") || is(kind, "text") || is(kind, "image")) {
                if (hasContent) fail(*e, "a child holds one symbol, shape, text or image");
                hasContent = true;
                if (is(kind, "shape")) {
                    c.kind = ChildDef::Kind::Shape;
                    c.shape = shape(*e);
                } else if (is(kind, "text")) {
                    c.kind = ChildDef::Kind::Text;
                    text(*e, c.text);
                } else {
                    c.kind = ChildDef::Kind::Image;
                    c.ref = required(*e, "ref");
                }
            } else if (is(kind, "filters")) {
                // A later <filters> takes the place of an earlier one.
                c.filters = filters(*e);
            } else if (is(kind, "color")) {
                // Read with the first placement.
            } else {
                fail(*e, "unknown element <" + std::string(kind) + "> in <child>");
            }
        }
        if (!hasContent) fail(n, "a child needs a symbol, shape, text or image");
        c.keys = keys.items();
    }

    static void merge(KeyDef& into, const KeyDef& k) {
        for (auto [dst, src] : {std::pair{&into.x, &k.x}, {&into.y, &k.y}, {&into.scaleX, &k.scaleX}, {&into.scaleY, &k.scaleY},
                                {&into.rotation, &k.rotation}, {&into.alpha, &k.alpha}})
            if (*src) *dst = *src;
        if (k.color) into.color = k.color;
    }

    // A <key>: its placement, in one pass over its attributes (packages hold many keys, and looking each name
    // up walks the list). Returns its `frame` attribute (absent: none).
    std::string_view key(const XmlNode& n, KeyDef& k) const {
        std::string_view frame;
        for (const XmlAttribute& a : attributes(n))
            if (!placement(a, k, frame)) failOn(n, a.value, "is not a number", a.name);
        placed(n, n.firstChild ? childNamed(n, "color") : nullptr, k);
        return frame;
    }

    // Takes the attribute into the placement `k` if it is one (the last of a name counts), and a key's `frame`
    // into `frame` (the first counts); false when it is a placement whose number does not read.
    static bool placement(const XmlAttribute& a, KeyDef& k, std::string_view& frame) {
        const std::string_view name = a.name;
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
                if (is(name, "tween")) k.tween = a.value;
                break;
            case 'f':
                if (!has(frame) && is(name, "frame")) frame = a.value;
                break;
        }
        if (!into) return true;
        double v = 0;
        if (!readsAsNumber(a.value, v)) return false;
        *into = v;
        if (scale) k.scaleY = v;
        return true;
    }

    // What a placement checks once its attributes are read: the tween, and the colour `ct` (its <color>, if any).
    void placed(const XmlNode& n, const XmlNode* ct, KeyDef& k) const {
        if (!k.tween.empty() && !is(k.tween, "linear") && !is(k.tween, "easeIn") && !is(k.tween, "easeOut") && !is(k.tween, "easeInOut"))
            fail(n, "unknown tween \"" + std::string(k.tween) + "\"");
        if (ct) {
            enum { TINT, RED, GREEN, BLUE, RED_OFFSET, GREEN_OFFSET, BLUE_OFFSET, ALPHA_OFFSET, ALPHA };
            const Attributes<9> at(attributes(*ct), {"tint", "redMultiplier", "greenMultiplier", "blueMultiplier", "redOffset",
                                                    "greenOffset", "blueOffset", "alphaOffset", "alphaMultiplier"});
            ColorTransform t;
            if (const std::string_view tint = at[TINT]; !tint.empty()) {
                t.setColor(parseColor(*ct, tint));
            } else {
                t.redMultiplier = number(*ct, at[RED], "redMultiplier", 1);
                t.greenMultiplier = number(*ct, at[GREEN], "greenMultiplier", 1);
                t.blueMultiplier = number(*ct, at[BLUE], "blueMultiplier", 1);
                t.redOffset = number(*ct, at[RED_OFFSET], "redOffset", 0);
                t.greenOffset = number(*ct, at[GREEN_OFFSET], "greenOffset", 0);
                t.blueOffset = number(*ct, at[BLUE_OFFSET], "blueOffset", 0);
                t.alphaOffset = number(*ct, at[ALPHA_OFFSET], "alphaOffset", 0);
            }
            t.alphaMultiplier = number(*ct, at[ALPHA], "alphaMultiplier", 1);
            k.color = t;
        }
    }

    Paint gradient(const XmlNode& g) const {
        Paint p;
        p.kind = is(g.name, "linear") ? Paint::Kind::Linear : Paint::Kind::Radial;
        const bool linear = p.kind == Paint::Kind::Linear;
        enum { X1, Y1, X2, Y2, R };
        const Attributes<5> at(attributes(g), {linear ? "x1" : "cx", linear ? "y1" : "cy", "x2", "y2", "r"});
        p.x1 = number(g, at[X1], linear ? "x1" : "cx", 0);
        p.y1 = number(g, at[Y1], linear ? "y1" : "cy", 0);
        p.x2 = number(g, at[X2], "x2", 0);
        p.y2 = number(g, at[Y2], "y2", 0);
        p.r = number(g, at[R], "r", 0);
        List<Paint::Stop> stops(_store, countChildren(g, "stop"));
        for (const XmlNode* s = first(g); s; s = next(*s)) {
            if (!is(s->name, "stop")) continue;
            enum { OFFSET, COLOR, ALPHA };
            const Attributes<3> stop(attributes(*s), {"offset", "color", "alpha"});
            const double offset = number(*s, stop[OFFSET], "offset", 0);
            const std::uint32_t color = parseColor(*s, required(*s, stop[COLOR], "color"));
            stops.emplace_back() = {offset, color, number(*s, stop[ALPHA], "alpha", 1)};
        }
        if (stops.size() < 2) fail(g, "a gradient needs two stops or more");
        p.stops = stops.items();
        return p;
    }

    std::span<const ShapeItem> shape(const XmlNode& n) const {
        List<ShapeItem> items(_store, countChildren(n));
        for (const XmlNode* e = first(n); e; e = next(*e)) {
            const std::string_view kind = e->name;
            if (kind.empty()) continue;
            ShapeItem& s = items.emplace_back();
            if (is(kind, "rect")) {
                s.kind = ShapeItem::Kind::Rect;
            } else if (is(kind, "ellipse")) {
                s.kind = ShapeItem::Kind::Ellipse;
            } else if (is(kind, "path")) {
                s.kind = ShapeItem::Kind::Path;
                _path.clear();
                if (auto error = parseSvgPath(required(*e, "d"), _path); !error.empty()) fail(*e, error);
                s.path = keep(_store, _path);
            } else {
                fail(*e, "unknown element <" + std::string(kind) + "> in <shape>");
            }
            figure(*e, s);
            for (const XmlNode* g = first(*e); g; g = next(*g)) {
                const std::string_view gk = g->name;
                if (gk.empty()) continue;
                if (!is(gk, "linear") && !is(gk, "radial")) fail(*g, "unknown element <" + std::string(gk) + "> in a figure");
                (is(valueOf(*g, "for"), "stroke") ? s.stroke : s.fill) = gradient(*g);
            }
        }
        return items.items();
    }

    // The geometry and paint of one figure, in one pass over its attributes; a rect with a radius is a
    // rounded one.
    void figure(const XmlNode& e, ShapeItem& s) const {
        double cx = 0, cy = 0, rx = -1, ry = -1;
        bool centred = false, radius = false;
        for (const XmlAttribute& a : attributes(e)) {
            const std::string_view name = a.name;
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
                    if (is(name, "fill")) s.fill.kind = Paint::Kind::Solid, s.fill.color = parseColor(e, a.value);
                    else if (is(name, "fillAlpha")) into = &s.fill.alpha;
                    break;
                case 's':
                    if (is(name, "stroke")) s.stroke.kind = Paint::Kind::Solid, s.stroke.color = parseColor(e, a.value);
                    else if (is(name, "strokeAlpha")) into = &s.stroke.alpha;
                    else if (is(name, "strokeWidth")) into = &s.strokeWidth;
                    break;
            }
            if (into) *into = parseNumber(e, a.value, name);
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

    void text(const XmlNode& n, TextDef& t) const {
        enum { W, H, FONT, SIZE, COLOR, BOLD, ITALIC, UNDERLINE, ALIGN, MULTILINE, WORD_WRAP, SELECTABLE, INPUT, EMBED_FONTS };
        const Attributes<14> at(attributes(n), {"w", "h", "font", "size", "color", "bold", "italic", "underline", "align", "multiline",
                                                "wordWrap", "selectable", "input", "embedFonts"});
        t.w = number(n, at[W], "w", t.w);
        t.h = number(n, at[H], "h", t.h);
        t.font = at[FONT];
        t.size = number(n, at[SIZE], "size", t.size);
        if (const std::string_view c = at[COLOR]; !c.empty()) t.color = parseColor(n, c);
        t.bold = yes(n, at[BOLD], false);
        t.italic = yes(n, at[ITALIC], false);
        t.underline = yes(n, at[UNDERLINE], false);
        if (const std::string_view a = at[ALIGN]; !a.empty()) t.align = a;
        t.multiline = yes(n, at[MULTILINE], false);
        t.wordWrap = yes(n, at[WORD_WRAP], t.multiline);
        t.selectable = yes(n, at[SELECTABLE], false);
        t.input = yes(n, at[INPUT], false);
        t.embedFonts = yes(n, at[EMBED_FONTS], !t.font.empty());
        if (const XmlNode* html = childNamed(n, "html")) {
            t.html = true;
            // The HTML is kept as written, inner markup included: the library writes the markup out again.
            std::string markup;
            for (const XmlNode* part = first(*html); part; part = next(*part)) {
                if (part->name.empty()) {
                    markup += part->value;
                } else {
                    if (!part->source) throw NeedsLibrary{};
                    struct Writer : pugi::xml_writer {
                        std::string* out;
                        void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
                    } w;
                    w.out = &markup;
                    pugi::xml_node(part->source).print(w, "", pugi::format_raw);
                }
            }
            t.text = _store.keep(markup);
        } else {
            t.text = textOf(n);
        }
    }

    std::span<const FilterDef> filters(const XmlNode& n) const {
        List<FilterDef> list(_store, countChildren(n));
        for (const XmlNode* f = first(n); f; f = next(*f)) {
            const std::string_view kind = f->name;
            if (kind.empty()) continue;
            FilterDef& d = list.emplace_back();
            d.kind = kind;
            if (!is(d.kind, "dropShadow") && !is(d.kind, "glow") && !is(d.kind, "colorMatrix") && !is(d.kind, "blur"))
                fail(*f, "unknown filter <" + std::string(d.kind) + ">");
            const std::span<const XmlAttribute> all = attributes(*f);
            List<std::pair<PackageText, PackageText>> settings(_store, all.size());
            // The numbers of every matrix attribute of the filter, in one list.
            _numbers.clear();
            for (const XmlAttribute& a : all) {
                if (is(a.name, "matrix")) {
                    std::string_view m = a.value;
                    while (!m.empty()) {
                        const auto sep = m.find_first_of(", ");
                        const auto part = m.substr(0, sep);
                        if (!part.empty()) _numbers.push_back(parseNumber(*f, part, "matrix"));
                        if (sep == std::string_view::npos) break;
                        m.remove_prefix(sep + 1);
                    }
                    if (_numbers.size() != 20) fail(*f, "a colour matrix has 20 numbers");
                } else {
                    settings.emplace_back() = {a.name, a.value};
                }
            }
            d.settings = settings.items();
            d.matrix = keep(_store, _numbers);
        }
        return list.items();
    }

    void action(const XmlNode& n, int frames, ActionDef& a) const {
        enum { FRAME, TO, EVENT };
        const Attributes<3> at(attributes(n), {"frame", "to", "event"});
        a.frame = integer(n, at[FRAME], "frame", 1);
        if (a.frame < 1 || a.frame > frames) fail(n, "action frame out of range");
        std::string_view what = textOf(n);
        while (!what.empty() && isSpace(what.front())) what.remove_prefix(1);
        while (!what.empty() && isSpace(what.back())) what.remove_suffix(1);
        if (is(what, "stop")) {
            a.kind = ActionDef::Kind::Stop;
        } else if (is(what, "play")) {
            a.kind = ActionDef::Kind::Play;
        } else if (is(what, "gotoAndPlay") || is(what, "gotoAndStop")) {
            a.kind = is(what, "gotoAndPlay") ? ActionDef::Kind::GotoAndPlay : ActionDef::Kind::GotoAndStop;
            a.target = required(n, at[TO], "to");
        } else if (is(what, "dispatch")) {
            a.kind = ActionDef::Kind::Dispatch;
            a.target = required(n, at[EVENT], "event");
        } else {
            fail(n, "unknown action \"" + std::string(what) + "\"");
        }
    }

    // A field, or an item of a list (`named` false) or object field: its name and value.
    void item(const XmlNode& n, bool named, PackageText& name, FieldValue& v) const {
        enum { NAME, TYPE };
        const Attributes<2> at(attributes(n), {"name", "type"});
        if (named) name = required(n, at[NAME], "name");
        fieldValue(n, at[TYPE], v);
    }

    void fieldValue(const XmlNode& n, std::string_view type, FieldValue& v) const {
        using T = FieldValue::Type;
        static constexpr std::pair<std::string_view, T> types[] = {
            {"number", T::Number}, {"text", T::Text},     {"bool", T::Bool},     {"list", T::List},
            {"object", T::Object}, {"point", T::Point},   {"color", T::Color},   {"child", T::Child},
            {"format", T::Format}, {"filters", T::Filters}, {"class", T::Class}, {"op", T::Op}};
        if (!has(type)) return inferred(textOf(n), v);
        const auto it = std::find_if(std::begin(types), std::end(types), [&](auto& t) { return same(type, t.first); });
        if (it == std::end(types)) fail(n, "unknown field type \"" + std::string(type) + "\"");
        v.type = it->second;
        const std::string_view content = textOf(n);
        switch (v.type) {
            case T::Number: v.number = parseNumber(n, content, "field"); break;
            case T::Bool: v.yes = parseYes(n, content); break;
            case T::Color: v.number = parseColor(n, content); break;
            case T::Point:
                v.px = number(n, "x", 0);
                v.py = number(n, "y", 0);
                break;
            case T::List:
            case T::Object: {
                List<FieldItem> items(_store, countChildren(n, "item"));
                for (const XmlNode* e = first(n); e; e = next(*e)) {
                    if (!is(e->name, "item")) continue;
                    FieldItem& i = items.emplace_back();
                    item(*e, v.type == T::Object, i.name, i.value);
                }
                v.items = items.items();
                break;
            }
            case T::Format: {
                List<FieldItem> items(_store, attributes(n).size());
                for (const XmlAttribute& a : attributes(n)) {
                    if (is(a.name, "name") || is(a.name, "type")) continue;
                    FieldItem& i = items.emplace_back();
                    i.name = a.name;
                    i.value.text = a.value;
                }
                v.items = items.items();
                break;
            }
            case T::Filters: v.filters = filters(n); break;
            case T::Text:
            case T::Child:
            case T::Class:
            case T::Op: v.text = content; break;
        }
    }

    // A field without a type: "true" and "false" are yes-no, a number is a number, the rest is text.
    static void inferred(std::string_view text, FieldValue& v) {
        if (is(text, "true") || is(text, "false")) {
            v.type = FieldValue::Type::Bool;
            v.yes = is(text, "true");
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
    Storage& _store;
    const XmlTree& _tree;
    // Reused for what is read before its size is known.
    mutable std::vector<PathCommand> _path;
    mutable std::vector<double> _numbers;
};

}  // namespace

Package::Package() = default;
Package::~Package() = default;
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;

const SymbolDef* Package::symbol(std::string_view className) const {
    if (!storage || storage->index.empty()) return nullptr;
    const std::vector<std::uint32_t>& slots = storage->index;
    for (std::size_t slot = storage->slotOf(className); slots[slot]; slot = (slot + 1) & (slots.size() - 1))
        if (symbols[slots[slot] - 1].className == className) return &symbols[slots[slot] - 1];
    return nullptr;
}

const ImageDef* Package::image(std::string_view id) const {
    for (const auto& img : images)
        if (img.id == id) return &img;
    return nullptr;
}

int Package::lineOf(std::size_t offset) const {
    if (!storage) return 1;
    // The line breaks up to the offset, one at the offset included; counted when asked, as errors ask.
    const auto* text = storage->text.data();
    const std::size_t size = storage->text.size() - 1;
    const std::size_t end = offset < size ? offset + 1 : size;
    return static_cast<int>(std::count(text, text + end, '\n')) + 1;
}

std::string Package::where(std::size_t offset, std::string_view message) const {
    return url + ":" + std::to_string(lineOf(offset)) + ": " + std::string(message);
}

namespace {

// Reads the file that `text` holds (ended by a NUL, which it keeps), quickly where it can and else with the XML
// library.
Package parseText(std::vector<std::uint8_t> text, std::string url) {
    Package p;
    p.url = std::move(url);
    p.storage = std::make_unique<Storage>();
    p.storage->text = std::move(text);
    const std::string_view xml(reinterpret_cast<const char*>(p.storage->text.data()), p.storage->text.size() - 1);
    {
        XmlTree& tree = quickTree();
        if (QuickReader(xml.data(), xml.size(), tree).read()) {
            try {
                Parser(p, tree).package(*tree.root());
                return p;
            } catch (const NeedsLibrary&) {
                Package again;
                again.url = std::move(p.url);
                again.storage = std::make_unique<Storage>();
                again.storage->text = std::move(p.storage->text);
                p = std::move(again);
            }
        }
    }
    // A file without an ampersand has no references to replace: the parse need not look for them.
    unsigned options = pugi::parse_default;
    if (xml.find('&') == std::string_view::npos) options &= ~pugi::parse_escapes;
    p.storage->document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = p.storage->document->load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!result)
        throw PackageError(p.where(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset)), result.description()));
    XmlTree tree;
    treeOf(*p.storage->document, tree);
    const XmlNode* root = tree.root();
    if (!root) throw PackageError(p.where(0, "the file holds no element"));
    Parser(p, tree).package(*root);
    return p;
}

}  // namespace

Package Package::parse(std::string_view xml, std::string url) {
    std::vector<std::uint8_t> text(xml.size() + 1);
    std::memcpy(text.data(), xml.data(), xml.size());
    return parseText(std::move(text), std::move(url));
}

Package Package::parseInPlace(std::vector<std::uint8_t>& bytes, std::string url) {
    bytes.push_back(0);
    return parseText(std::move(bytes), std::move(url));
}

}  // namespace rt
