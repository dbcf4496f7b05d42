#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/data/games/GameDrag.hpp"

namespace lorvane::data::games {

/// The game of module NO_02_01 ("com.lorvane.data.games.NO_02_01_G001"): three number cards (`a`,
/// `b`, `c`) show two numbers from 1 to 9 and their sum; the learner drags them into the slots `A`,
/// `B`, `C` of the sentence `box` (A + B = C, or A - B = C: the sign `fh1`) and presses the Done button
/// of the question speech. The check compares the numbers the cards show, not their roles, so 7 + 4 = 11
/// is as right as 4 + 7 = 11.
///
/// Screens: "intro" plays the theme tune and deals a question with the arrival animation `goMc`, cards
/// hidden, then pauses; "show" takes the question the screen before left in the module data (or deals
/// one) and lets the hand fill the slots, then pauses; "go" asks `count` questions, one star each.
///
/// Each card keeps the role it was dealt first ("add0", "add1" or "sum1") for the whole screen and
/// shows that role's number of each new deal. A right answer gets one of the praise speeches; the
/// praises come in a shuffled order and, once all have been said, come round again in a new order.
///
/// Hand-over (module data, at clean-up): each card's number under its name and its role under its name
/// followed by "attr"; the operation ("0" addition, "1" subtraction) under the game's name followed by
/// "addtion".
class NO_02_01_G001 final : public GameDrag {
    RT_OBJECT(NO_02_01_G001, GameDrag)

public:
    static constexpr const char* CLASS = "com.lorvane.data.games.NO_02_01_G001";
    static constexpr const char* ADD_SPEECH = "NO_02_01_003";
    static constexpr const char* SUBTRACT_SPEECH = "NO_02_01_004";
    static constexpr const char* WRONG_SPEECH = "NO_02_01_005";
    static inline const std::vector<std::string> PRAISES{"youGotIt", "super", "goodForYou", "veryGood", "wellDone", "NO_02_01_006"};
    /// The praises of one go screen: one for each right answer before they come round again.
    static constexpr std::size_t PRAISE_COUNT = 5;

    static void describe(rt::ClassBuilder<NO_02_01_G001>& b);

    void init() override;
    void readerGame() override;
    void setDrag(const Item& item, int index) override;
    void onDragPress(const Item& item) override;
    void onDragRelease(const Item& item) override;
    void onDragReleaseRight(const Item& item) override;
    void onDragReleaseErr(const Item& item) override;
    void onDragReleaseWrongErr(const Item& item) override;
    void saveGameData() override;

    /// Prepares and shows a question: 0 deals new numbers, 1 keeps the current ones.
    void fillTopic(int mode);
    /// The question speech with its Done button, read with "clickBtnDone" after it.
    void showDoneSpeech(const rt::Ptr<rt::Container>& speech);
    /// The Done check of the question speech.
    void doneClick();
    /// The demonstration on the show screen: the stored question (or a new one), filled in by the hand.
    void show();
    /// One step of the demonstration: the card of `role` carried into slot `slot` (0 to 2).
    void showRightResult(const std::string& role, int slot);

    // ---- what a test or the show screen reads
    /// The number of a role ("add0", "add1", "sum1").
    [[nodiscard]] int number(const std::string& role) const;
    /// 0 addition, 1 subtraction.
    [[nodiscard]] int addtion() const { return _addtion; }
    /// The role a card was dealt ("" before the first deal).
    [[nodiscard]] std::string role(const Item& card) const;
    /// The card lying in slot 0 to 2, or null.
    [[nodiscard]] Item slotCard(int slot) const;
    /// The praises in the order they are said.
    [[nodiscard]] const std::vector<std::string>& praises() const { return _praises; }
    [[nodiscard]] int rightNum() const { return _rightNum; }

protected:
    void introStart() override;
    void showStart() override { show(); }
    /// Where the card was picked up: a card in a slot pressed and released without a move goes home.
    [[nodiscard]] rt::Point releaseStart(const Item& item) const override;

private:
    [[nodiscard]] rt::Ptr<rt::Container> childBox(const std::string& name) const;
    [[nodiscard]] rt::Ptr<rt::Clip> childClip(const rt::Ptr<rt::Container>& in, const std::string& name) const;
    [[nodiscard]] rt::Ptr<rt::DisplayObject> slot(int k) const;
    [[nodiscard]] int slotOf(const rt::Ptr<rt::DisplayObject>& spot) const;
    [[nodiscard]] rt::Ptr<rt::Container> questionSpeech() const;
    /// After the arrival animation: the sentence, the character, the cards, then the screen's step.
    void arrived();
    void right();
    void playRightAudio();
    void wrong();
    void afterWrong();
    /// Every card home, every slot empty.
    void clearSlots(bool hideCards);
    void sendHome(Item card);
    /// Plays `clip` from frame 1 to its end on frame `frame` of `holder`; then resets and hides `holder`.
    void feedback(int frame);
    void setCardNumber(const Item& card);

    int _add0 = 0, _add1 = 0, _addtion = 0;
    /// The stage point of the card's clip at the last press; none before the first.
    std::optional<rt::Point> _pickedUpAt;
    /// The cards in their dealt order (shuffled at each new deal).
    std::vector<Item> _order;
    /// Each card's role, dealt once per screen.
    std::map<const Item::element_type*, std::string> _roles;
    std::array<Item, 3> _slots{};
    std::vector<std::string> _praises;
    int _rightNum = 0;
};

}  // namespace lorvane::data::games
