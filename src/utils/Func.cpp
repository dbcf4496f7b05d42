/*
 * Gathers helpers that work on their arguments and on the shared state in Global: bank items, the
 * display list, clips, script XML, the module's name and exit, bounds, grey looks and tracking.
 * The module and base container wrappers end in addItem and removeItem, script text is parsed in
 * getBankText, and the tracking setters pass through callRecord. Two things outlive a call: the
 * shared shade, kept from the first addShade that needs it until gc, and the filters that setGrey
 * stores on the object until removeGrey. Something absent mostly gives an empty or null answer,
 * while malformed script text throws.
 */
#include "src/utils/Func.hpp"

#include <cctype>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "runtime/app/Application.hpp"
#include "runtime/core/Error.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/ColorMatrixFilter.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/XMLElement.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/events/ModuleEvent.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/HitTest.hpp"

namespace lorvane::utils {
namespace {

std::string textOf(const rt::Ptr<rt::DisplayObject>& object) { return rt::Value(object).toString(); }

// Decodes in a single pass, byte by byte: "a%20b" becomes "a b", and "%2541" stops at "%41". A
// percent sign without two hex digits behind it is copied as it stands, which also keeps stoi from
// throwing.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The slide the learner is on, when the slide list holds one at the current index.
load::SlideObject* currentSlide() {
    auto& slides = Global::moduleSlide();
    const int at = Global::idSldObj();
    // The negative test has to come before the cast, which would turn -1 into a huge position. The
    // pointer handed out is borrowed and does not keep the slide alive.
    if (at < 0 || at >= static_cast<int>(slides.size()) || !slides[static_cast<std::size_t>(at)]) return nullptr;
    return slides[static_cast<std::size_t>(at)].get();
}

}  // namespace

// Walks from the object's own class up through its parents and compares names, so an object of a
// derived class also answers to the name of its base.
bool Func::isA(const rt::Object& object, std::string_view className) {
    for (const rt::ClassInfo* info = &object.classInfo(); info; info = info->parent())
        if (info->name() == className) return true;
    return false;
}

// ---- callbacks

void Func::runFunc(const rt::Value& callback) {
    // A bare callback is called without arguments. A record is called through its "func" with the
    // list in "params", and any other kind of value is ignored without an error.
    if (callback.isCallback()) {
        callback.asCallback()();
        return;
    }
    if (!callback.isDict()) return;
    const rt::Dict& record = callback.asDict();
    const rt::Value& func = record.get("func");
    if (!func.isCallback()) return;
    const rt::Value& params = record.get("params");
    // A "params" that is not a list counts as no arguments; a single value has to be wrapped in a
    // list to reach the function.
    func.asCallback()(params.isList() ? params.asList() : rt::Args{});
}

// ---- shade

rt::Ptr<rt::Container> Func::getMask(std::uint32_t color, double alpha, rt::Point size, double x, double y) {
    auto fill = [&](rt::Container& c) {
        // The fill itself is opaque; how dark the shade looks comes from the alpha set on the
        // whole container further down.
        c.graphics().beginFill(color, 1);
        c.graphics().drawRect(0, 0, size.x, size.y);
        c.graphics().endFill();
        c.setX(x);
        c.setY(y);
    };
    auto mask = rt::make<rt::Container>();
    fill(*mask);
    mask->setAlpha(alpha);
    auto inner = rt::make<rt::Container>();
    fill(*inner);
    inner->setAlpha(0);
    mask->addChild(inner);
    return mask;
}

// A separate shade is a new object on each call, and the caller has to keep it to take it away
// again through removeShade. Otherwise one shared shade is reused, and the mask just built is
// dropped when that shade already exists.
rt::Ptr<rt::Container> Func::addShade(double alpha, const rt::Ptr<rt::DisplayObject>& before, bool separate,
                                      std::uint32_t color, rt::Point size, double x, double y) {
    auto mask = getMask(color, alpha, size, x, y);
    addShadeFlag = true;
    if (separate) {
        addModuleItem(mask, before);
        return mask;
    }
    // The first call's looks hold for the shared shade until gc.
    if (!_shade) _shade = mask;
    // If the shared shade is already in the module, addItem leaves it where it is, so a different
    // "before" does not move it.
    addModuleItem(_shade, before);
    return _shade;
}

rt::Ptr<rt::Container> Func::removeShade(const rt::Ptr<rt::Container>& shade) {
    addShadeFlag = false;
    const auto& target = shade ? shade : _shade;
    if (target) removeModuleItem(target);
    return shade;
}

void Func::gc() {
    // The shade has to leave the module first: after the reset, removeShade would have nothing to
    // find it by.
    removeShade();
    _shade.reset();
}

// ---- bank getters

load::XmlNode Func::getBankText(const rt::Ptr<load::Bank>& bank, const std::string& name, std::string_view child) {
    // A missing bank or item gives an empty node, while text that does not parse or a child that
    // occurs twice throws. Callers have to be ready for both.
    if (!bank) return {};
    const rt::Value item = bank->getItem(name);
    if (item.isNil()) return {};
    std::string error;
    // The text is parsed anew on each call, so changes made to the returned node do not reach the
    // item in the bank.
    load::XmlNode root = load::XmlNode::parse(item.toString(), error);
    if (!root) throw rt::Error("The item [" + name + "] is not well-formed XML: " + error);
    if (child.empty()) return root;

    // A missing child is an ordinary answer (an optional list the script leaves out), not an error.
    const std::size_t found = root.count(child);
    if (found == 0) return {};
    if (found > 1) throw rt::Error("The item [" + name + "] has more than one <" + std::string(child) + "> element.");
    // The child is copied under a root of its own, so the caller gets it without its former
    // siblings.
    return load::XmlNode::element("copy").appendCopy(root.child(child));
}

// Without a class name the bank item itself is handed out and renamed; with one, the item serves
// only as the host whose class domain supplies a new instance. An item that is not a container
// gives null either way.
rt::Ptr<rt::Container> Func::getBankAnimation(const rt::Ptr<load::Bank>& bank, const std::string& name,
                                              std::string_view className) {
    if (!bank) return nullptr;
    auto host = bank->getItem(name).as<rt::Container>();
    rt::Ptr<rt::Container> result = className.empty() ? host : getAnimationByName(host, name, className);
    if (result) result->setName(name);
    return result;
}

// Looks the class up in the domain the host was loaded with, or in the main domain if the host has
// none. An unknown class is traced and gives null, but a class that exists and is not a container
// throws.
rt::Ptr<rt::Container> Func::getAnimationByName(const rt::Ptr<rt::DisplayObject>& host, const std::string& name,
                                                std::string_view className) {
    if (!host) return nullptr;
    auto domain = rt::ClassDomain::domainOf(*host);
    if (!domain) domain = rt::ClassDomain::main();
    if (!domain->hasDefinition(className)) {
        Debug::traceX("<Warning> - \"" + std::string(className) + "\" is not found in " + textOf(host) +
                      "'s application domain!");
        return nullptr;
    }
    auto object = domain->instantiate(className);
    auto container = std::dynamic_pointer_cast<rt::Container>(object);
    if (!container) throw rt::Error("The class \"" + std::string(className) + "\" is not a display container.");
    container->setName(name);
    return container;
}

// The type is tested by class name through isA, so classes derived from "Sound" pass too. An item
// of another type gives null, just like a missing bank.
rt::Ptr<rt::Object> Func::getBankSound(const std::string& name) {
    if (!Global::bank) return nullptr;
    auto audio = Global::bank->find(load::BankType::AUDIO);
    if (audio == Global::bank->end() || !audio->second) return nullptr;
    auto sound = audio->second->getItem(name).as<rt::Object>();
    return sound && isA(*sound, "Sound") ? sound : nullptr;
}

// ---- display list

rt::Ptr<rt::DisplayObject> Func::addItem(const rt::Ptr<rt::Container>& container,
                                         const rt::Ptr<rt::DisplayObject>& object,
                                         const rt::Ptr<rt::DisplayObject>& before, const std::string& label) {
    // The object comes back in every case, so the return value does not tell whether it was added.
    if (!container || !object || container->contains(object.get())) return object;
    const std::string what = label.empty() ? textOf(object) : "\"" + label + "\"";
    Debug::traceX("Add " + what + " to " + textOf(container) + "...");
    // "before" counts only as a direct child of this container; with any other object, or none,
    // the new one goes on top.
    if (before && before->parent() == container)
        container->addChildAt(object, container->getChildIndex(before.get()));
    else
        container->addChild(object);
    return object;
}

rt::Ptr<rt::DisplayObject> Func::removeItem(const rt::Ptr<rt::Container>& container,
                                            const rt::Ptr<rt::DisplayObject>& object, const std::string& label) {
    // Only a direct child is removed, so a second call for the same object does nothing, and an
    // object deeper in the tree stays.
    if (!container || !object || object->parent() != container) return object;
    const std::string what = label.empty() ? textOf(object) : "\"" + label + "\"";
    Debug::traceX("Remove " + what + " from " + textOf(container) + "...");
    container->removeChild(object);
    return object;
}

rt::Ptr<rt::DisplayObject> Func::addModuleItem(const rt::Ptr<rt::DisplayObject>& object,
                                               const rt::Ptr<rt::DisplayObject>& before, const std::string& label) {
    // Before a module is set the container is null, and addItem returns the object without placing
    // it.
    return addItem(Global::module(), object, before, label);
}

rt::Ptr<rt::DisplayObject> Func::removeModuleItem(const rt::Ptr<rt::DisplayObject>& object, const std::string& label) {
    return removeItem(Global::module(), object, label);
}

rt::Ptr<rt::DisplayObject> Func::addBaseContainerItem(const rt::Ptr<rt::DisplayObject>& object,
                                                      const rt::Ptr<rt::DisplayObject>& before,
                                                      const std::string& label) {
    return addItem(Global::baseContainer(), object, before, label);
}

rt::Ptr<rt::DisplayObject> Func::removeBaseContainerItem(const rt::Ptr<rt::DisplayObject>& object,
                                                         const std::string& label) {
    return removeItem(Global::baseContainer(), object, label);
}

std::vector<rt::Ptr<rt::DisplayObject>> Func::clearChildren(const rt::Ptr<rt::Container>& container) {
    std::vector<rt::Ptr<rt::DisplayObject>> removed;
    if (!container) return removed;
    // The list is copied before anything is removed, so the caller gets the children in their
    // display order and can put them back. Removal runs from the end so that the remaining indexes
    // stay valid.
    removed = container->children();
    for (int i = container->numChildren() - 1; i >= 0; --i) container->removeChildAt(i);
    return removed;
}

// ---- clips

bool Func::isClip(const rt::Object& object) { return dynamic_cast<const rt::Clip*>(&object) != nullptr; }

// Moves the clip itself first and its nested clips after it, because going to a frame may change
// which children exist. Objects that are not clips are ignored.
void Func::playAnimation(const rt::Ptr<rt::DisplayObject>& object, const rt::Value& frame) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(object);
    if (!clip) return;
    Debug::traceX("Play animation [" + clip->name() + "] from frame [" + frame.toString() + "].");
    clip->gotoAndPlay(frame);
    if (clip->numChildren() > 0) doContainer(clip, frame, 1);
}

