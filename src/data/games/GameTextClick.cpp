/*
 * Turns marked words in texts into links and counts each word the learner finds. `init` has
 * `TextClick` make the links of every text, adds a tap area per link and caps the questions at the
 * number of key words. A tap on a link without its own handler reaches `onDefaultLink`, which puts
 * up the shade, plays the pair's sound and lets `judgeEnd` count the word. The mark of a found
 * word is kept in the `topicOptions` data, not in a member. `start` borrows the control panel's
 * help button and `gc` returns it, so a started game needs its `gc`.
 */
#include "src/data/games/GameTextClick.hpp"

#include <algorithm>

#include "runtime/event/TextEvent.hpp"
#include "src/Global.hpp"
#include "src/data/games/TextClick.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {
namespace {

rt::Ptr<display::ButtonControlHelp> helpButton() {
    auto panel = Global::controlPanel<display::ControlPanel>();
    return panel ? panel->btnHelp() : nullptr;
}

// An empty string as "event" counts as no handler, just like an absent one.
bool hasOwnHandler(const rt::Value& entry) {
    const rt::Value& event = TextClick::option(entry, "event");
    return !event.isNil() && !(event.isString() && event.asString().empty());
}

}  // namespace

void GameTextClick::describe(rt::ClassBuilder<GameTextClick>& b) {
    using G = GameTextClick;
    b.property("hasHelp", [](G& g) { return rt::Value(g.hasHelp); }, [](G& g, const rt::Value& v) { g.hasHelp = v.toBool(); })
        .method("judgeEnd", [](G& g, const rt::Args& a) { return g.judgeEnd(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("clickHelpFunc", [](G& g, const rt::Args&) { return g.clickHelpFunc(), rt::Value(); });
}

void GameTextClick::init() {
    std::size_t keyWords = 0;
    _fields.clear();
    modifyFields = rt::Value::list();  // the fields so far, shared by every own-handler text
    for (const auto& clip : collectTextClips()) {
        const rt::Value& entry = entryOf(*clip);
        auto field = fieldOf(*clip);
        if (!field || !entry.isDict()) continue;
        _fields.push_back(field);
        modifyFields.asList().emplace_back(field);
        std::optional<std::vector<TextClick::LinkRecord>> records;
        if (hasOwnHandler(entry)) {
            records = TextClick::init(entry.asDict().get("text"), field, eventHandler(entry),
                                      ownLinkOptions());
        } else {
            // The link handler can outlive this loop, so it holds the clip weakly; once the clip
            // is gone, a link event does nothing.
            std::weak_ptr<rt::Clip> weakClip = clip;
            auto handler = utils::weakCallback(*this, [weakClip](GameTextClick& g, const rt::Args& a) {
                if (auto c = weakClip.lock()) g.onDefaultLink(c, a.empty() ? rt::Value() : a[0]);
            });
            records = TextClick::init(entry.asDict().get("text"), field, handler,
                                      rt::Value::dict({{TextClick::PARAM_IGNORE_CASE, ignorCase}, {"changeAll", changeAll}}));
        }
        rt::List suoYin;
        const auto& links = records.value_or(std::vector<TextClick::LinkRecord>{});
        // The two kinds count differently. Two links with the event "ten" are two key words under
        // an own handler, but one under the default handler if a single pair names "ten".
        keyWords += hasOwnHandler(entry) ? links.size() : countedKeyWords(entry, links);
        for (const auto& record : links) {
            suoYin.push_back(record.toValue());
            addTapArea(clip->parent(), clip, record.eventText, record.startIndex, record.visibleLength, false,
                       sendsLink(field, record.eventText));
        }
        // `arrClick` is overwritten by each text and ends up with the links of the last one; the
        // entry keeps its own list under "suoYin".
        arrClick = rt::Value::list(suoYin);
        entry.asDict().set("suoYin", arrClick);
    }
    GameRoot::init();
    // The total is known only once all texts have been through the loop.
    limitQuestions(keyWords, "key words");
}

std::size_t GameTextClick::countedKeyWords(const rt::Value& entry, const std::vector<TextClick::LinkRecord>& links) {
    // Each pair of "clickText" counts once, when a link of the text carries its key word.
    const rt::Value& pairs = TextClick::option(entry, "clickText");
    if (!pairs.isList()) return 0;
    // The count runs over pairs, not links: pairs for "ten" and "five" with links "ten", "ten" and
    // "six" give 1. A pair that is no list or is empty has no key word and is left out.
    return static_cast<std::size_t>(std::ranges::count_if(pairs.asList(), [&links](const rt::Value& pair) {
        if (!pair.isList() || pair.asList().empty()) return false;
        const std::string key = pair.asList().front().toString();
        return std::ranges::any_of(links, [&key](const TextClick::LinkRecord& link) { return link.eventText == key; });
    }));
}

void GameTextClick::onDefaultLink(const rt::Ptr<rt::Clip>& clip, const rt::Value& event) {
    // The shade goes up before the pair is looked up, so each way out of this method has to lead
    // to its removal.
    utils::Func::addShade();
    auto link = event.as<rt::TextEvent>();
    const rt::Value& pairs = TextClick::option(topicOptions.asDict().get(clip->name()), "clickText");
    if (link && pairs.isList())
        for (const rt::Value& pair : pairs.asList()) {
            // The first pair whose key word equals the link's text decides; a later pair with the
            // same word is not reached.
            if (!pair.isList() || pair.asList().empty() || pair.asList().front().toString() != link->text) continue;
            showHelp(false);
            const rt::Value sound = pair.asList().size() > 1 ? pair.asList()[1] : rt::Value();
            auto audio = Global::audio<media::Audio>();
            // A pair without a sound ends as if its sound had played: nothing else would lift the shade.
            if (!audio || sound.isNil() || sound.toString().empty()) return judgeEnd(pair);
            // The sound may end after the game has been released, so the callback holds the game
            // weakly and then does nothing.
            std::weak_ptr<GameTextClick> weak = std::static_pointer_cast<GameTextClick>(shared_from_this());
            audio->playEffect(sound, rt::Value(rt::Callback::from([weak, pair] {
                if (auto g = weak.lock()) g->judgeEnd(pair);
            })));
            return;
        }
    // A link without a pair: nothing to play or count, and the learner goes on.
    utils::Debug::traceX("No sound is set for the key text:", link ? link->text : std::string());
    utils::Func::removeShade();
}

void GameTextClick::judgeEnd(const rt::Value& pair) {
    // The first tap turns ["ten", "snd_ten"] into ["ten", "snd_ten", "true"]; on the next tap the
    // last element is already "true", so nothing is counted. A value that is no list, such as nil
    // from a call without arguments, also just lifts the shade.
    if (pair.isList() && (pair.asList().empty() || pair.asList().back().toString() != "true")) {
        pair.asList().emplace_back("true");
        gameEveryEnd(true);
    } else {
        utils::Func::removeShade();
    }
}

void GameTextClick::start() {
    if (hasHelp) {
        if (auto help = helpButton()) {
            // The old action is saved only once. On a second `start` the button already carries
            // this game's callback, and saving that would lose the action `gc` has to restore.
            if (!_helpHookTaken) _helpHookBefore = help->clickFunc();
            _helpHookTaken = true;
            setHelpFlag(true);  // the button itself, not its error-state twin
            help->setVisible(true);
            help->setClickFunc(rt::Value(utils::weakCallback(*this, [](GameTextClick& g, const rt::Args&) { g.clickHelpFunc(); })));
        }
    }
    GameRoot::start();
}

void GameTextClick::clickHelpFunc() {
    showHelp(false);
    TextClick::blinkUnclicked(_fields);
}

void GameTextClick::readerGame() {
    GameRoot::readerGame();
    // With a question ahead, the shade left by the last tap is lifted and the help button, hidden
    // by that tap, comes back. After the last question the button stays hidden.
    if (isRander()) {
        utils::Func::removeShade();
        if (hasHelp) showHelp(true);
    } else if (hasHelp) {
        showHelp(false);
    }
}

void GameTextClick::gc() {
    // Without this check a game that was never started would overwrite the button's action with
    // nil. Clearing the flag also keeps a second `gc` from touching the button.
    if (_helpHookTaken)
        if (auto help = helpButton()) help->setClickFunc(_helpHookBefore);
    _helpHookTaken = false;
    _helpHookBefore = rt::Value();
    TextLinkGame::gc();
}

void GameTextClick::showHelp(bool visible) const {
    if (auto help = helpButton()) help->setVisible(visible);
}

}  // namespace lorvane::data::games
