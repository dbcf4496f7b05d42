#pragma once
#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/TextClick.hpp"
#include "src/data/games/TextLinkGame.hpp"

namespace lorvane::data::games {

/// The template of the games in which the learner finds the key words of one or more texts
/// ("com.lorvane.data.games.GameTextClick"). The game symbol holds one clip per text, named "t...",
/// each with a field `txt` at its origin, and gives `topicOptions` an entry per clip before `init`:
///
///     {"t1": {"text": "intro_text",                       // key words as [event=key]word[/event]
///             "clickText": [["ten", "snd_ten"], ["five", "snd_five"]]}}
///
/// A tap on a key word colours it (TextClick), plays its sound behind the shade and, the first time,
/// ends one question: `count` is the number of key words to find. An entry with its own "event"
/// handler gets the link events instead and counts through `judgeEnd` or `gameEveryEnd`. The help
/// button blinks the first key word not yet found; the game hands the button's action back in `gc`.
/// `ignorCase` goes to the links as "ignoreCase" (default handler) or as "modifyAll" (own handler).
class GameTextClick : public TextLinkGame {
    RT_OBJECT(GameTextClick, TextLinkGame)

public:
    static void describe(rt::ClassBuilder<GameTextClick>& b);

    bool hasHelp = true;

    void init() override;
    void start() override;
    void readerGame() override;
    void gc() override;

    /// Counts a key word once: appends "true" to its pair and ends the question; a pair found before
    /// only lifts the shade.
    void judgeEnd(const rt::Value& pair);
    /// The help button's action: the first key word not yet found blinks.
    void clickHelpFunc();

    /// The fields of all text clips.
    [[nodiscard]] const std::vector<rt::Ptr<rt::TextField>>& fields() const { return _fields; }

private:
    void onDefaultLink(const rt::Ptr<rt::Clip>& clip, const rt::Value& event);
    /// The key words of a text that count: its `clickText` pairs whose word one of its links carries.
    [[nodiscard]] static std::size_t countedKeyWords(const rt::Value& entry, const std::vector<TextClick::LinkRecord>& links);
    void showHelp(bool visible) const;

    std::vector<rt::Ptr<rt::TextField>> _fields;
    /// The help button's action before `start` took it over, handed back in `gc`.
    rt::Value _helpHookBefore;
    bool _helpHookTaken = false;
};

}  // namespace lorvane::data::games