void Func::stopAnimation(const rt::Ptr<rt::DisplayObject>& object, const rt::Value& frame) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(object);
    if (!clip) return;
    Debug::traceX("Stop animation [" + clip->name() + "] to frame [" + frame.toString() + "].");
    clip->gotoAndStop(frame);
    if (clip->numChildren() > 0) doContainer(clip, frame, 0);
}

// Sends the clips below the object to the frame, mode 0 to stop there and mode 1 to play on. The
// object itself is not moved; playAnimation and stopAnimation do that beforehand.
void Func::doContainer(const rt::Ptr<rt::DisplayObject>& object, const rt::Value& frame, int mode) {
    auto container = std::dynamic_pointer_cast<rt::Container>(object);
    if (!container) return;
    // A copy: going to a frame may build or drop timeline children.
    const auto children = container->children();
    for (const auto& child : children) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
        // The walk goes down through clips only: a clip inside a plain container is not reached,
        // because the container is skipped with all it holds.
        if (!clip) continue;
        if (mode == 0) clip->gotoAndStop(frame);
        else if (mode == 1) clip->gotoAndPlay(frame);
        doContainer(clip, frame, mode);
    }
}

// ---- XML and records

rt::Value Func::getXMLObj(const std::string& name, const std::string& type, const rt::Value& options) {
    // The NODE_FLOW entry marks the record as a flow item: putTogetherXML refuses a record without
    // it and does not write it as an attribute.
    auto record = rt::Value::dict({{XMLElement::NODE_FLOW, XMLElement::NODE_FLOW},
                                   {XMLElement::ATTR_TYPE, type},
                                   {XMLElement::ATTR_NAME, name}});
    if (!options.isDict()) return record;
    const rt::Dict& given = options.asDict();
    // Only the options named in these two loops are taken over. The first group is turned into
    // true or false, the second keeps its values as given, and an absent option leaves no entry.
    for (const char* flag : {XMLElement::ATTR_HIDE_BEFORE, XMLElement::ATTR_HIDE_AFTER, XMLElement::ATTR_PLAY})
        if (given.has(flag)) record.asDict().set(flag, given.get(flag).toBool());
    for (const char* key : {XMLElement::ATTR_SHOWSTATICSPEECH, XMLElement::ATTR_SHOWAUDIOREPLAY})
        if (given.has(key)) record.asDict().set(key, given.get(key));
    return record;
}

