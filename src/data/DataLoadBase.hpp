#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "src/data/LoadBase.hpp"

namespace lorvane::data {

/// The main class of a game package run by itself for testing ("Data/Games/" + game id + ".pkg", the
/// game id being the module id, "_" and the game's suffix). Load pattern "game": the load sequence
/// ends after the common animations; then the game "com.lorvane.data.games." + game id is made on the
/// module root, the control panel is set up with a bottom counter of the game's bouts and its debug
/// panel, and the game starts by its screen ("show": `showInit`, "intro": `introInit`, else
/// `isStart`). The debug panel's intro, show and go buttons replace the game by a fresh one for that
/// screen. Loaded as a game item inside a running lesson (the load pattern is "act"), it does nothing.
class DataLoadBase : public LoadBase {
    RT_OBJECT(DataLoadBase, LoadBase)

public:
    DataLoadBase();
    static void describe(rt::ClassBuilder<DataLoadBase>& b);
    void onCreate() override;

    [[nodiscard]] const std::string& gameName() const { return _gameName; }
    [[nodiscard]] const std::string& gameFullName() const { return _gameFullName; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& gameIns() const { return _gameIns; }
    [[nodiscard]] const std::string& goScreen() const { return _goScreen; }
    /// The debug panel's screen switch: a fresh game for "intro", "show" or "go".
    void changeSlide(const std::string& screen);

protected:
    void loadComplete() override;

private:
    bool initGame();
    void initControlPanel();
    void createControlPanel();
    void startGame();

    std::string _gameName;
    std::string _gameFullName;
    rt::Ptr<rt::DisplayObject> _gameIns;
    std::string _goScreen;
};

}  // namespace lorvane::data
