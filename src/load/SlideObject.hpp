#pragma once
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "runtime/core/Value.hpp"

namespace lorvane::load {

/// One slide of the module script: its element name, its element (whose children are the work items),
/// the files to load for it and whether they are in. The script's document must outlive it; the
/// constructor can keep it alive.
class SlideObject final {
public:
    /// Builds `name` and the load list `data` from the slide's element.
    explicit SlideObject(pugi::xml_node node, bool loaded = false,
                         std::shared_ptr<const pugi::xml_document> document = nullptr);

    /// The element name: "intro", "show", "go", "sum", "write"...
    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] pugi::xml_node node() const { return _node; }
    /// The load list: an item object (`item`, `src`, `type`, optional `multi_lang`) per animation or game
    /// work item, an object holding only `type` per speech item.
    [[nodiscard]] const rt::List& data() const { return _data; }

    /// True once the slide's files are in.
    bool loaded;

private:
    std::shared_ptr<const pugi::xml_document> _document;
    pugi::xml_node _node;
    std::string _name;
    rt::List _data;
};

}  // namespace lorvane::load