load::XmlNode Func::putTogetherXML(const rt::Value& record, load::XmlNode target, bool toBegin, int index) {
    if (!record.isDict() || !record.asDict().has(XMLElement::NODE_FLOW) || !target) return target;
    load::XmlNode at;
    if (toBegin) {
        int position = 0;
        // The position counts flow children alone, since the name is tested before the increment.
        // With children flow, other, flow and index 1, the new element goes before the third
        // child. An index that matches none leaves "at" empty, and the element is appended.
        for (const auto& child : target.children())
            if (child.name() == XMLElement::NODE_FLOW && position++ == index) {
                at = child;
                break;
            }
    }
    load::XmlNode element = at ? target.insertChildBefore(XMLElement::NODE_FLOW, at) : target.appendChild(XMLElement::NODE_FLOW);
    for (const auto& [key, value] : record.asDict())
        if (key != XMLElement::NODE_FLOW) element.setAttribute(key, value.toString());
    return target;
}

// Adds copies of the source items whose id the target lacks. For a known id only the text can
// change, and only with replaceSame; the other attributes of the target's item stay.
load::XmlNode Func::mergeXMLItem(const load::XmlNode& xmlFrom, load::XmlNode xmlTo, bool replaceSame) {
    if (!xmlFrom || !xmlTo) return xmlTo;
    // The first item of an id is the one that counts, also for an id the source brings twice: its second
    // item is then known and replaces (or leaves) the text of the first.
    std::unordered_map<std::string, load::XmlNode> byId;
    for (const auto& item : xmlTo.children()) byId.emplace(item.attribute(XMLElement::ATTR_ID), item);
    for (const auto& item : xmlFrom.children()) {
        const std::string id = item.attribute(XMLElement::ATTR_ID);
        // The map keeps the node appended to the target, not the source item, so a later item with
        // the same id edits the copy.
        if (auto same = byId.find(id); same == byId.end()) byId.emplace(id, xmlTo.appendCopy(item));
        else if (replaceSame) same->second.setText(item.text());
    }
    return xmlTo;
}

