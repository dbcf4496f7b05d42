#include "src/load/SlideObject.hpp"

#include "src/Config.hpp"
#include "src/WorkFlowType.hpp"
#include "src/XMLElement.hpp"

namespace lorvane::load {

SlideObject::SlideObject(pugi::xml_node node, bool loaded, std::shared_ptr<const pugi::xml_document> document)
    : loaded(loaded), _document(std::move(document)), _node(node), _name(node.name()) {
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string type = child.attribute(XMLElement::ATTR_TYPE).value();
        if (type == WorkFlowType::ANIMATION || type == WorkFlowType::GAME) {
            auto item = rt::Value::dict({{XMLElement::NODE_ITEM, child.attribute(XMLElement::ATTR_NAME).value()},
                                         {XMLElement::ATTR_SRC, type == WorkFlowType::ANIMATION ? Config::animationPath
                                                                                                 : Config::gamePath}});
            const std::string multiLang = child.attribute(XMLElement::ATTR_MULTI_LANG).value();
            if (!multiLang.empty()) item.asDict().set(XMLElement::ATTR_MULTI_LANG, multiLang);
            item.asDict().set(XMLElement::ATTR_TYPE, type);
            _data.push_back(item);
        } else if (type == WorkFlowType::SPEECH) {
            _data.push_back(rt::Value::dict({{XMLElement::ATTR_TYPE, type}}));
        }
    }
}

}  // namespace lorvane::load
