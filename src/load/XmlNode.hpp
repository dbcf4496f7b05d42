#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace lorvane::load {

/// A handle on one XML element that keeps its document alive, so item lists, module scripts and slide
/// elements can be passed around and kept after the text they came from is gone. Copies share the
/// element; changes (generated work items) are seen by every holder.
///
///     auto script = XmlNode::parse(text, error);
///     for (XmlNode slide : script.child("slide").children()) slide.name();
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node node) : _doc(std::move(doc)), _node(node) {}

    /// The root element of `text`; an empty node when the text is not well-formed, with the reason in
    /// `error` ("<description> at line L, column C", the column counted in characters).
    [[nodiscard]] static XmlNode parse(std::string_view text, std::string& error);
    /// A new element `name` in a document of its own.
    [[nodiscard]] static XmlNode element(std::string_view name);

    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(_node); }
    [[nodiscard]] std::string name() const { return _node.name(); }
    /// The element's text (its first text child).
    [[nodiscard]] std::string text() const { return _node.text().get(); }
    [[nodiscard]] std::string attribute(std::string_view name) const;
    [[nodiscard]] bool hasAttribute(std::string_view name) const;
    void setAttribute(std::string_view name, std::string_view value);
    void setText(std::string_view text);

    /// The first child element of that name, or an empty node.
    [[nodiscard]] XmlNode child(std::string_view name) const;
    /// Every child element, in order.
    [[nodiscard]] std::vector<XmlNode> children() const;
    /// The number of child elements named `name`.
    [[nodiscard]] std::size_t count(std::string_view name) const;

    /// Appends a new child element, or inserts it before `before` (a child of this element).
    XmlNode appendChild(std::string_view name);
    XmlNode insertChildBefore(std::string_view name, const XmlNode& before);
    /// Appends or inserts a deep copy of `other` (from any document).
    XmlNode appendCopy(const XmlNode& other);
    XmlNode insertCopyBefore(const XmlNode& other, const XmlNode& before);

    /// True for the same element of the same document.
    friend bool operator==(const XmlNode& a, const XmlNode& b) { return a._node == b._node; }
    [[nodiscard]] const pugi::xml_node& raw() const { return _node; }

private:
    std::shared_ptr<pugi::xml_document> _doc;
    pugi::xml_node _node;
};

/// True for "true" in any letter case: the yes-no rule of script and item attributes.
[[nodiscard]] bool isTrueText(std::string_view text);

}  // namespace lorvane::load
