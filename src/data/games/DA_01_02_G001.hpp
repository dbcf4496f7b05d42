#pragma once
#include <array>
#include <string>
#include <vector>

#include "src/data/games/ModuleDragGame.hpp"

namespace lorvane::data::games {

/// The game of module DA_01_02 ("com.lorvane.data.games.DA_01_02_G001"): a picture graph of farm
/// animals. Three rows of five cells (`spot_<r>_<c>`) each stand for one animal (`spotInfo<r>`); the
/// pictures `a` to `o` fly in with the arrival animation `step1` and the learner fills each row from
/// left to right with its animal's pictures, then presses Done.
///
/// - intro: the scenery and two speeches, then "Game_Finish".
/// - show: the pictures move by themselves: the first one into a wrong row, then every one into its
///   own row; "Game_Finish" after "nowYourTurn".
/// - go: `count` questions of 6 to 14 pictures, each ended by Done with every picture placed.
class DA_01_02_G001 final : public ModuleDragGame {
    RT_OBJECT(DA_01_02_G001, ModuleDragGame)
    using G_ = DA_01_02_G001;

public:
    static constexpr const char* CLASS = "com.lorvane.data.games.DA_01_02_G001";
    static constexpr int ROWS = 3;
    static constexpr int CELLS = 5;
    static constexpr int PICTURES = 15;
    /// The instruction of the go screen, whose clip holds the Done button.
    static constexpr const char* GO_SPEECH = "DA_01_02_008$DA_01_02_015";
    /// The fly-in's start, in the game's coordinates.
    static constexpr double FLY_X = 608, FLY_Y = 237;

    struct Animal {
        const char* name;
        int frame;
        const char* sound;
    };
    static const std::array<Animal, 7> ANIMALS;

    /// One picture of the current question: its animal (none: not in use) and its home position.
    struct Picture {
        std::string name;
        std::string animal;
        int frame = -1;
        rt::Point home;
        bool hasHome = false;
        /// The row it belongs to, -1 when not in use.
        int row = -1;
        bool placed = false;
    };

    static void describe(rt::ClassBuilder<DA_01_02_G001>& b);

    // ---- the question
    /// The animals of the three rows and their picture counts.
    std::array<std::string, ROWS> topicArr;
    std::array<int, ROWS> topicArr1{};
    /// The pictures in their shuffled order.
    std::vector<Picture> pictures;
    int topicNum = 0;
    /// The number of pictures of each go question.
    std::vector<int> screenTopicNum;
    /// The next free cell of each row.
    std::array<int, ROWS> nextCell{};

    // ---- the game base
    void init() override;
    void start() override;
    void readerGame() override;
    void gameEnd() override;
    void saveGameData() override;
    void readGameData() override;
    void gc() override;

    void fillTopic(int question);
    void initUI();
    void showBall(bool visible);
    void outBall();
    void doneClick();
    void goNormal();

    // ---- drop rules
    void onDragReleaseRight(const Item& item) override;
    void onDragReleaseErr(const Item& item) override;
    void onDragReleaseWrongErr(const Item& item) override;
    void returnToOriginPoint(const Item& item) override;

    void showSpeech(const std::string& ids, bool sound = false, const rt::Callback& then = {}, bool replay = false);
    void showSpeech2(const std::string& ids, bool sound = false, const rt::Callback& then = {}, bool replay = false);
    void hideSpeech();

    [[nodiscard]] rt::Ptr<rt::DisplayObject> cell(int row, int column) const;

protected:
    void introStart() override;
    void showStart() override;

private:
    void showStep1();
    void showStep3();
    void gotoNextStep(std::size_t k);
    /// The picture onto the cell: hidden there, the cell painted, the row's next cell on.
    void gameRight(Picture& picture, const rt::Ptr<rt::DisplayObject>& onto, bool nameSound);
    void playFeedback(const char* clipName);
    void instructionAgain();
    [[nodiscard]] Picture* pictureOf(const Item& item);
    [[nodiscard]] Item itemOf(const Picture& picture) const;
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name) const;
    [[nodiscard]] rt::Ptr<rt::Container> box() const;
    [[nodiscard]] static const Animal& animal(const std::string& name);
    void moveOnto(const rt::Ptr<rt::DisplayObject>& mc, const rt::Ptr<rt::DisplayObject>& onto, const rt::Callback& then);

    bool _stored = false;
};

}  // namespace lorvane::data::games
