/*
 * Wraps pugixml elements in handles that share ownership of their document. `parse` and `element`
 * create a document; the navigating and inserting methods hand the same `_doc` on to the handles
 * they return. A handle is therefore usable after the one it came from is gone, and edits reach
 * the one shared tree. Names are copied into a std::string before each pugixml call, because a
 * string_view need not end in a zero byte.
 */
#include "src/load/XmlNode.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace lorvane::load {

namespace {

// "line L, column C" of a byte offset: lines counted from 1 at each LF, columns in characters from 1.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // UTF-8 continuation bytes (binary 10xxxxxx) are skipped, so a two-byte letter moves
            // the column by one.
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

XmlNode XmlNode::parse(std::string_view text, std::string& error) {
    auto doc = std::make_shared<pugi::xml_document>();
    // `load_buffer` works on its own copy, so `text` may go away after the call.
    pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string(result.description()) + " at " +
                lineAndColumn(text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset)));
        return {};
    }
    pugi::xml_node root = doc->document_element();
    if (!root) {
        error = "no root element";
        return {};
    }
    error.clear();
    // Moving `doc` moves only the shared pointer; the document stays where it is and `root`
    // remains valid.
    return {std::move(doc), root};
}

XmlNode XmlNode::element(std::string_view name) {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node node = doc->append_child(std::string(name).c_str());
    return {std::move(doc), node};
}

// A missing attribute and an empty one both give an empty text; `hasAttribute` tells them apart.
std::string XmlNode::attribute(std::string_view name) const {
    return _node.attribute(std::string(name).c_str()).value();
}

bool XmlNode::hasAttribute(std::string_view name) const {
    return static_cast<bool>(_node.attribute(std::string(name).c_str()));
}

void XmlNode::setAttribute(std::string_view name, std::string_view value) {
    std::string key(name);
    pugi::xml_attribute a = _node.attribute(key.c_str());
    // Appending only when the lookup fails keeps one attribute per name; an existing one gets the
    // new value.
    if (!a) a = _node.append_attribute(key.c_str());
    a.set_value(std::string(value).c_str());
}

void XmlNode::setText(std::string_view text) { _node.text().set(std::string(text).c_str()); }

// A failed lookup still carries `_doc`, but tests false, because the bool check looks at `_node`
// alone.
XmlNode XmlNode::child(std::string_view name) const { return {_doc, _node.child(std::string(name).c_str())}; }

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    // Text and comments between elements are skipped. The result is a snapshot, so callers may
    // insert children while walking it.
    for (pugi::xml_node c = _node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.emplace_back(_doc, c);
    return out;
}

std::size_t XmlNode::count(std::string_view name) const {
    std::size_t n = 0;
    std::string key(name);
    for (pugi::xml_node c = _node.child(key.c_str()); c; c = c.next_sibling(key.c_str())) ++n;
    return n;
}

XmlNode XmlNode::appendChild(std::string_view name) {
    return {_doc, _node.append_child(std::string(name).c_str())};
}

XmlNode XmlNode::insertChildBefore(std::string_view name, const XmlNode& before) {
    // pugixml gives an empty node and inserts nothing when `before` is not a child of this
    // element.
    return {_doc, _node.insert_child_before(std::string(name).c_str(), before._node)};
}

XmlNode XmlNode::appendCopy(const XmlNode& other) { return {_doc, _node.append_copy(other._node)}; }

XmlNode XmlNode::insertCopyBefore(const XmlNode& other, const XmlNode& before) {
    return {_doc, _node.insert_copy_before(other._node, before._node)};
}

// No trimming: "TRUE" passes, "true " with a trailing blank fails on its length. The cast is
// needed because `tolower` is undefined for negative char values.
bool isTrueText(std::string_view text) {
    if (text.size() != 4) return false;
    static constexpr char TRUE_TEXT[] = "true";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != TRUE_TEXT[i]) return false;
    return true;
}

}  // namespace lorvane::load
