/*
 * Runs a game in which the learner ticks several answers that already stand in the symbol. init
 * gives each answer a check box, a tick and a speaker, shuffles the answers over the recorded
 * places and hands the list to GameRoot. A tap reaches toggle through the check box, and the
 * tick's visibility is the record of the answer's state. A tick goes on to gameEveryEnd or
 * readerGame, an untick lowers the question index directly, and readerGame locks the boxes once
 * the index equals the count.
 */
#include "src/data/games/GameCheckAll.hpp"

#include "runtime/event/Event.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/display/Speaker.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

namespace {

constexpr const char* CHECK_CLASS = "com.lorvane.data.games.ButtonMultiChoice";
constexpr const char* TICK_CLASS = "TickV3";

}  // namespace

void GameCheckAll::describe(rt::ClassBuilder<GameCheckAll>& b) {
    using G = GameCheckAll;
    b.property("topicOptions", [](G& g) { return g.topicOptions; }, [](G& g, const rt::Value& v) { g.topicOptions = v; })
        .property("answerRandom", [](G& g) { return g.answerRandom; },
                  [](G& g, const rt::Value& v) { g.answerRandom = v.toBool(); })
        .method("toggle", [](G& g, const rt::Args& a) {
            auto event = a.empty() ? nullptr : a[0].as<rt::Event>();
            if (auto box = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->currentTarget()) : nullptr) g.toggle(box);
            return rt::Value();
        });
}

void GameCheckAll::init() {
    std::vector<rt::Ptr<rt::Clip>> answers;
    _checks.clear();
    _speakers.clear();
    _ticks.clear();
    _starred.clear();
    _places.clear();
    const auto children = this->children();  // the controls join the game as they are made
    for (const auto& child : children) {
        auto answer = std::dynamic_pointer_cast<rt::Clip>(child);
        if (!answer || !answer->name().starts_with("answer")) continue;
        // toggle reads back the same eight characters, so answer names have to differ within them.
        const std::string name = answer->name().substr(0, 8);
        auto check = makeSymbol<ButtonMultiChoice>(CHECK_CLASS);
        auto speaker = makeSymbol<display::Speaker>(display::Speaker::CLASS);
        auto tick = makeSymbol<rt::Clip>(TICK_CLASS);
        check->setName("click_" + name);
        speaker->setName("speaker_" + name);
        tick->setName("tick_" + name);
        for (const rt::Ptr<rt::DisplayObject>& control : {rt::Ptr<rt::DisplayObject>(check), rt::Ptr<rt::DisplayObject>(speaker), rt::Ptr<rt::DisplayObject>(tick)})
            control->setVisible(false);
        addChild(speaker);
        addChild(check);
        answers.push_back(answer);
        _checks.push_back(check);
        _speakers.push_back(speaker);
        _ticks.push_back(tick);
        _places.push_back({answer->x(), answer->y()});
    }
    // The controls travel with their answers when the answers are shuffled.
    std::vector<std::size_t> order(answers.size());
    // Indices are shuffled, not the lists, so answers, _checks, _speakers and _ticks keep a common
    // index. With the order 2, 0, 1 the first place gets answer 2 and its own controls.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (answerRandom) utils::Random::disorder(order, true);

    rt::List items;
    const auto onToggle = utils::weakCallback(*this, [](GameCheckAll& g, const rt::Args& a) {
        auto event = a.empty() ? nullptr : a[0].as<rt::Event>();
        if (auto box = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->currentTarget()) : nullptr) g.toggle(box);
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t k = order[i];
        const auto& answer = answers[k];
        const auto& check = _checks[k];
        const auto& speaker = _speakers[k];
        items.emplace_back(answer);
        rt::Value id;
        if (topicOptions.isDict())
            if (const auto& entry = topicOptions.asDict().get(answer->name()); entry.isDict()) id = entry.asDict().get("txt");
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(answer->getChildByName("txt"))) {
            text::FillText::fill(id, field);
            field->setAutoSize(rt::TextField::AutoSize::Left);
        }
        answer->setX(_places[i].x);
        answer->setY(_places[i].y);
        check->setX(answer->x() + CHECK_DX);
        check->setY(answer->y() + CHECK_DY);
        check->addChild(_ticks[k]);
        _ticks[k]->setX(0);
        _ticks[k]->setY(0);
        check->setVisible(true);
        check->setOnClickFunc1(rt::Value(onToggle));
        speaker->setAudio(id);
        // The box's width is read after the tick has joined it. An answer at 100 with a box 24
        // wide and a speaker 30 wide puts the speaker at 100 - 2 - 24 - 30 = 44.
        speaker->setX(answer->x() - SPEAKER_GAP - check->width() - speaker->width());
        speaker->setY(answer->y());
        speaker->setVisible(true);
    }
    // The items stand in place order: the first is the answer shown at the first place.
    setTopicItems(rt::Value::list(std::move(items)));
    setEveryBoutNumber(1);
    GameRoot::init();
}

void GameCheckAll::toggle(const rt::Ptr<rt::DisplayObject>& checkBox) {
    auto box = std::dynamic_pointer_cast<rt::Container>(checkBox);
    if (!box) return;
    // Undoes the naming of init: click_answer1 gives answer1, then tick_answer1. A name shorter
    // than the prefix would make substr throw.
    auto tick = box->getChildByName("tick_" + box->name().substr(std::string("click_").size(), 8));
    if (!tick) return;
    if (tick->visible()) {
        tick->setVisible(false);
        setCurrentIndex(currentIndex() - 1);
    } else {
        tick->setVisible(true);
        // An answer earns one star: ticked again after an untick it gives its question back only.
        if (_starred.insert(tick.get()).second) gameEveryEnd(true);
        else readerGame();
    }
}

void GameCheckAll::readerGame() {
    GameRoot::readerGame();
    if (currentIndex() != count()) return;
    for (const auto& check : _checks) {
        // Losing both the callback and the mouse, a box can no longer be unticked, which would
        // take the index of a finished game below its count.
        check->setOnClickFunc1(rt::Value());
        check->setMouseEnabled(false);
    }
}

void GameCheckAll::gc() {
    _checks.clear();
    _speakers.clear();
    _ticks.clear();
    // The set holds bare pointers as identities, so it is emptied together with _ticks, which
    // keeps those objects alive.
    _starred.clear();
    _places.clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
