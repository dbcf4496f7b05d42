/*
 * Lets the player replace the linked words of a text with typed ones and keeps the entries under
 * per-link keys. `init` fills the fields, renumbers their links, puts stored entries back and lays
 * tap areas over the links. `t1Click` remembers the tapped link's key and opens the one shared
 * dialog; `confirm` writes the entry into the markup and the store, while `cancel` only restores
 * input. Tap areas depend on the text as it stands, so each change of a field's markup has to be
 * followed by laying them anew.
 */
#include "src/data/games/GameClickEnterText.hpp"

#include "runtime/event/TextEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/text/HtmlText.hpp"
#include "src/Global.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/data/games/TextClick.hpp"
#include "src/display/CancelButton.hpp"
#include "src/display/OKButton.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {
namespace {

using G = GameClickEnterText;

/// The dialog's symbol from the game's domain or the app's; null when none defines it.
rt::Ptr<display::DialogInputText> makeDialog(const rt::DisplayObject& game) {
    // The first domain that can make the dialog wins, the game's own before the app's. A
    // definition of that name which is not a `DialogInputText` does not end the search.
    for (const auto& domain : {rt::ClassDomain::domainOf(game), Global::mainDomain(), rt::ClassDomain::main()})
        if (domain && domain->hasDefinition(G::DIALOG_CLASS))
            if (auto made = std::dynamic_pointer_cast<display::DialogInputText>(domain->instantiate(G::DIALOG_CLASS)))
                return made;
    return nullptr;
}

/// The link showing `shown` (HTML), its formatting tags kept around it where it had a plain text.
std::string showing(TextClick::Link link, const std::string& shown) {
    // `link` is a copy, so clearing its tags here leaves the caller's record alone.
    if (!link.simple) link.open = link.close = "";
    return TextClick::linkHtml(link, link.target, shown);
}

}  // namespace

