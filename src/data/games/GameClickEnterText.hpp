#pragma once
#include <string>

#include "src/data/games/TextLinkGame.hpp"
#include "src/display/DialogInputText.hpp"

namespace lorvane::data::games {

/// The template of tap-and-type games ("com.lorvane.data.games.GameClickEnterText"): the words to
/// rewrite are the links of a text; a tap on one opens the one-line input dialog with what was typed
/// there before, and OK writes the entry in place of the word and keeps it in the module's data store
/// under the instance name + "s" + n (n = 1, 2, ... in link order), so the text shows the learner's words
/// again when the game is made anew. The game symbol holds one text clip "t..." (a field `txt` at its
/// origin) and sets `topicOptions` and `dialogPoint` before `init`:
///
///     {"t1": {"text": "story_text",      // words to rewrite as [event=key]word[/event]
///             "event": "t1Click"}}       // a function, or the name of this game's operation
///
/// Scores nothing: "Game_Finish" goes out as the game starts, and the text stays open for typing until
/// the slide is left. The dialog is the editor's symbol "com.lorvane.display.DialogInputText". An entry
/// is stored as typed and shown as text: its "<" or "&" make no markup.
class GameClickEnterText : public TextLinkGame {
    RT_OBJECT(GameClickEnterText, TextLinkGame)

public:
    static constexpr const char* DIALOG_CLASS = "com.lorvane.display.DialogInputText";

    static void describe(rt::ClassBuilder<GameClickEnterText>& b);

    /// Where the dialog is placed in the game, as {x, y}; none leaves it where it was made.
    rt::Value dialogPoint = rt::Value::dict({{"x", 0}, {"y", 0}});
    /// Set to 0 by `init`; never changed.
    int rightNum = 0;

    void init() override;
    /// Ends the game ("Game_Finish") before the base's step: the work item goes on while the text stays.
    void readerGame() override;

    /// Opens the dialog for the tapped link (a link event, or its event text).
    void t1Click(const rt::Value& event);
    [[nodiscard]] static std::string getKong(int n);

    [[nodiscard]] const rt::Ptr<display::DialogInputText>& dialog() const { return _dialog; }

private:
    void confirm();
    void cancel();
    /// Numbers the links "s1", "s2", ... and shows the saved entries in place of their words.
    void numberLinks(rt::TextField& field);
    void layTapAreas(const rt::Ptr<rt::Clip>& clip);
    [[nodiscard]] std::string storeKey(const std::string& eventText) const { return name() + eventText; }

    rt::Ptr<display::DialogInputText> _dialog;
    std::vector<rt::Ptr<rt::Clip>> _clips;
    /// The event text of the link being edited.
    std::string _key;
    /// Links numbered so far by this game.
    int _linkNumber = 0;
};

}  // namespace lorvane::data::games
