#pragma once
#include <string>
#include <vector>

#include "runtime/event/Connection.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// The free-text page ("com.lorvane.data.games.TextInput"), the base of editor-made game symbols:
/// required answer fields (`valueArr`), required fields kept in the module data store under the
/// game's instance name followed by the clip's name (`byValueArr`), fields that show the text kept
/// under their own clip name by another page (`showOtherGameDataArr`) and question labels (`qusArr`,
/// each showing the language text of its own name). Each listed clip shows its text in its child
/// field "txt"; a clip without one gets a multi-line input field of its own size.
///
/// The page ends (Next, "Game_Finish") at any change of a field while every required field holds
/// text, unless `doneEnd`; it counts no questions and keeps no question index.
class TextInput : public GameRoot {
    RT_OBJECT(TextInput, GameRoot)

public:
    static void describe(rt::ClassBuilder<TextInput>& b);

    // ---- public fields, set by the game symbol
    bool doneEnd = false;
    rt::Value valueArr = rt::Value::list();
    rt::Value byValueArr = rt::Value::list();
    rt::Value showOtherGameDataArr = rt::Value::list();
    rt::Value qusArr = rt::Value::list();

    void init() override;
    void saveGameData() override;
    void readGameData() override;
    void gc() override;

    /// The field "txt" of a listed clip, or null.
    [[nodiscard]] static rt::Ptr<rt::TextField> fieldOf(const rt::Value& clip);

private:
    void endTest();

    std::vector<rt::ScopedConnection> _listeners;
};

}  // namespace lorvane::data::games
