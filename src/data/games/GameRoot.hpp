#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/data/games/AbstractGameRoot.hpp"

namespace rt {
class TextField;
}

namespace lorvane::data::games {

/// The game base the templates and module games derive from ("com.lorvane.data.games.GameRoot"):
/// `AbstractGameRoot` with the game's character (`avatar`: a child "eyes" blinks, a child "mouth"
/// talks), the screen it sits on, its question items, the intro and show entries, and the reached
/// question saved in the module data under the instance name followed by "index".
///
/// What the question templates share: the numbered question field, the input blocker laid over the
/// question box on the module root for each shown question (all of them taken away in `gc`), the
/// content check of the question count, and the question end 1000 ms after the answer through the one
/// timed call of the program (`Delay::timeInterval`, which any newer request replaces).
///
///     game->setScreenName("show");   // the first name given wins
///     game->init();
///     game->showInit();              // -> showStart, the module game's demonstration
class GameRoot : public AbstractGameRoot {
    RT_OBJECT(GameRoot, AbstractGameRoot)

public:
    static constexpr const char* GO = "go";
    /// Milliseconds from an answer to the end of its question.
    static constexpr double QUESTION_END_MS = 1000;

    static void describe(rt::ClassBuilder<GameRoot>& b);
    /// Takes a timeline child named "avatar" as the character when none is set.
    void onCreate() override;

    /// The game's character clip, or null.
    [[nodiscard]] const rt::Ptr<rt::Clip>& avatar() const { return _avatar; }
    void setAvatar(const rt::Ptr<rt::Clip>& clip) { _avatar = clip; }
    /// "go" while no name is stored; the setter stores only while none is.
    [[nodiscard]] std::string screenName() const { return _screenName.empty() ? GO : _screenName; }
    void setScreenName(const std::string& name);
    /// The question or item clips (a shared list: templates may hand the same list to other names).
    [[nodiscard]] const rt::Value& topicItems() const { return _topicItems; }
    void setTopicItems(const rt::Value& list) { _topicItems = list; }

    void init() override;
    virtual void showInit() { showStart(); }
    virtual void introInit() { introStart(); }
    void saveGameData() override;
    void gc() override;

protected:
    /// The module game's show-slide and intro-slide demonstrations.
    virtual void showStart() {}
    virtual void introStart() {}

    /// Shows question `id` in `field` as plain text: several ids joined by "|" one text per line, else
    /// the id's text led by `number` and ")" (no number for 0). The field is sized from the left.
    static void fillQuestionField(const rt::Ptr<rt::TextField>& field, const std::string& id, int number);
    /// Lays a transparent input blocker of the box's size over `box` on the module root; `gc` takes
    /// every blocker laid away.
    void blockQuestionBox(const rt::DisplayObject& box);
    /// A question count above `available` is a content error naming the symbol: "<name>: N questions
    /// asked for, but only M <what>".
    void requireQuestions(std::size_t available, const std::string& what) const;
    /// After `init`, for a game whose material holds only `available` questions: a larger count is
    /// traced ("<name>: numCounter N asks for more questions than the M <what>; the game asks M") and
    /// cut to `available` (`limitCount`), so the game still ends.
    void limitQuestions(std::size_t available, const std::string& what);
    /// The highlight of answer `answerName` ("sprite_" + name): a rounded rectangle in `color` from (0, 0).
    [[nodiscard]] static rt::Ptr<rt::Clip> answerHighlight(const std::string& answerName, std::uint32_t color, double width,
                                                           double height);
    /// `gameEveryEnd()` `QUESTION_END_MS` from now, while the game lives.
    void endQuestionLater();
    /// A new instance of the editor-made symbol `className` from the game's class domain or the app's;
    /// null when none defines it.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> librarySymbol(const std::string& className) const;
    /// `librarySymbol` as a `T`, else a bare `T` made in code.
    template <class T>
    [[nodiscard]] rt::Ptr<T> makeSymbol(const std::string& className) const {
        if (auto made = std::dynamic_pointer_cast<T>(librarySymbol(className))) return made;
        return rt::make<T>();
    }

private:
    rt::Ptr<rt::Clip> _avatar;
    std::string _screenName;
    rt::Value _topicItems = rt::Value::list();
    std::vector<rt::Ptr<rt::DisplayObject>> _questionBlockers;
};

}  // namespace lorvane::data::games