// On a shared key the value from "from" wins; keys found only in "to" stay as they are.
void Func::mergeObjectProperty(const rt::Dict* from, rt::Dict* to) {
    if (!from || !to) return;
    for (const auto& [key, value] : *from) to->set(key, value);
}

std::string Func::getXMLAttr(const load::XmlNode& node, std::string_view attribute) { return node.attribute(attribute); }

// Reads a whole number and cuts fractions towards zero: "3.7" gives 3 and "-2.9" gives -2. A
// missing attribute or text that is no number gives 0, and a value beyond the limit is held at the
// limit with its sign.
int Func::getSlideCounterItem(const load::XmlNode& node, std::string_view attribute) {
    const std::string text = getXMLAttr(node, attribute);
    if (text.empty()) return 0;
    // Read as a number first: a long run of digits is a large count, not one wrapped round to another.
    const double count = std::trunc(rt::Value(text).toNumber());
    if (std::isnan(count)) return 0;
    if (std::fabs(count) <= MAX_SLIDE_COUNTER) return static_cast<int>(count);
    // A counter makes a clip per slot: a typo must not build millions of them.
    const int bound = count > 0 ? MAX_SLIDE_COUNTER : -MAX_SLIDE_COUNTER;
    Debug::traceX("Module script \"" + Config::scriptPath + Config::pathSeparator + Global::moduleName() + "." +
                  Config::scriptExtension + "\": " + std::string(attribute) + " \"" + text + "\" is beyond " +
                  std::to_string(MAX_SLIDE_COUNTER) + "; " + std::to_string(bound) + " is used.");
    return bound;
}

