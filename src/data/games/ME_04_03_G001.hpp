#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/text/TextField.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/data/games/Thermometer.hpp"

namespace lorvane::data::games {

/// The game of module ME_04_03 ("com.lorvane.data.games.ME_04_03_G001"): a scene picture (`mcPic`)
/// beside a thermometer whose column rises to the scene's temperature; the learner reads it, sets the
/// same number on the display `mcWenben` with the plus (`redButton`) and minus (`blueButton`) buttons
/// and presses the Done button of the question speech. Within 2 degrees counts as right; a question
/// is tried until it is right, one star each.
///
/// - intro: the intro picture and the thermometer at 20; pauses at once.
/// - show: scene 6 with the column falling to -10; the hand presses minus ten times, then Done, and
///   the game pauses after "nowYourTurn". The demonstration starts at set-up.
/// - go: one question per scene in a shuffled order, at most the seven scenes (a larger count is cut
///   to seven with a trace).
///
/// Every speech comes from the one box `goBox`, its clips named by their first id. A held button
/// steps by 1 every half second until the value is a multiple of 5, then by 5; the value stays
/// from -20 to 105.
///
///     game->setScreenName("go");
///     game->init();       // the first scene, the column tweening to its temperature
///     game->isStart();    // input on, "ME_04_03_008" read
class ME_04_03_G001 final : public GameRoot {
    RT_OBJECT(ME_04_03_G001, GameRoot)
    using G_ = ME_04_03_G001;

public:
    static constexpr const char* CLASS = "com.lorvane.data.games.ME_04_03_G001";
    static constexpr const char* BOX = "goBox";
    static constexpr const char* QUESTION = "ME_04_03_008";
    static constexpr const char* WRONG = "ME_04_03_002";
    /// The scenes are frames 2 to 8 of `mcPic`.
    static constexpr int FIRST_SCENE = 2;
    static constexpr int SCENES = 7;
    /// The values the display can show.
    static constexpr int LOWEST = -20;
    static constexpr int HIGHEST = 105;
    /// A set value this far from the shown temperature still counts as right.
    static constexpr int TOLERANCE = 2;
    /// Seconds of a held button between steps.
    static constexpr double HOLD_SECONDS = 0.5;

    static void describe(rt::ClassBuilder<ME_04_03_G001>& b);

    // ---- state
    /// The temperatures each scene counts as its own, by the scene's frame.
    std::map<int, std::vector<int>> topic;
    /// The order of the scenes on the go screen.
    std::vector<int> numArr;
    /// The temperature shown in the current question.
    int rightIndex = 0;
    /// The value set by the learner.
    int jiajia = 0;
    /// The value the show screen's hand counts down.
    int tiaodongnum = 0;
    /// Wrong checks in the current question.
    int wrongNum = 0;
    /// The thermometers set up by the game (one).
    std::vector<rt::Ptr<Thermometer>> thermArr;

    // ---- the game base
    void init() override;
    void start() override;
    void readerGame() override;
    /// Clears the one-answer flag when it is set.
    void gameLogic(const rt::Value& answer) override;

    // ---- speeches of `goBox`
    void showSpeech(const std::string& ids, bool sound = false, const rt::Callback& then = {}, bool replay = false,
                    const rt::Value& options = {});
    void hideSpeech();
    /// True: the speaking character shows and the feedback clip hides; false: the reverse.
    void hideAnimation(bool idle);
    /// The whole game takes no input, or takes it again.
    void freeze();
    void unFreeze();

    // ---- the learner's turn
    /// The Done check of the question speech.
    void check();
    /// A press of the plus (`up`) or minus button: one step, then the hold waits.
    void press(bool up);
    /// The end of a held button's wait: a step of 5 from a multiple of 5, else a new press.
    void holdStep(bool up);
    /// Release or roll-out of either button: both up, both waits stopped.
    void release();

    // ---- the show screen's demonstration, in order
    void funcyanshi();
    void funcstep1();
    void funcstep2();
    void funcstep3();
    void funcstep4();
    void funcstep5();
    void funcstep6();

    /// The thermometer's scale, or null when the art has none.
    [[nodiscard]] rt::Ptr<Thermometer> thermometer() const { return thermArr.empty() ? nullptr : thermArr.front(); }
    /// Whether `value` counts as right for the shown temperature `shown`.
    [[nodiscard]] static bool isRight(int shown, int value) { return value >= shown - TOLERANCE && value <= shown + TOLERANCE; }

protected:
    void introStart() override { sendGamePauseEvent(); }

private:
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name) const;
    [[nodiscard]] rt::Ptr<rt::Container> speechClip(const std::string& id) const;
    [[nodiscard]] rt::Ptr<rt::DisplayObject> speechButton(const std::string& id, const char* button) const;
    /// A speech of `goBox`, its clip named by the first id (options: audio, txt).
    [[nodiscard]] static GameSpeech inBox(GameSpeech speech);
    /// The scene of question `index` on the go screen.
    [[nodiscard]] int sceneOf(int index) const;
    void setShown(const char* name, bool shown) const;
    /// The display's text field.
    [[nodiscard]] rt::Ptr<rt::TextField> display() const;
    void showValue(int value) const;
    /// `mcAnimation` at `frame` while its child `animation` plays to its end, then back to `mcSpeak`.
    void feedback(int frame, const char* animation, const rt::Callback& then = {});
    void afterWrong();
    void askAgain();
    void stopHold();
    void wireButtons();

    rt::Callback _onPlus, _onMinus, _onRelease, _onCheck;
    rt::Callback _firstWait, _repeatWait;
    /// The button whose hold the waits serve.
    bool _holdUp = true;
    bool _wired = false;
};

}  // namespace lorvane::data::games
