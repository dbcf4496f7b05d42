#pragma once
#include <array>
#include <string>
#include <vector>

#include "src/data/games/ModuleDragGame.hpp"
#include "src/data/games/gameComponent/NumBag.hpp"

namespace lorvane::data::games {

/// The game of module GE_02_07 ("com.lorvane.data.games.GE_02_07_G001"): one shape at a time slides
/// onto a waiting place (`endMc`) and the learner drags it into the bin of its category (`spot1` to
/// `spot5`). A bout is six different shapes; the go screen plays `count` bouts, one star each.
///
/// - intro: the five category pictures `mc1` to `mc5` light up one after another with their speeches.
/// - show: two shapes (the first two the last go screen showed, or drawn) are carried by the hand.
/// - go: the first bout starts at set-up; a wrong bin brings the wrong feedback and two speeches.
///
/// The shade is up only while the app talks, animates or judges: a shape that travels raises it and
/// its arrival takes it down, so `start` never leaves it up over a shape that is already waiting.
class GE_02_07_G001 final : public ModuleDragGame {
    RT_OBJECT(GE_02_07_G001, ModuleDragGame)
    using G_ = GE_02_07_G001;

public:
    static constexpr const char* CLASS = "com.lorvane.data.games.GE_02_07_G001";
    static constexpr int SHAPES = 16;
    static constexpr int BOUT = 6;
    /// The shape frames each bin takes, `spot1` first; every frame from 1 to 16 lies in one bin.
    static const std::array<std::vector<int>, 5> BIN_FRAMES;
    /// The bin (1 to 5) of a shape frame, 0 for none.
    [[nodiscard]] static int binOf(int frame);

    static void describe(rt::ClassBuilder<GE_02_07_G001>& b);

    // ---- state
    /// The frames shown in the current bout (go) or the two demonstration shapes (show).
    std::vector<int> doFrameArr;
    /// Shapes placed right in the current bout.
    int index = 0;

    // ---- the game base
    void init() override;
    void start() override;
    void readerGame() override;
    void gameEveryBoutEnd(bool right = true) override;
    void saveGameData() override;
    void readGameData() override;

    // ---- the bout
    void fillTopic();
    void initUI();
    /// Shows the shape at `frame` at its start position and slides it onto the waiting place.
    void resetDragMc(int frame, const rt::Callback& then = {});
    void gameWrong();

    // ---- drop rules
    void onDragReleaseRight(const Item& item) override;
    void onDragReleaseErr(const Item& item) override;
    void onDragReleaseWrongErr(const Item& item) override;

    // ---- speeches of the screen's box
    /// Options: {hideAfter, audio, txt}.
    void showSpeech(const std::string& ids, bool sound = false, const rt::Callback& then = {}, bool replay = false,
                    const rt::Value& options = {});
    void showSpeech2(const std::string& ids, bool sound = false, const rt::Callback& then = {}, bool replay = false,
                     const rt::Value& options = {});
    void hideSpeech();

protected:
    void introStart() override { introStep(0); }
    void showStart() override;

private:
    void introStep(std::size_t step);
    void showStep(std::size_t step);
    void showDrag(std::size_t shape);
    /// `avatar_mc` at `frame` while its animation `m` plays; then back to the idle avatar and `then`.
    void feedback(int frame, const rt::Callback& then);
    void snapHome();
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name) const;
    [[nodiscard]] Item shape() const;
    [[nodiscard]] rt::Ptr<rt::Container> box() const;

    gameComponent::NumBag _bag;
    /// The shape's start position (the game's coordinates), from the art.
    rt::Point _start;
    /// From the start of a bout or a shape's journey until the shape waits: input must stay blocked.
    bool _travelling = false;
};

}  // namespace lorvane::data::games