// Gives 0 when there is no script bank, but throws when the module's script is not well-formed
// XML, because getBankText does.
int Func::getSlideCounter() {
    if (!Global::bank) return 0;
    auto script = Global::bank->find(load::BankType::SCRIPT);
    if (script == Global::bank->end()) return 0;
    return getSlideCounterItem(getBankText(script->second, Global::moduleName()).child(XMLElement::NODE_SLIDE),
                               XMLElement::ATTR_COUNTER);
}

// Only the word "true", in any mix of case, counts: "1", "yes" and " true" with a leading space
// are false.
bool Func::getBoolean(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

// ---- loading and hosting

bool Func::asynchronousLoadingCheck() {
    // Both tests ask for equality, so the answer is true at one count and false again after it: at
    // 1 loaded slide when loading asynchronously, otherwise at 4 of 5. The size is made signed
    // before the subtraction, so an empty list gives -1 instead of wrapping round.
    const auto loaded = static_cast<long long>(Global::numSlideLoaded);
    if (Config::asynchronousLoading) return loaded == 1;
    return loaded == static_cast<long long>(Global::moduleSlide().size()) - 1;
}

// Takes the last segment of the object's decoded address and drops its extension, or keeps its
// first "length" characters. For "a/b%20c.v2.bin" the result is "b c.v2", and with length 3 it is
// "b c". Decoding comes before the cut, so an encoded slash separates segments as well.
std::string Func::getModuleName(const rt::Object* object, int length) {
    const std::string url = object ? rt::ClassDomain::urlOf(*object) : std::string();
    if (url.empty()) return "";
    const std::string address = percentDecode(url);
    std::size_t cut = address.rfind('/');
    if (cut == std::string::npos) cut = address.rfind('\\');
    const std::string segment = cut == std::string::npos ? address : address.substr(cut + 1);
    std::string name;
    if (length == -1) {
        // Only a dot of the file name itself starts the extension.
        const std::size_t dot = segment.rfind('.');
        name = dot == std::string::npos ? segment : segment.substr(0, dot);
    } else {
        // Negative lengths other than -1 are raised to 0, since the cast would make them huge; a
        // length beyond the end gives the whole segment.
        name = segment.substr(0, static_cast<std::size_t>(std::max(length, 0)));
    }
    Debug::traceX("The module name is:", name);
    return name;
}

// Dots, slashes and spaces fail, so a name can bring neither a folder nor an extension: "unit_01"
// passes, "../unit" and "unit.01" do not. An empty name fails too.
bool Func::isSafeFileName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

// True means refused, and the caller has to stop there. The success flag is cleared before the
// event goes out, so listeners to the load error already see it as false.
bool Func::refuseUnsafeName(std::string_view what, std::string_view name) {
    if (isSafeFileName(name)) return false;
    Debug::traceError("<Warning> - The " + std::string(what) + " \"" + std::string(name) +
                      "\" is refused: a file name takes only letters, digits, \"_\" and \"-\".");
    Global::loadSuccess = false;
    if (const auto& base = Global::baseContainer())
        base->dispatchEvent(rt::make<events::LoadEvent>(events::LoadEvent::LOAD_ERROR));
    return true;
}

// Tries three ways out in order: inside the menu application, standalone, and hosted by a menu
// system. An unset insideMenuApp hook counts as not being inside.
void Func::handleExit(const rt::Value&) {
    if (exitHooks.insideMenuApp && exitHooks.insideMenuApp()) {
        Debug::traceX(Debug::milestone("Exit by run on RarudErevev..."));
        Global::gc();
        if (exitHooks.resetLoader) exitHooks.resetLoader();
        return;
    }
    if (Global::runStandalone) {
        Debug::traceX(Debug::milestone("Exit directly..."));
        // A failure to close is traced and goes no further, so this exit does not throw standard
        // exceptions to its caller.
        try {
            if (exitHooks.closeApplication) exitHooks.closeApplication();
            else rt::Application::current().requestClose();
        } catch (const std::exception& e) {
            Debug::traceX(e.what());
        }
        return;
    }
    Debug::traceX(Debug::milestone("Exit from Menu System..."));
    Global::gc();
    if (const auto& base = Global::baseContainer())
        base->dispatchEvent(rt::make<events::ModuleEvent>(events::ModuleEvent::EXIT));
    // Comes last, so that listeners to the exit event run before the shared variables are reset.
    Global::resetVar();
}

// ---- geometry

rt::Rectangle Func::getRealBounds(const rt::DisplayObject& object, const rt::DisplayObject* space) {
    // Without a space given, the bounds are measured in the module.
    if (!space) space = Global::module().get();
    const rt::Rectangle box = object.getBounds(space);
    if (box.width == 0 || box.height == 0) return box;
    const rt::Matrix draw = HitTest::getDrawMatrix(object, box);
    // Position and size are rounded differently: a draw offset of -12.5 is floored to -13 and
    // gives 13, while a width of 40.8 is cut to 40. Boxes without area have returned above with
    // their values unrounded.
    return {-std::floor(draw.tx), -std::floor(draw.ty), std::trunc(box.width), std::trunc(box.height)};
}

// Unites the boxes just as getBounds gives them, without the rounding or the default space of
// getRealBounds. Null entries are skipped, and a list without objects gives a default rectangle.
rt::Rectangle Func::getObjListRealBounds(const std::vector<rt::Ptr<rt::DisplayObject>>& objects,
                                         const rt::DisplayObject* space) {
    rt::Rectangle all;
    bool first = true;
    for (const auto& object : objects) {
        if (!object) continue;
        const rt::Rectangle box = object->getBounds(space);
        // The first box is taken as it is; uniting it with the default rectangle could stretch the
        // result.
        all = first ? box : all.unite(box);
        first = false;
    }
    return all;
}

// Limits the object's own x and y, not its outline, so its width may still reach past max. If min
// exceeds max, max wins because it is tested last.
rt::DisplayObject& Func::limitToRectangle(rt::DisplayObject& object, rt::Point min, rt::Point max) {
    double x = object.x(), y = object.y();
    if (x < min.x) x = min.x;
    if (x > max.x) x = max.x;
    if (y < min.y) y = min.y;
    if (y > max.y) y = max.y;
    object.setX(x);
    object.setY(y);
    return object;
}

// ---- grey looks

namespace {

// The presence of this field also marks the object as greyed, so setGrey and removeGrey must agree
// on it.
constexpr const char* OLD_FILTERS = "oldFilters";

rt::List filterValues(const rt::FilterList& filters) {
    rt::List values;
    for (const auto& f : filters) values.emplace_back(f);
    return values;
}

// Reverses filterValues. Entries that are not filters are left out, and a value that is not a list
// gives no filters.
rt::FilterList filtersOf(const rt::Value& values) {
    rt::FilterList filters;
    if (values.isList())
        for (const auto& v : values.asList())
            if (auto f = v.as<rt::BitmapFilter>()) filters.push_back(f);
    return filters;
}

}  // namespace

void Func::setGrey(const rt::Ptr<rt::DisplayObject>& object, double level, bool keepFilters) {
    if (!object) return;
    // Red, green and blue each become level times the sum of the three, and alpha is kept. With
    // level 0.25 the colour 200, 100, 100 turns into 100 in each channel.
    auto grey = rt::make<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::Matrix4x5{
        level, level, level, 0, 0, level, level, level, 0, 0, level, level, level, 0, 0, 0, 0, 0, 1, 0});
    // Only the looks from before the first greying are kept: greying twice must not make the grey the
    // look to restore.
    rt::Dict& fields = object->fields();
    if (!fields.has(OLD_FILTERS)) fields.set(OLD_FILTERS, rt::Value::list(filterValues(object->filters())));
    // Starts from the stored filters instead of the current ones, so a second greying replaces the
    // first grey and does not stack on it. Without keepFilters the old looks are hidden, but still
    // stored for removeGrey.
    rt::FilterList filters = keepFilters ? filtersOf(fields.get(OLD_FILTERS)) : rt::FilterList{};
    filters.push_back(grey);
    object->setFilters(filters);
}

