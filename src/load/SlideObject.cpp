/*
 * Turns the module script into the list of slides to play. The constructor reads a slide's
 * children into its load list once, and `buildList` adds generated slides and work items around
 * that. What an element holds when its SlideObject is made therefore decides what is loaded for
 * it. XmlNode handles share their element, so the final loop also changes the caller's script, and
 * a second call on the same script would add those items again.
 */
#include "src/load/SlideObject.hpp"

#include <initializer_list>
#include <utility>

#include "src/Config.hpp"

namespace lorvane::load {
namespace {

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// `item` is taken by value, yet the attributes land in the shared document, since a copied handle
// points to the same element.
void setAll(XmlNode item, Attributes attributes) {
    for (const auto& [key, value] : attributes) item.setAttribute(key, value);
}

void appendFlow(XmlNode slide, Attributes attributes) { setAll(slide.appendChild("flow"), attributes); }

}  // namespace

// Fields are initialised in declaration order, so `_name` is read before `node` is moved into
// `_node`. Keep that order in the class.
SlideObject::SlideObject(XmlNode node, bool loaded) : loaded(loaded), _name(node.name()), _node(std::move(node)) {
    rt::List items;
    for (const XmlNode& child : _node.children()) {
        std::string type = child.attribute("type");
        if (type == "animation" || type == "game") {
            rt::Value item = rt::Value::dict({{"item", child.attribute("name")},
                                              {"src", type == "animation" ? Config::animationPath
                                                                          : Config::gamePath}});
            // The key is set only when there is a value, so readers can test for its presence.
            if (std::string multiLang = child.attribute("multi_lang"); !multiLang.empty())
                item.asDict().set("multi_lang", multiLang);
            item.asDict().set("type", type);
            items.push_back(std::move(item));
        } else if (type == "speech") {
            items.push_back(rt::Value::dict({{"type", "speech"}}));
        }
    }
    _data = rt::Value::list(std::move(items));
}

std::vector<rt::Ptr<SlideObject>> SlideObject::buildList(const XmlNode& script) {
    XmlNode slides = script.child("slide");
    std::vector<rt::Ptr<SlideObject>> list;
    for (const XmlNode& slide : slides.children()) list.push_back(rt::make<SlideObject>(slide));

    // A missing attribute reads as an empty text, which counts as not true.
    if (!isTrueText(slides.attribute("specialModule")) && Config::sameSummaryScreen) {
        XmlNode sum = XmlNode::element("sum");
        appendFlow(sum, {{"type", "animation"}, {"name", "Summary"}, {"play", "true"}, {"hideBefore", "false"},
                         {"hideAfter", "false"}, {"showStaticSpeech", "refFinalKick"}});
        appendFlow(sum, {{"type", "staticSpeech"}, {"name", "refFinalKick"}, {"hideAfter", "false"}});
        appendFlow(sum, {{"type", "func"}, {"name", "sNext_S"}});
        // The summary goes before the last slide: intro, show, go becomes intro, show, sum, go. An
        // empty list has no last element to step back to, so `end()` itself is used.
        auto at = list.empty() ? list.end() : list.end() - 1;
        list.insert(at, rt::make<SlideObject>(sum, true));
    }
    if (isTrueText(slides.attribute("hasWrite"))) {
        XmlNode write = XmlNode::element("write");
        appendFlow(write, {{"type", "animation"}, {"name", "Write_B001"}, {"hideBefore", "false"}, {"hideAfter", "false"}});
        appendFlow(write, {{"type", "animation"}, {"name", "Write_C001"}, {"hideBefore", "false"}, {"hideAfter", "false"}});
        appendFlow(write, {{"type", "speech"}, {"name", "writeOne"}, {"hideAfter", "true"}});
        appendFlow(write, {{"type", "speech"}, {"name", "writeTwo"}, {"hideAfter", "true"}});
        list.push_back(rt::make<SlideObject>(write));
    }

    // The generated items join the slide elements only, never the load lists built above.
    for (const auto& slide : list) {
        XmlNode node = slide->node();
        if (slide->name() == "go")
            appendFlow(node, {{"type", "animation"}, {"name", "Reward"}, {"hideBefore", "true"}, {"hideAfter", "true"}});
        if (slide->name() == "intro") {
            std::vector<XmlNode> items = node.children();
            // By default the subtitle step goes before the first item; the loop moves it to just
            // before the first speech or game. With animation, speech, animation it lands second.
            // A slide without items gets it appended.
            XmlNode before = items.empty() ? XmlNode() : items.front();
            for (const XmlNode& item : items) {
                std::string type = item.attribute("type");
                if (type == "speech" || type == "game") {
                    before = item;
                    break;
                }
            }
            XmlNode read = before ? node.insertChildBefore("flow", before) : node.appendChild("flow");
            setAll(read, {{"type", "func"}, {"name", "readSubtitle"}});
        }
        // Appended last on each slide, the summary and write slides included, so on "go" it
        // follows the reward.
        appendFlow(node, {{"type", "speech"}, {"name", "clickBtnBelow"}, {"hideBefore", "true"},
                          {"hideAfter", "false"}, {"showAudioReplay", "true"}});
    }
    return list;
}

}  // namespace lorvane::load
