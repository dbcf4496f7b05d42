/*
 * Looks up texts by id in a merged XML list and shows them in text fields as HTML with pictures
 * set between the characters. initialize builds the list from the common and the module language
 * files, and fill then finds an item, decodes its markup, wraps it in the item's styles and swaps
 * picture tags for display objects. These lie in a separate container for each field, placed
 * beside the field in its parent. The list, the debug switch and the current picture container are
 * shared by all calls, so initialize has to come before the first fill.
 */
#include "src/text/FillText.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "runtime/core/Error.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/text/UbbDecoder.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/PopUpBox.hpp"

namespace lorvane::text {
namespace {

using utils::Debug;
using utils::Func;

rt::Ptr<load::Bank> languageBank(const std::shared_ptr<load::BankTable>& table) {
    if (!table) return nullptr;
    auto it = table->find(load::BankType::LANG);
    return it == table->end() ? nullptr : it->second;
}

/// A language file from its bank; a file that is not there is an empty document.
load::XmlNode languageFile(const rt::Ptr<load::Bank>& bank, const std::string& name) {
    if (load::XmlNode root = Func::getBankText(bank, name)) return root;
    return load::XmlNode::element("lang");
}

/// The plain file with, when the variants are on, its variant merged in (variant texts win).
load::XmlNode withVariant(const rt::Ptr<load::Bank>& bank, const std::string& name, bool variants) {
    load::XmlNode plain = languageFile(bank, name);
    if (!variants) return plain;
    // With the separator "_" and the code "fr", the variant of "unit" is "unit_fr".
    const std::string variant = name + Config::languageSeparator() + Config::languageCode;
    return Func::mergeXMLItem(languageFile(bank, variant), plain, true);
}

// The name is the text of the first child under "lang" in the configuration file. A missing bank,
// script entry, "lang" node or child gives an empty name.
std::string commonFileName() {
    if (!Config::bank) return {};
    auto script = Config::bank->find(load::BankType::SCRIPT);
    if (script == Config::bank->end()) return {};
    const load::XmlNode lang = Func::getBankText(script->second, Config::CONFIG_FILE_NAME).child("lang");
    const auto names = lang ? lang.children() : std::vector<load::XmlNode>{};
    return names.empty() ? std::string() : names.front().text();
}

/// An attribute that holds at least one letter, digit or underscore.
bool qualifies(const std::string& value) {
    // The cast matters for bytes above 127: as negative char values they have no defined result in
    // isalnum.
    return std::any_of(value.begin(), value.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Keeps a picture from taking the pointer from the text around it. A container needs the second
// switch too, since its children react on their own.
void noPointer(const rt::Ptr<rt::DisplayObject>& picture) {
    picture->setMouseEnabled(false);
    if (auto box = std::dynamic_pointer_cast<rt::Container>(picture)) box->setMouseChildren(false);
}

}  // namespace

void FillText::initialize() {
    load::XmlNode common = withVariant(languageBank(Global::bankCommon), commonFileName(), Global::multiLangCommon);
    load::XmlNode module = withVariant(languageBank(Global::bank), Global::moduleName(), Global::multiLang);
    textList = Func::mergeXMLItem(common, module, false);
    // Read from the merged list, so it has to follow the merge.
    _debug = load::isTrueText(textList.attribute("debug"));
    Debug::traceX("Text debug Mode:", _debug);
}

// Lets code that knows only Global reach the texts; the text hook passes on nothing but an id.
void FillText::install() {
    Global::fillTextInitializeHook = [] { initialize(); };
    Global::fillTextHook = [](const std::string& id) { return fill(id); };
}

std::string FillText::itemText(const load::XmlNode& item) {
    const pugi::xml_node& node = item.raw();
    // An item with child elements is returned as raw XML, its own item tag included, so that inner
    // markup survives. Only direct children are tested.
    if (node.find_child([](const pugi::xml_node& c) { return c.type() == pugi::node_element; })) {
        std::ostringstream out;
        node.print(out, "", pugi::format_raw);
        return out.str();
    }
    // Text and CDATA pieces are joined in order and trimmed once at the end: " Hi " followed by a
    // CDATA "you" gives "Hi you". Comments between them are skipped.
    std::string text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    return TextFieldCommon::trim(text);
}

// Without a field the item's text comes back undecoded. With one, the field is filled and the
// result is the HTML put into it, less the picture tags and the outer field colour. An unknown id
// counts as an empty text.
std::string FillText::fill(const rt::Value& id, const rt::Ptr<rt::TextField>& textField,
                           const rt::Callback& onHyperlinkClick, const std::string& defaultColor) {
    if (id.isNil() || !textList) return {};
    const std::string key = id.toString();
    load::XmlNode item;
    // The first item with the id wins; later duplicates are not reached.
    for (const load::XmlNode& candidate : textList.children())
        if (candidate.name() == "item" && candidate.attribute("id") == key) {
            item = candidate;
            break;
        }
    const std::string text = item ? itemText(item) : std::string();

    if (!textField) return _debug ? DEBUG_SIGN + text : text;
    textField->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    textField->setMouseEnabled(false);
    if (text.empty()) {
        textField->setText("");
        return {};
    }

    std::string html = UbbDecoder::decode(TextFieldCommon::filterSpecialChar(text));
    // Each style wraps the result of the one before, so bold ends up innermost and the item's
    // colour outermost.
    if (load::isTrueText(item.attribute("bold"))) html = "<b>" + html + "</b>";
    if (load::isTrueText(item.attribute("underline"))) html = "<u>" + html + "</u>";
    if (load::isTrueText(item.attribute("italic"))) html = "<i>" + html + "</i>";
    if (const std::string link = item.attribute("event"); qualifies(link))
        html = "<a href=\"event:" + link + "\">" + html + "</a>";
    if (const std::string color = item.attribute("color"); qualifies(color))
        html = "<font color=\"" + color + "\">" + html + "</font>";

    // The field colour goes around everything, so an item's own colour, being further in, still
    // wins. In debug mode the sign is added outside the item's colour and therefore shows in the
    // debug colour.
    std::string fieldColor = defaultColor.empty() ? DEFAULT_COLOR : defaultColor;
    if (_debug) {
        html = DEBUG_SIGN + html;
        fieldColor = DEBUG_COLOR;
    }
    const auto inFieldColor = [&](const std::string& h) { return "<font color=\"" + fieldColor + "\">" + h + "</font>"; };

    // Has to run before the picture loop, which adds to the container made here.
    placeLayer(textField);
    textField->setHtmlText(inFieldColor(html));

    // Each picture tag is looked for in the text as shown, from which the earlier tags are gone.
    struct Placed {
        rt::Ptr<rt::DisplayObject> picture;
        int index;
    };
    std::vector<Placed> placed;
    imageList.clear();
    while (const auto tag = UbbDecoder::findImage(html)) {
        // Asked while the tag is still in the field, because its own characters are what is
        // searched for.
        const int index = TextFieldCommon::charIndexOf(*textField, html.substr(tag->position, tag->length));
        if (auto picture = getAnimation(tag->spec)) {
            imageList.push_back(picture);
            imageContainer->addChild(picture);
            placed.push_back({picture, index});
        }
        // The tag goes even when no picture was found; otherwise findImage would return it again
        // and the loop would not end.
        html.erase(tag->position, tag->length);
        textField->setHtmlText(inFieldColor(html));
    }

    // Positions are taken only now because each erased tag moves the text after it. For
    // "ab[img=x/]cd" the index is 2, which is "c" once the tag is gone. The field is as tall as
    // its text during the measuring and gets its old height back afterwards.
    if (!placed.empty()) {
        const double height = textField->fieldHeight();
        textField->setHeight(textField->textHeight());
        for (const Placed& p : placed) {
            const rt::Point corner = characterCorner(*textField, p.index);
            // The pictures' container is a child of the field's parent, so the field's own
            // position has to be added.
            p.picture->setX(textField->x() + corner.x);
            p.picture->setY(textField->y() + corner.y);
        }
        textField->setHeight(height);
    }

    // The pointer was switched off above, so links react only in a field that was given a handler.
    if (onHyperlinkClick) {
        textField->setMouseEnabled(true);
        textField->addEventListener(rt::TextEvent::LINK, onHyperlinkClick);
    }
    return html;
}

void FillText::fillBatch(const std::vector<std::tuple<rt::Value, rt::Ptr<rt::TextField>, rt::Callback>>& list) {
    for (const auto& [id, field, handler] : list) fill(id, field, handler);
}

// Gives the field a fresh picture container and forgets the old one, so pictures of an earlier
// text do not stay behind. A field without a parent gets a container too, but it is attached
// nowhere and has no removal listener.
void FillText::placeLayer(const rt::Ptr<rt::TextField>& field) {
    auto old = std::find_if(_textFieldList.begin(), _textFieldList.end(),
                            [&](const Layer& l) { return l.field.lock() == field; });
    if (old != _textFieldList.end()) {
        if (auto parent = old->layer->parent()) parent->removeChild(old->layer);
        _textFieldList.erase(old);
    }
    // Entries of fields that are gone go too.
    std::erase_if(_textFieldList, [](const Layer& l) { return l.field.expired(); });

    imageContainer = rt::make<rt::Container>();
    Layer entry{field, imageContainer, {}};
    if (auto parent = field->parent()) {
        parent->addChild(imageContainer);
        // A plain pointer, used only for comparing: an owning one inside the field's own listener
        // would keep the field alive.
        const rt::TextField* key = field.get();
        entry.leaving = field->addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::Callback::from([key] {
            std::erase_if(_textFieldList, [key](const Layer& l) { return l.field.lock().get() == key; });
        }));
    }
    _textFieldList.push_back(std::move(entry));
}

// A tag at the end of the text has no character at its index: in "ab" index 2 is past the end, so
// the picture goes to the right edge of "b". In an empty field it goes to the origin.
rt::Point FillText::characterCorner(const rt::TextField& field, int index) {
    if (auto box = field.getCharBoundaries(index)) return {box->x, box->y};
    if (field.length() > 0)
        if (auto last = field.getCharBoundaries(field.length() - 1)) return {last->x + last->width, last->y};
    return {0, 0};
}

rt::Ptr<rt::Container> FillText::layerOf(const rt::TextField& field) {
    for (const Layer& l : _textFieldList)
        if (l.field.lock().get() == &field) return l.layer;
    return nullptr;
}

// One handler, made on first use, serves all links. It replaces any open pop-up of the module with
// a new one for the clicked link; without a factory the old ones are still removed.
const rt::Callback& FillText::hyperLinkClick() {
    static const rt::Callback handler = rt::Callback::from([](const rt::Args& args) {
        auto event = args.empty() ? nullptr : args[0].as<rt::TextEvent>();
        const auto& root = Global::module();
        if (!event || !root) return;
        // Walks a copy, since removeChild changes the list being walked.
        for (const auto& child : std::vector(root->children()))
            if (Func::isA(*child, "PopUpBoxMc")) root->removeChild(child);
        if (!popUpBoxFactory) return;
        auto box = popUpBoxFactory();
        if (!box) return;
        box->set("textField", event->text);
        box->set("speakerAudio", event->text);
        // The box decides by its own property whether it is centred: 200 wide in a root 800 wide,
        // it gets x = 400 - 100 = 300.
        if (box->get("pointSet").toBool()) {
            box->setX(root->width() / 2 - box->width() / 2);
            box->setY(root->height() / 2 - box->height() / 2);
        }
        box->setVisible(false);
        box->setName("pop");
        root->set("pop", rt::Value(box));
        root->addChild(box);
        utils::PopUpBox::showPop(box);
    });
    return handler;
}

// Only these two words, in any letter case, name a root; others give null and so end in the
// missing picture warning.
rt::Ptr<rt::Object> FillText::pictureRoot(const std::string& word) {
    const std::string name = lower(word);
    if (name == "global.module") return Global::module();
    if (name == "global.controlpanel") return Global::controlPanelSlot().get();
    return nullptr;
}

// Two forms of tag are read. "root,path" copies an object found below a named root, with parts
// after the second ignored, and a spec without a comma is a key into the registered factories. An
// unknown root or key only leaves a warning and null, while a path that breaks off throws from
// getObject.
rt::Ptr<rt::DisplayObject> FillText::getAnimation(const std::string& spec) {
    const std::vector<std::string> parts = TextFieldCommon::split(spec, ',');
    rt::Ptr<rt::DisplayObject> picture;
    if (parts.size() >= 2) {
        if (auto root = pictureRoot(parts[0])) picture = newPicture(getObject(rt::Value(root), parts[1]));
    } else if (auto it = UDMark.find(spec); it != UDMark.end() && it->second) {
        picture = it->second();
        if (picture) noPointer(picture);
    }
    if (!picture) Debug::traceX("<Warning> - No picture for the tag [img=" + spec + "/].");
    return picture;
}

// Makes a new object of the model's class and leaves the model where it is, so one model can serve
// several tags. A value that is no display object gives null.
rt::Ptr<rt::DisplayObject> FillText::newPicture(const rt::Value& model) {
    auto object = model.as<rt::DisplayObject>();
    auto picture = object ? std::dynamic_pointer_cast<rt::DisplayObject>(rt::ClassDomain::newInstanceOf(*object)) : nullptr;
    if (picture) noPointer(picture);
    return picture;
}

// Follows the path one name at a time: "box.icon" takes "box" from the root and "icon" from that.
// Objects are asked for a property and dictionaries for a key; a step that yields nothing throws,
// so the result of a followed path is not nil.
rt::Value FillText::getObject(const rt::Value& root, const std::string& path) {
    rt::Value current = root;
    for (const std::string& name : TextFieldCommon::split(path, '.')) {
        rt::Value next;
        if (auto object = current.as<rt::Object>()) next = object->get(name);
        else if (current.isDict()) next = current.asDict().get(name);
        if (next.isNil()) throw rt::Error("param is Error");
        current = next;
    }
    return current;
}

}  // namespace lorvane::text