// The caller's filters come first, then the stored ones. With neither, the last filter is dropped,
// which is the place where setGrey puts the grey.
void Func::removeGrey(const rt::Ptr<rt::DisplayObject>& object, const std::optional<rt::FilterList>& filters) {
    if (!object) return;
    rt::Dict& fields = object->fields();
    if (filters) {
        object->setFilters(*filters);
    } else if (fields.has(OLD_FILTERS)) {
        object->setFilters(filtersOf(fields.get(OLD_FILTERS)));
    } else {
        rt::FilterList current = object->filters();
        if (!current.empty()) current.pop_back();
        object->setFilters(current);
    }
    // Cleared in each case, so that the next setGrey stores the looks of that moment.
    fields.remove(OLD_FILTERS);
}

// ---- tracking wrappers

namespace {

// The wrappers' common rule: without a record nothing happens; otherwise the record is called (its own
// answer is not passed on) and the call is announced, refused values included.
template <class Call>
bool callRecord(bool announce, Call&& call) {
    const auto& record = Global::moduleTracker();
    if (!record) return false;
    call(*record);
    // The event follows the call, so listeners find the record after the change.
    if (const auto& base = Global::baseContainer(); announce && base)
        base->dispatchEvent(rt::make<events::ModuleEvent>(events::ModuleEvent::TRACKING_CHANGE));
    return true;
}

}  // namespace

