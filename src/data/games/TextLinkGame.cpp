/*
 * Finds the text clips of a game, lays tap areas over their links and clears both away again. A
 * derived game takes clips from `collectTextClips`, sets up their links and calls `addTapArea` for
 * each stretch to be tapped. Seven lists, the six public or private ones filled there and nothing
 * else, are matched by index, so they must grow and be emptied together.
 */
#include "src/data/games/TextLinkGame.hpp"

#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "src/data/games/TextClick.hpp"

namespace lorvane::data::games {

void TextLinkGame::describe(rt::ClassBuilder<TextLinkGame>& b) {
    using G = TextLinkGame;
    const auto yesNo = [&b](const char* name, bool G::*member) {
        b.property(name, [member](G& g) { return rt::Value(g.*member); },
                   [member](G& g, const rt::Value& v) { g.*member = v.toBool(); });
    };
    // `arrClick` and `wordarr` have no setter here. `wordarr` is built as a new list at each read,
    // so changing the list a caller got does not change the game's own.
    b.property("topicOptions", [](G& g) { return g.topicOptions; }, [](G& g, const rt::Value& v) { g.topicOptions = v; })
        .property("arrClick", [](G& g) { return g.arrClick; })
        .property("wordarr", [](G& g) {
            rt::List words(g.wordarr.begin(), g.wordarr.end());
            return rt::Value::list(std::move(words));
        });
    yesNo("ignorCase", &G::ignorCase);
    yesNo("changeAll", &G::changeAll);
}

TextLinkGame::~TextLinkGame() {
    // Covers a game destroyed without `gc`; after `gc` the list is already empty and this does
    // nothing.
    if (modifyFields.isList()) modifyFields.asList().clear();
}

rt::Ptr<rt::TextField> TextLinkGame::fieldOf(const rt::Clip& clip) {
    return std::dynamic_pointer_cast<rt::TextField>(clip.getChildByName("txt"));
}

std::vector<rt::Ptr<rt::Clip>> TextLinkGame::collectTextClips() {
    std::vector<rt::Ptr<rt::Clip>> clips;
    rt::List items;
    for (int i = 0; i < numChildren(); ++i) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i));
        // `rfind` with position 0 tests only the start of the name: "t1" gives 0 and passes, while
        // "at" and an empty name give npos and are skipped.
        if (!clip || clip->name().rfind('t', 0) != 0 || entryOf(*clip).isUndefined()) continue;
        clips.push_back(clip);
        items.emplace_back(clip);
    }
    setTopicItems(rt::Value::list(std::move(items)));
    return clips;
}

// The result refers to a value inside `topicOptions` or to a shared empty one, so it should not be
// held while `topicOptions` is being replaced.
const rt::Value& TextLinkGame::entryOf(const rt::Clip& clip) const {
    static const rt::Value none;
    return topicOptions.isDict() && topicOptions.asDict().has(clip.name()) ? topicOptions.asDict().get(clip.name()) : none;
}

rt::Callback TextLinkGame::eventHandler(const rt::Value& entry) {
    const rt::Value& event = TextClick::option(entry, "event");
    if (event.isCallback()) return event.asCallback();
    if (!event.isString() || event.asString().empty()) return {};
    // The callback holds the game weakly: it does not keep the game alive, and does nothing once
    // the game is gone. The operation's name is copied, so it does not depend on the entry.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    return rt::Callback([weak, name = event.asString()](const rt::Args& args) {
        if (auto self = weak.lock()) self->call(name, args);
        return rt::Value();
    });
}

bool TextLinkGame::addTapArea(const rt::Ptr<rt::Container>& parent, const rt::Ptr<rt::Clip>& clip,
                              const std::string& eventText, int start, int length, bool twoLines,
                              const rt::Callback& onTap) {
    auto field = fieldOf(*clip);
    if (!parent || !field) return false;
    auto tap = TextClick::tapArea(*clip, *field, start, length, twoLines);
    // Every return of false comes before the first list is touched, so a failed call leaves the
    // lists in step.
    if (!tap.area) return false;
    tap.area->addEventListener(rt::MouseEvent::CLICK, onTap);
    parent->addChild(tap.area);
    picarr.push_back(tap.area);
    // Kept because `takeTapActionsOff` needs the same callback to remove the listener.
    _tapActions.push_back(onTap);
    wordarr.push_back(eventText);
    txtarr.push_back(clip);
    pointarr.push_back({tap.left, tap.top});
    widearr.push_back(tap.width);
    return true;
}

rt::Value TextLinkGame::ownLinkOptions() const {
    // The two flags are read at the time of the call; changing them later does not alter options
    // already built.
    return rt::Value::dict({{TextClick::PARAM_MODIFY_ALL, ignorCase},
                            {"changeAll", changeAll},
                            {TextClick::PARAM_MODIFY_FIELDS, modifyFields}});
}

rt::Callback TextLinkGame::sendsLink(const rt::Ptr<rt::TextField>& field, const std::string& eventText) {
    // Held weakly, so a tap after the field is gone sends nothing.
    std::weak_ptr<rt::TextField> weakField = field;
    return rt::Callback([weakField, eventText](const rt::Args&) {
        if (auto f = weakField.lock()) {
            auto link = rt::make<rt::TextEvent>(rt::TextEvent::LINK, true);
            link->text = eventText;
            f->dispatchEvent(link);
        }
        return rt::Value();
    });
}

void TextLinkGame::setTapAreasEnabled(bool enabled) {
    for (const auto& area : picarr) area->setMouseEnabled(enabled);
}

// The areas stay on display and in the lists. `setTapAreasEnabled(true)` would give them pointer
// input again, but not their actions.
void TextLinkGame::takeTapActionsOff() {
    for (std::size_t i = 0; i < picarr.size(); ++i) {
        picarr[i]->removeEventListener(rt::MouseEvent::CLICK, _tapActions[i]);
        picarr[i]->setMouseEnabled(false);
    }
}

void TextLinkGame::removeTapAreas() {
    // An area can sit in a parent other than this game, so each is removed through its own parent;
    // one already taken off is passed over. A second call finds empty lists.
    for (const auto& area : picarr)
        if (auto parent = area->parent()) parent->removeChild(area);
    picarr.clear();
    _tapActions.clear();
    wordarr.clear();
    txtarr.clear();
    pointarr.clear();
    widearr.clear();
}

void TextLinkGame::gameLogic(const rt::Value& answer) {
    (void)answer;
    setGameState(false);
}

void TextLinkGame::gc() {
    TextClick::gc();
    removeTapAreas();
    if (modifyFields.isList()) modifyFields.asList().clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
