#pragma once
#include <string>
#include <vector>

#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/text/HighlightText.hpp"

namespace lorvane::data::games {

/// The template of read-along pages ("com.lorvane.data.games.GameSentenceClick"): a text of
/// sentences, each with its own sound, read aloud as karaoke as soon as the game is set up (when its
/// slide is built); the control panel's audio-replay button reads it all again, and a tap on a
/// sentence plays that sentence's sound and colours it red. The game symbol holds a clip "con" with
/// the field `txt` and sets, before `init`:
///
///     audioArr           ["RA_001", "RA_002", "RA_003"]   // one id per sentence, in reading order
///     fillAudioTextFlag  true                             // the field's text made from those texts
///
/// Sentence i of the field belongs to id i. There are no answers and no score: the game never ends by
/// itself, so its work item stays open until the slide is left. `gc` gives the audio-replay button
/// back the action it had before `init`.
class GameSentenceClick : public GameRoot {
    RT_OBJECT(GameSentenceClick, GameRoot)

public:
    static void describe(rt::ClassBuilder<GameSentenceClick>& b);

    std::vector<std::string> audioArr;
    bool fillAudioTextFlag = false;

    void init() override;
    void readerGame() override { GameRoot::readerGame(); }
    void gameLogic(const rt::Value& answer) override;
    /// Nothing is counted: no question ends, no bout is rewarded.
    void gameEveryEnd(bool right = true) override { (void)right; }
    void gameEveryBoutEnd(bool right = true) override { (void)right; }
    void gc() override;

    /// The tap on a sentence: every karaoke stops, the sentence's sound plays and it turns red.
    void p5HTxtClick(const rt::Value& event = {});
    /// The audio-replay button's action: the text back to its own format and read again from the start.
    void replay();

    /// The page's text field, or null.
    [[nodiscard]] const rt::Ptr<rt::TextField>& field() const { return _field; }
    [[nodiscard]] const rt::Ptr<text::HighlightText>& highlight() const { return _highlight; }

private:
    void read();

    rt::Ptr<rt::TextField> _field;
    /// Without a field on the page the karaoke reads on this one, which is never shown.
    rt::Ptr<rt::TextField> _readingField;
    rt::Ptr<text::HighlightText> _highlight;
    rt::TextFormat _defaultFormat;
    rt::Callback _onSentence;
    /// The audio-replay button's action before `init` took it over.
    rt::Value _replayHookBefore;
    bool _replayHookTaken = false;
};

}  // namespace lorvane::data::games