// True says that a record was there to call, not that it took the value.
bool Func::setTrackingItem(std::string_view name, const rt::Value& value, bool announce) {
    return callRecord(announce, [&](TrackingData& r) { r.setTrackingItem(name, value); });
}

bool Func::incrementTrackingItem(std::string_view name, const rt::Value& amount, bool announce) {
    return callRecord(announce, [&](TrackingData& r) { r.incrementTrackingItem(name, amount); });
}

// Files the value under the current slide's screen label, or under NO_LABEL if the slide has none.
// Without a current slide nothing is stored or announced.
bool Func::setTrackingScreenItem(std::string_view key, const rt::Value& value, bool announce) {
    auto* slide = currentSlide();
    if (!slide) return false;
    std::string label = getXMLAttr(slide->node(), XMLElement::ATTR_SCREEN_LABEL);
    if (label.empty()) label = TrackingDataItem::NO_LABEL;
    return callRecord(announce, [&](TrackingData& r) { r.setTrackingScreenItem(label, key, value); });
}

// Unlike setTrackingScreenItem, a slide without a label is not counted under NO_LABEL: the call
// returns false and the record is left alone.
bool Func::incrementTrackingScreenItem(std::string_view key, const rt::Value& amount, bool announce) {
    auto* slide = currentSlide();
    if (!slide) return false;
    const std::string label = getXMLAttr(slide->node(), XMLElement::ATTR_SCREEN_LABEL);
    if (label.empty()) return false;
    return callRecord(announce, [&](TrackingData& r) { r.incrementTrackingScreenItem(label, key, amount); });
}

// Goes to the record directly and not through callRecord, so no change event is sent.
void Func::resetTrackingItems() {
    if (const auto& record = Global::moduleTracker()) record->resetTrackingItems();
}

}  // namespace lorvane::utils
