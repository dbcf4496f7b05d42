#include "src/data/games/GameTextClick.hpp"

#include "runtime/display/Graphics.hpp"
#include "runtime/event/MouseEvent.hpp"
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

bool hasOwnHandler(const rt::Value& entry) {
    const rt::Value& event = TextClick::option(entry, "event");
    return !event.isNil() && !(event.isString() && event.asString().empty());
}

}  // namespace

void GameTextClick::describe(rt::ClassBuilder<GameTextClick>& b) {
    using G = GameTextClick;
    const auto yesNo = [&b](const char* name, bool G::*member) {
        b.property(name, [member](G& g) { return rt::Value(g.*member); },
                   [member](G& g, const rt::Value& v) { g.*member = v.toBool(); });
    };
    b.property("topicOptions", [](G& g) { return g.topicOptions; }, [](G& g, const rt::Value& v) { g.topicOptions = v; })
        .property("arrClick", [](G& g) { return g.arrClick; })
        .property("wordarr", [](G& g) {
            rt::List words(g.wordarr.begin(), g.wordarr.end());
            return rt::Value::list(std::move(words));
        })
        .method("judgeEnd", [](G& g, const rt::Args& a) { return g.judgeEnd(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("clickHelpFunc", [](G& g, const rt::Args&) { return g.clickHelpFunc(), rt::Value(); });
    yesNo("hasHelp", &G::hasHelp);
    yesNo("ignorCase", &G::ignorCase);
    yesNo("changeAll", &G::changeAll);
}

void GameTextClick::init() {
    rt::List items;
    for (int i = 0; i < numChildren(); ++i) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i));
        if (!clip || clip->name().rfind('t', 0) != 0 || !topicOptions.isDict() || !topicOptions.asDict().has(clip->name()))
            continue;
        items.emplace_back(clip);
    }
    setTopicItems(rt::Value::list(items));
    _fields.clear();
    auto running = rt::Value::list();  // the fields so far, shared by every own-handler text
    for (const rt::Value& item : items) {
        auto clip = item.as<rt::Clip>();
        const rt::Value& entry = topicOptions.asDict().get(clip->name());
        auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt"));
        if (!field || !entry.isDict()) continue;
        _fields.push_back(field);
        running.asList().emplace_back(field);
        std::optional<std::vector<TextClick::LinkRecord>> records;
        if (hasOwnHandler(entry)) {
            const rt::Value& own = entry.asDict().get("event");
            rt::Callback handler = own.isCallback() ? own.asCallback() : rt::Callback();
            records = TextClick::init(entry.asDict().get("text"), field, handler,
                                      rt::Value::dict({{TextClick::PARAM_MODIFY_ALL, ignorCase},
                                                       {"changeAll", changeAll},
                                                       {TextClick::PARAM_MODIFY_FIELDS, running}}));
        } else {
            std::weak_ptr<rt::Clip> weakClip = clip;
            auto handler = utils::weakCallback(*this, [weakClip](GameTextClick& g, const rt::Args& a) {
                if (auto c = weakClip.lock()) g.onDefaultLink(c, a.empty() ? rt::Value() : a[0]);
            });
            records = TextClick::init(entry.asDict().get("text"), field, handler,
                                      rt::Value::dict({{TextClick::PARAM_IGNORE_CASE, ignorCase}, {"changeAll", changeAll}}));
        }
        rt::List suoYin;
        for (const auto& record : records.value_or(std::vector<TextClick::LinkRecord>{})) {
            suoYin.push_back(record.toValue());
            addHitArea(clip, field, record.eventText, record.startIndex, record.visibleLength);
        }
        arrClick = rt::Value::list(suoYin);
        entry.asDict().set("suoYin", arrClick);
    }
    GameRoot::init();
}

void GameTextClick::addHitArea(const rt::Ptr<rt::Clip>& clip, const rt::Ptr<rt::TextField>& field,
                               const std::string& eventText, int start, int length) {
    auto parent = clip->parent();
    const auto first = field->getCharBoundaries(start);
    const auto last = field->getCharBoundaries(start + length - 1);
    if (!parent || !first || !last) return;
    auto area = rt::make<rt::Container>();
    area->graphics().beginFill(0xFF00EE, 0);
    area->graphics().drawRect(0, 0, last->x - first->x + last->width + 4, first->height + 4);
    area->graphics().endFill();
    area->setX(clip->x() + first->x - 2);
    area->setY(clip->y() + first->y - 2);
    area->setButtonMode(true);
    std::weak_ptr<rt::TextField> weakField = field;
    area->addEventListener(rt::MouseEvent::CLICK, rt::Callback([weakField, eventText](const rt::Args&) {
        if (auto f = weakField.lock()) {
            auto link = rt::make<rt::TextEvent>(rt::TextEvent::LINK, true);
            link->text = eventText;
            f->dispatchEvent(link);
        }
        return rt::Value();
    }));
    parent->addChild(area);
    picarr.push_back(area);
    wordarr.push_back(eventText);
    txtarr.push_back(clip);
}

void GameTextClick::onDefaultLink(const rt::Ptr<rt::Clip>& clip, const rt::Value& event) {
    utils::Func::addShade();
    auto link = event.as<rt::TextEvent>();
    const rt::Value& pairs = TextClick::option(topicOptions.asDict().get(clip->name()), "clickText");
    if (link && pairs.isList())
        for (const rt::Value& pair : pairs.asList()) {
            if (!pair.isList() || pair.asList().empty() || pair.asList().front().toString() != link->text) continue;
            showHelp(false);
            const rt::Value sound = pair.asList().size() > 1 ? pair.asList()[1] : rt::Value();
            auto audio = Global::audio<media::Audio>();
            // A pair without a sound ends as if its sound had played: nothing else would lift the shade.
            if (!audio || sound.isNil() || sound.toString().empty()) return judgeEnd(pair);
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
    if (isRander()) {
        utils::Func::removeShade();
        if (hasHelp) showHelp(true);
    } else if (hasHelp) {
        showHelp(false);
    }
}

void GameTextClick::gameLogic(const rt::Value& answer) {
    (void)answer;
    setGameState(false);
}

void GameTextClick::gc() {
    TextClick::gc();
    if (_helpHookTaken)
        if (auto help = helpButton()) help->setClickFunc(_helpHookBefore);
    _helpHookTaken = false;
    _helpHookBefore = rt::Value();
    for (const auto& area : picarr)
        if (auto parent = area->parent()) parent->removeChild(area);
    picarr.clear();
    wordarr.clear();
    txtarr.clear();
    GameRoot::gc();
}

void GameTextClick::showHelp(bool visible) const {
    if (auto help = helpButton()) help->setVisible(visible);
}

}  // namespace lorvane::data::games