void GameClickEnterText::describe(rt::ClassBuilder<GameClickEnterText>& b) {
    b.property("dialogPoint", [](G& g) { return g.dialogPoint; }, [](G& g, const rt::Value& v) { g.dialogPoint = v; })
        .property("rightNum", [](G& g) { return rt::Value(g.rightNum); })
        .property("dialog", [](G& g) { return rt::Value(g._dialog); })
        .method("t1Click", [](G& g, const rt::Args& a) { return g.t1Click(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("getKong", [](G&, const rt::Args& a) { return rt::Value(getKong(a.empty() ? 0 : a[0].toInt())); });
}

std::string GameClickEnterText::getKong(int n) { return TextClick::getKong(n); }

void GameClickEnterText::init() {
    rightNum = 0;
    // Numbering restarts so that a repeated `init` gives each link the same key as before and
    // finds its stored entry.
    _linkNumber = 0;
    removeTapAreas();
    // The dialog is made once and reused by later calls. Without one the game still runs, but taps
    // open nothing.
    if (!_dialog) {
        _dialog = makeDialog(*this);
        if (!_dialog) utils::Debug::traceX("<Warning> - No input dialog symbol \"" + std::string(DIALOG_CLASS) + "\".");
    }
    if (_dialog) {
        if (dialogPoint.isDict()) {
            _dialog->setX(dialogPoint.asDict().get("x").toNumber());
            _dialog->setY(dialogPoint.asDict().get("y").toNumber());
        }
        _dialog->setVisible(false);
        addChild(_dialog);
    }
    _clips = collectTextClips();
    for (const auto& clip : _clips) {
        const rt::Value& entry = entryOf(*clip);
        auto field = fieldOf(*clip);
        if (!field || !entry.isDict()) continue;
        text::FillText::fill(entry.asDict().get("text"), field);
        // A field that already has a link listener keeps it, so a second `init` does not make one
        // tap act twice.
        if (!field->hasEventListener(rt::TextEvent::LINK)) {
            field->setMouseEnabled(false);
            field->addEventListener(rt::TextEvent::LINK, rt::Callback([handler = eventHandler(entry)](const rt::Args& args) {
                auto event = args.empty() ? nullptr : args[0].as<rt::TextEvent>();
                // While the shade is up, link events are dropped.
                if (!event || utils::Func::addShadeFlag) return rt::Value();
                event->stopPropagation();
                if (handler) handler({args[0]});
                return rt::Value();
            }));
        }
        // Must precede the tap areas: a stored entry can change the text's length. If 4 characters
        // at index 5 become 9, a link that began at 20 begins at 25.
        numberLinks(*field);
        layTapAreas(clip);
    }
    setEveryBoutNumber(1);
    GameRoot::init();
}

void GameClickEnterText::numberLinks(rt::TextField& field) {
    field.setHtmlText(TextClick::rewriteLinks(field.htmlText(), [this](const TextClick::Link& link) {
        TextClick::Link numbered = link;
        // The count runs on across fields: two links in the first are "s1" and "s2", and the next
        // field starts at "s3". Reordering the clips or links would thus attach stored entries to
        // other links.
        numbered.eventText = "s" + std::to_string(++_linkNumber);
        const std::string saved = ModuleGame::storedText(storeKey(numbered.eventText));
        if (saved.empty()) {
            // The link keeps its own content here, so no further formatting tags are put around
            // it.
            numbered.open = numbered.close = "";
            return std::optional<std::string>(TextClick::linkHtml(numbered, link.target, link.content));
        }
        // Entries are stored as typed, so they need escaping each time they enter the markup.
        return std::optional<std::string>(showing(numbered, rt::HtmlText::escape(saved)));
    }));
}

void GameClickEnterText::layTapAreas(const rt::Ptr<rt::Clip>& clip) {
    auto field = fieldOf(*clip);
    if (!field) return;
    rt::List suoYin;
    for (const auto& record : TextClick::linkRecords(field, true)) {
        suoYin.push_back(record.toValue());
        addTapArea(std::static_pointer_cast<rt::Container>(shared_from_this()), clip, record.eventText, record.startIndex,
                   record.visibleLength, true, sendsLink(field, record.eventText));
    }
    arrClick = rt::Value::list(std::move(suoYin));
}

void GameClickEnterText::t1Click(const rt::Value& event) {
    auto link = event.as<rt::TextEvent>();
    // Set even when there is no dialog; `confirm` later uses it to find the link and its store
    // entry.
    _key = link ? link->text : event.toString();
    if (!_dialog) return;
    // Both ways out of the dialog must undo this: `cancel` and an empty entry switch the areas on
    // again, a filled one replaces them.
    setTapAreasEnabled(false);
    // Opens with the earlier entry, so that it can be corrected.
    _dialog->show(ModuleGame::storedText(storeKey(_key)));
    setChildIndex(_dialog, numChildren() - 1);
    // The game owns the dialog, so its buttons get weak callbacks; strong ones would keep the two
    // alive through each other.
    if (auto cancelButton = _dialog->btCancel())
        cancelButton->setOnClickFunc1(rt::Value(utils::weakCallback(*this, [](G& g, const rt::Args&) { g.cancel(); })));
    if (auto okButton = _dialog->btOK())
        okButton->setOnClickFunc1(rt::Value(utils::weakCallback(*this, [](G& g, const rt::Args&) { g.confirm(); })));
}

void GameClickEnterText::confirm() {
    _dialog->setVisible(false);
    const std::string entry = _dialog->input() ? _dialog->input()->text() : std::string();
    // An empty entry counts as no change: the link and anything stored for it stay as they were.
    if (entry.empty()) {
        setTapAreasEnabled(true);
        return;
    }
    // The entry goes into the markup as text: typed "<" or "&" must not make tags or entities.
    const std::string shown = rt::HtmlText::escape(entry);
    for (const auto& clip : _clips) {
        auto field = fieldOf(*clip);
        if (!field) continue;
        field->setHtmlText(TextClick::rewriteLinks(field->htmlText(), [&](const TextClick::Link& link) -> std::optional<std::string> {
            // Other links pass through untouched. The rewritten one keeps its event text, so it
            // can be tapped and edited again.
            if (link.eventText != _key) return std::nullopt;
            return showing(link, shown);
        }));
    }
    ModuleGame::storeText(storeKey(_key), entry);
    // All areas go, since the new text may have moved the links that follow it.
    removeTapAreas();
    for (const auto& clip : _clips) layTapAreas(clip);
}

void GameClickEnterText::cancel() {
    setTapAreasEnabled(true);
    _dialog->setVisible(false);
}

void GameClickEnterText::readerGame() {
    // No entry is judged, so the game ends here without waiting for any typing.
    gameEnd();
    GameRoot::readerGame();
    if (isRander()) utils::Func::removeShade();
}

}  // namespace lorvane::data::games
