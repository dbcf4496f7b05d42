#pragma once
#include <set>
#include <string>
#include <vector>

#include "runtime/geom/Point.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::display {
class Speaker;
}

namespace lorvane::data::games {

class ButtonMultiChoice;

/// Tick all that apply ("com.lorvane.data.games.GameCheckAll"), the base of editor-made game symbols.
/// The symbol's child clips whose names begin with "answer" (at most eight characters, each with a
/// text field "txt") are the answers, their places in child order the list's places; `topicOptions`
/// gives each answer its `txt`, the text id that is also its speaker's sound. The template puts a
/// check box ("click_" + name, holding its tick "tick_" + name) and a speaker ("speaker_" + name) in
/// front of each answer, shuffling the answers over the places unless `answerRandom` is false.
///
/// Every tick wins a question (a star); an untick takes the question back, not the star. When the
/// ticked answers reach the question count the game ends and the check boxes lock.
class GameCheckAll : public GameRoot {
    RT_OBJECT(GameCheckAll, GameRoot)

public:
    static constexpr double CHECK_DX = -32;
    static constexpr double CHECK_DY = 6.2;
    static constexpr double SPEAKER_GAP = 2;

    static void describe(rt::ClassBuilder<GameCheckAll>& b);

    // ---- public fields, set by the game symbol
    rt::Value topicOptions = rt::Value::null;
    bool answerRandom = true;

    void init() override;
    void readerGame() override;
    void gameLogic(const rt::Value&) override {}
    void gc() override;

    /// The tap on a check box: ticks or unticks its answer.
    void toggle(const rt::Ptr<rt::DisplayObject>& checkBox);

    [[nodiscard]] const std::vector<rt::Ptr<ButtonMultiChoice>>& checkBoxes() const { return _checks; }

private:
    std::vector<rt::Ptr<ButtonMultiChoice>> _checks;
    std::vector<rt::Ptr<display::Speaker>> _speakers;
    std::vector<rt::Ptr<rt::DisplayObject>> _ticks;
    std::vector<rt::Point> _places;
    /// The ticks whose answer has earned its star: ticked again, the answer counts without a new one.
    std::set<const rt::DisplayObject*> _starred;
};

}  // namespace lorvane::data::games
