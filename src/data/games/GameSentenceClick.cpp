/*
 * Connects a page's text field to three shared pieces: the karaoke reader, a highlight component
 * that reports taps, and the control panel's replay button. `init` prepares the field, takes over
 * the button, listens for taps and starts the first reading through `read`, which `replay` uses
 * again. A tap comes from the highlight component to `p5HTxtClick`, which stops the reading and
 * turns the component's item index into a sound id and a coloured sentence. The button belongs to
 * the panel, so `gc` has to hand back the action saved by `init`.
 */
#include "src/data/games/GameSentenceClick.hpp"

#include "src/Global.hpp"
#include "src/display/ButtonControlAudioReplay.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {
namespace {

rt::Ptr<display::ButtonControlAudioReplay> replayButton() {
    auto panel = Global::controlPanel<display::ControlPanel>();
    return panel ? panel->btnAudioReplay() : nullptr;
}

}  // namespace

void GameSentenceClick::describe(rt::ClassBuilder<GameSentenceClick>& b) {
    using G = GameSentenceClick;
    b.property("audioArr",
               [](G& g) {
                   rt::List ids(g.audioArr.begin(), g.audioArr.end());
                   return rt::Value::list(std::move(ids));
               },
               [](G& g, const rt::Value& v) {
                   g.audioArr.clear();
                   if (v.isList())
                       for (const rt::Value& id : v.asList()) g.audioArr.push_back(id.toString());
               })
        .property("fillAudioTextFlag", [](G& g) { return rt::Value(g.fillAudioTextFlag); },
                  [](G& g, const rt::Value& v) { g.fillAudioTextFlag = v.toBool(); })
        .method("p5HTxtClick", [](G& g, const rt::Args& a) { return g.p5HTxtClick(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("replay", [](G& g, const rt::Args&) { return g.replay(), rt::Value(); });
}

void GameSentenceClick::init() {
    auto con = std::dynamic_pointer_cast<rt::Container>(getChildByName("con"));
    if (_highlight) _highlight->cleanup();  // set up again: one component under the field
    _highlight = rt::make<text::HighlightText>();
    _field = con ? std::dynamic_pointer_cast<rt::TextField>(con->getChildByName("txt")) : nullptr;
    if (_field) {
        if (fillAudioTextFlag) {
            std::string joined;
            for (const std::string& id : audioArr) joined += text::FillText::fill(rt::Value(id)) + " ";
            _field->setText(joined);
        }
        _highlight->setTextField(_field);
        // Taken after the text is filled in and before `read` starts the karaoke, so `replay` has
        // the uncoloured format to go back to.
        _defaultFormat = _field->getTextFormat();
    }
    if (auto button = replayButton()) {
        // When `init` runs again without a `gc` between, the button already carries this game's
        // callback; the flag keeps that from replacing the saved action.
        if (!_replayHookTaken) _replayHookBefore = button->clickFunc();
        _replayHookTaken = true;
        button->setClickFunc(rt::Value(utils::weakCallback(*this, [](GameSentenceClick& g, const rt::Args&) { g.replay(); })));
    }
    _onSentence = utils::weakCallback(*this, [](GameSentenceClick& g, const rt::Args& a) {
        g.p5HTxtClick(a.empty() ? rt::Value() : a[0]);
    });
    _highlight->setActive(true);
    _highlight->addEventListener(text::HighlightText::CLICK, _onSentence);
    read();
    setEveryBoutNumber(1);
    GameRoot::init();
}

void GameSentenceClick::read() {
    rt::List ids(audioArr.begin(), audioArr.end());
    // The substitute field is made once and kept for later readings.
    if (!_field && !_readingField) _readingField = rt::make<rt::TextField>();
    text::TextKaraoke::play(rt::Value::list(std::move(ids)), _field ? _field : _readingField,
                            rt::Value::dict({{"noStart", false}, {"color", 0}, {"click", "no"}, {"fill", "no"}, {"onComplete", rt::Value()}}));
}

void GameSentenceClick::replay() {
    if (_field && _field->length() > 0) _field->setTextFormat(_defaultFormat, 0, _field->length());
    text::TextKaraoke::gc();
    read();
}

void GameSentenceClick::p5HTxtClick(const rt::Value& event) {
    (void)event;
    // Comes before the early returns, so a tap that hits no sentence still silences the reading.
    text::TextKaraoke::gc();
    if (!_highlight) return;
    const int index = _highlight->clickedItem();
    _highlight->stopSmooth();
    _highlight->highlightSentence(-1);
    if (index < 0) return;
    // A sentence beyond the ids is coloured without a sound: with three ids, index 3 skips the
    // effect but still reaches `highlightSentence(3)`.
    if (index < static_cast<int>(audioArr.size()))
        if (auto audio = Global::audio()) audio->playEffect(rt::Value(audioArr[static_cast<std::size_t>(index)]));
    _highlight->highlightSentence(index);
}

void GameSentenceClick::gameLogic(const rt::Value& answer) {
    (void)answer;
    setGameState(false);
}

void GameSentenceClick::gc() {
    // Clearing the flag below makes a second `gc` leave the button alone instead of giving it the
    // emptied saved value.
    if (_replayHookTaken)
        if (auto button = replayButton()) button->setClickFunc(_replayHookBefore);
    _replayHookTaken = false;
    _replayHookBefore = rt::Value();
    if (_highlight) {
        _highlight->removeEventListener(text::HighlightText::CLICK, _onSentence);
        _highlight->cleanup();
    }
    GameRoot::gc();
}

}  // namespace lorvane::data::games
