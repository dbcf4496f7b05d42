#pragma once
#include <array>
#include <string>
#include <vector>

#include "runtime/geom/Point.hpp"
#include "src/data/games/GameDrag.hpp"

namespace lorvane::data::games {

/// The game of module AL_03_01 ("com.lorvane.data.games.AL_03_01_G001"): two boxes each show one of
/// 36 pictures (frames 1 to 36 in six groups of six), six loose pictures each show the picture of one
/// of the boxes, and the learner drags every picture into its box. The intro screen sets the board up,
/// the show screen demonstrates one question with the hand, the go screen plays `count` questions (3,
/// or the module's `numCounter`), a star each.
///
/// Children of the game clip: `spot1`, `spot2` (the boxes), `drop1` to `drop6` (the pictures), the
/// speech clips `AL_03_01_002`, `_003`, `_004` (show) and `_007` (go), the praise clips
/// `congratulations`, `fantastic`, `super1`, `veryGood`, `wellDone`, the feedback clip `rightorwrong`
/// (frame 1: animation `right`, frame 2: `wrong`), the animation `bottle` and the avatar `a`.
///
/// Hand-over: "leng" ("2") and "ansAry0", "ansAry1" (the box frames) in the module data store; the
/// intro and show screens read them, so the show screen demonstrates the boxes last seen.
class AL_03_01_G001 final : public GameDrag {
    RT_OBJECT(AL_03_01_G001, GameDrag)

public:
    static constexpr int PICTURES = 6;
    static constexpr int GROUPS = 6;
    /// The stage frames of each pause before a speech.
    static constexpr double WAIT_FRAMES = 12;
    /// The praise clips and the sounds they are read with.
    static constexpr std::array<const char*, 5> PRAISE_CLIPS{"congratulations", "fantastic", "super1", "veryGood", "wellDone"};
    static constexpr std::array<const char*, 5> PRAISE_SOUNDS{"congratulations", "fantastic", "super", "veryGood", "wellDone"};
    static constexpr std::array<const char*, 4> SPEECHES{"AL_03_01_002", "AL_03_01_003", "AL_03_01_004", "AL_03_01_007"};

    static void describe(rt::ClassBuilder<AL_03_01_G001>& b);
    void onCreate() override;

    // ---- state
    /// The frames of box 1 and box 2 (none before the first draw).
    [[nodiscard]] const std::vector<int>& ansAry() const { return _ansAry; }
    /// The frames of `drop1` to `drop6` in the current question.
    [[nodiscard]] const std::vector<int>& frameAry() const { return _frameAry; }
    [[nodiscard]] const std::vector<rt::Point>& posAry() const { return _posAry; }
    [[nodiscard]] int rightCount() const { return _rightCount; }
    [[nodiscard]] int countNum() const { return _countNum; }
    [[nodiscard]] const std::vector<int>& countAry() const { return _countAry; }

    // ---- operations
    void init() override;
    /// The board reset of a screen or a question.
    void initShow();
    /// Takes `count` numbers out of `pool` at random: the pool shuffled, its first numbers taken.
    static std::vector<int> randomAry(int count, std::vector<int>& pool);
    /// Two boxes from two different groups, with member numbers taken from the same pool: box k shows
    /// frame 6 x group + member + 1.
    static std::vector<int> drawBoxes(std::vector<int>& pool);
    /// The frames of the `to` - `from` pictures: box 1's frame k times (k drawn from 2 to n - 1, so 2 to 5
    /// for six), box 2's frame the rest, shuffled.
    static std::vector<int> randomAns(int from, int to, const std::vector<int>& boxes);
    /// One step of the demonstration: the hand carries picture `index` (from 0) into its box.
    void dragItem(int index);
    void readerGame() override;
    void setDrag(const Item& item, int index) override;
    void onDragPress(const Item& item) override;
    void onDragRelease(const Item& item) override;
    void onDragReleaseRight(const Item& item) override;
    void onDragReleaseWrongErr(const Item& item) override;
    /// The skeleton's one-answer guard; the drop rules do not use it.
    void gameLogic(const rt::Value& answer) override;
    void saveGameData() override;
    void readGameData() override;
    void gc() override;

protected:
    void introStart() override;
    void showStart() override;

private:
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name) const;
    [[nodiscard]] rt::Ptr<rt::Clip> drop(int index) const;
    [[nodiscard]] rt::Ptr<rt::Clip> box(int index) const;
    void showBoxes();
    void showPictures();
    void slideHome(const rt::Ptr<rt::Clip>& picture);
    void rightPicture(const Item& item);
    void wrongPicture(const Item& item);
    void questionDone(int praise);
    rt::Callback later(void (AL_03_01_G001::*step)());

    void demonstrationShown();
    void demonstrationPictures();
    void demonstrationCarry();
    void demonstrationEnd();
    void questionPictures();

    std::vector<int> _ansAry;
    std::vector<int> _frameAry;
    std::vector<rt::Point> _posAry;
    int _rightCount = 0;
    int _countNum = 0;
    std::vector<int> _countAry;
};

}  // namespace lorvane::data::games
