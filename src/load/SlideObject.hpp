#pragma once
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::load {

/// One slide of the module script: its element, the packages to load for it and whether they are in.
/// `buildList` makes the module's slide list from the script, with the generated summary and write
/// slides and the generated work items.
///
///     auto slides = SlideObject::buildList(script);   // intro, show, sum, go
///     slides[0]->data();                              // the intro's animation and game items
class SlideObject final : public rt::Object {
    RT_OBJECT(SlideObject, rt::Object)

public:
    explicit SlideObject(XmlNode node, bool loaded = false);

    /// The slide element's name ("intro", "show", "go", "sum", "write" ...).
    [[nodiscard]] const std::string& name() const { return _name; }
    /// The slide element; its children are the work items, generated ones included.
    [[nodiscard]] const XmlNode& node() const { return _node; }
    /// The load list: one item object per "animation" or "game" work item (with `item`, `src`,
    /// `type` and `multi_lang` when given), an object with only `type` per "speech" item.
    [[nodiscard]] const rt::Value& data() const { return _data; }
    /// True once the slide's files are in.
    bool loaded = false;

    /// The slide list of a module script (its root element): the script's slides, the summary slide
    /// before the last one, the write slide at the end, and the generated items.
    [[nodiscard]] static std::vector<rt::Ptr<SlideObject>> buildList(const XmlNode& script);

private:
    std::string _name;
    XmlNode _node;
    rt::Value _data;
};

}  // namespace lorvane::load
