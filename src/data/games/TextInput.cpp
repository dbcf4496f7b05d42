/*
 * Sets up a page of free-text answers, fills it from the module data store and ends it once the
 * required fields hold text. `init` makes the missing fields and connects their changes to
 * `endTest`, then calls `readGameData`, which needs those fields in place. `gc` calls
 * `saveGameData` before it drops the listeners. Reading and saving must build the same key, or
 * kept answers are not found again.
 */
#include "src/data/games/TextInput.hpp"

#include "runtime/event/Event.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

namespace {

// A value that is not a list gives one shared empty list, so the loops below need no check of
// their own.
const rt::List& entries(const rt::Value& list) {
    static const rt::List none;
    return list.isList() ? list.asList() : none;
}

// Gives an empty string when there is no module or it has no `getModuleData`, so a page without a
// store starts with blank fields.
std::string kept(const std::string& key) {
    const auto& root = Global::module();
    return root && root->has("getModuleData") ? root->call("getModuleData", {rt::Value(key)}).toString() : std::string();
}

// Nil entries are passed over, but an entry without a "txt" field counts as empty and holds the
// page open. An empty list has nothing empty in it and gives false.
bool anyEmpty(const rt::Value& list) {
    for (const auto& clip : entries(list)) {
        auto field = TextInput::fieldOf(clip);
        if (!clip.isNil() && (!field || field->text().empty())) return true;
    }
    return false;
}

}  // namespace

void TextInput::describe(rt::ClassBuilder<TextInput>& b) {
    using G = TextInput;
    const auto list = [&b](const char* name, rt::Value G::*member) {
        // Anything but a list is stored as an empty list.
        b.property(name, [member](G& g) { return g.*member; },
                   [member](G& g, const rt::Value& v) { g.*member = v.isList() ? v : rt::Value::list(); });
    };
    b.property("doneEnd", [](G& g) { return g.doneEnd; }, [](G& g, const rt::Value& v) { g.doneEnd = v.toBool(); });
    list("valueArr", &G::valueArr);
    list("byValueArr", &G::byValueArr);
    list("showOtherGameDataArr", &G::showOtherGameDataArr);
    list("qusArr", &G::qusArr);
}

rt::Ptr<rt::TextField> TextInput::fieldOf(const rt::Value& clip) {
    auto holder = clip.as<rt::Container>();
    return holder ? std::dynamic_pointer_cast<rt::TextField>(holder->getChildByName("txt")) : nullptr;
}

void TextInput::init() {
    _listeners.clear();
    for (const rt::Value* list : {&byValueArr, &valueArr, &showOtherGameDataArr})
        for (const auto& entry : entries(*list)) {
            auto clip = entry.as<rt::Container>();
            if (!clip) continue;
            auto field = fieldOf(entry);
            if (!field) {
                field = rt::make<rt::TextField>();
                field->setType(rt::TextField::Type::Input);
                field->setMultiline(true);
                field->setWordWrap(true);
                field->setWidth(clip->width());
                field->setHeight(clip->height());
                // `fieldOf` looks the field up by this name, so `readGameData`, `saveGameData` and
                // a second `init` all depend on it.
                field->setName("txt");
                clip->addChild(field);
            }
            _listeners.emplace_back(field->addEventListener(rt::Event::CHANGE, utils::weakCallback(*this, [](TextInput& g, const rt::Args&) { g.endTest(); })));
        }
    for (const auto& entry : entries(qusArr)) {
        auto clip = entry.as<rt::DisplayObject>();
        if (auto field = fieldOf(entry); clip && field) text::FillText::fill(clip->name(), field);
    }
    readGameData();
    setEveryBoutNumber(1);
    GameRoot::init();
}

void TextInput::endTest() {
    if (doneEnd || anyEmpty(valueArr) || anyEmpty(byValueArr)) return;
    gameEnd();
}

void TextInput::readGameData() {
    // A field is found only in a container, so the cast here has an object to name. A game "g1"
    // with a clip "a" reads the key "g1a".
    for (const auto& entry : entries(byValueArr))
        if (auto field = fieldOf(entry)) field->setText(kept(name() + entry.as<rt::DisplayObject>()->name()));
    // No game name is put in front: to show the text above, the clip itself must be named "g1a".
    for (const auto& entry : entries(showOtherGameDataArr))
        if (auto field = fieldOf(entry)) field->setText(kept(entry.as<rt::DisplayObject>()->name()));
}

void TextInput::saveGameData() {
    const auto& root = Global::module();
    if (!root || !root->has("setModuleData")) return;
    for (const auto& entry : entries(byValueArr)) {
        auto clip = entry.as<rt::DisplayObject>();
        if (!clip) continue;
        auto field = fieldOf(entry);
        // A clip without a field still writes its key, with an empty text.
        root->call("setModuleData", {rt::Value(name() + clip->name()), rt::Value(field ? field->text() : std::string())});
    }
}

void TextInput::gc() {
    saveGameData();
    _listeners.clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
