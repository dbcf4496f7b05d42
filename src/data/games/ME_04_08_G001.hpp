#pragma once
#include <array>
#include <string>

#include "src/data/games/ModuleDragGame.hpp"
#include "src/data/games/gameComponent/NumBag.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::games {

/// The game of module ME_04_08 ("com.lorvane.data.games.ME_04_08_G001"): a picture of a rectangle W
/// units wide and H units high; the learner drags sticks of the right length onto its four sides, then
/// sets the perimeter 2W + 2H on an up-and-down counter.
///
/// - `picture` has one frame per W x H; each frame holds a clip named "mc" W "x" H (mc8x4) and the four
///   sticks drawn on its sides, "rulet", "ruler", "ruleb" and "rulel", hidden until their side is done.
/// - The twelve sticks `l4` ... `b12` are named by their side (l, r, t, b) and their length in units;
///   each is accepted only by the spot of its side (`leftSpot`, `rightSpot`, `topSpot`, `botSpot`), and
///   only a stick of that side's length stays: it hides and its side's rule appears, the spot holding it
///   until the next question. Each spot covers where its side lies on every picture.
/// - `perimeter` is the counter: `upBtn` and `downBtn` step it by 1 at a press; held, by two steps of 1
///   every half second until the value is a multiple of 5, then by 5; always within 0 to `maxNum`.
///
/// Screens: "intro" pauses at once; "show" lays the four sticks with the hand, and after its Continue
/// presses `upBtn` 2W + 2H times, 0.4 s apart, then pauses; "go" asks `count` questions (at most one per
/// picture), each checked by the Done buttons of its two speeches, one star each. The picture in use is
/// handed over under "picCurrentFrame": the show screen demonstrates the one the go screen left.
class ME_04_08_G001 final : public ModuleDragGame {
    RT_OBJECT(ME_04_08_G001, ModuleDragGame)
    using G_ = ME_04_08_G001;

public:
    static constexpr const char* CLASS = "com.lorvane.data.games.ME_04_08_G001";
    static constexpr int PICTURES = 9;
    /// Seconds of a held counter button between two changes.
    static constexpr double HOLD_WAIT = 0.5;
    /// Seconds the show screen's hand holds `upBtn` down, and waits before the next press.
    static constexpr double PRESS_TIME = 0.2;
    /// Seconds of each move of the show screen's hand.
    static constexpr double HAND_TIME = 1;
    /// The sides in the order the show screen lays them.
    static constexpr std::array<char, 4> SIDES{'t', 'r', 'b', 'l'};

    static void describe(rt::ClassBuilder<ME_04_08_G001>& b);

    // ---- state
    int picCurrentFrame = -1;
    std::string picCurrentName;
    std::string picWid;
    std::string picHei;
    int dropNum = 0;
    int currentNum = 0;
    int maxNum = 50;
    int increaseNum = 1;
    int wrongNum = 0;
    int correctNum = 0;
    int showCurrentClickNum = 0;

    // ---- the game base
    void init() override;
    void start() override;
    void readerGame() override;
    void gameEnd() override;
    void gameEveryEnd(bool right = true) override;
    void saveGameData() override;
    void readGameData() override;

    // ---- a question
    /// A new question of the go screen: counter and spots cleared, sticks back, the next picture.
    void fillTopic();
    /// Shows frame `frame` of `picture`, its rules hidden, and reads W and H from its "mc" clip.
    void choosePicture(int frame);
    /// The Done of the stick phase.
    void stickCheck();
    /// The Done of the counter phase.
    void perimeterCheck();

    // ---- the counter
    void counterPress(const rt::Ptr<rt::Clip>& button);
    void counterRelease(const rt::Ptr<rt::Clip>& button);
    /// One change of the value by the step, up or down, kept within 0 to `maxNum`; shown in `sum`.
    void changeNum(bool up);

    // ---- drop rules
    void onDragPress(const Item& item) override;
    void onDragReleaseRight(const Item& item) override;
    void onDragReleaseErr(const Item& item) override;
    void onDragReleaseWrongErr(const Item& item) override;

    // ---- speeches of the screen's box (each clip named by the first id)
    void showSpeech(const std::string& ids, bool sound = false, const rt::Callback& then = {}, bool replay = false,
                    const rt::Value& options = {});
    void hideSpeech();

    // ---- what a test reads
    /// The stick named `name`, or null.
    [[nodiscard]] Item stick(const std::string& name) const;
    [[nodiscard]] rt::Ptr<rt::Clip> counterButton(bool up) const;

protected:
    void introStart() override { sendGamePauseEvent(); }

private:
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name, const rt::Ptr<rt::Container>& in = nullptr) const;
    [[nodiscard]] rt::Ptr<rt::Container> speechClip(const std::string& id) const;
    [[nodiscard]] rt::Ptr<rt::Clip> rule(char side) const;
    void setButton(const std::string& speech, const char* button, const rt::Callback& click) const;
    void showSticks(bool shown);
    void fillCounter();
    void counterPhase();
    /// The wrong chain of a check: feedback, "ME_04_08_006", from the third "ME_04_08_002", then `task`.
    void checkWrong(const std::string& task);
    void holdWait();
    void stopHold();
    void demonstrateSide(std::size_t side);
    void demonstrateCount();
    void demonstratePress();

    gameComponent::NumBag _bag;
    /// The counter button held down, or null.
    rt::Ptr<rt::Clip> _pressed;
    /// The pending wait of a held button.
    rt::Ptr<utils::Tween> _hold;
    /// A picture frame the show screen was handed (0: none).
    int _handedFrame = 0;
};

}  // namespace lorvane::data::games
