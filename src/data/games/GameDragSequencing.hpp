#pragma once
#include <vector>

#include "runtime/core/Callback.hpp"
#include "src/data/games/GameDrag.hpp"

namespace lorvane::data::games {

class AnswerMessage;

/// The drag game in which the learner arranges items on spots freely and then presses Done
/// ("com.lorvane.data.games.GameDragSequencing"). The game symbol places the items, the spots, the Done
/// button "done_btn", the tick "tick_mc" and the feedback panel "answer_message", and sets as editor
/// fields `dropBoxArray` and `spotBoxArray` (lists of children) and `topicOptions`: per item name the
/// spots that accept it (`mySpot`, a child or a list of children). An item without an entry belongs
/// nowhere: it is never wrong, wherever it lies.
///
///     <field name="topicOptions" type="object">
///       <item name="card1" type="object"><item name="mySpot" type="list"><item type="child">spot1</item></item></item>
///     </field>
///
/// A drop gives no verdict: an item dropped on a free spot stays there (on the spot it covers most),
/// anything else (a taken spot, its own spot, no spot, a release without moving) sends it home and
/// frees the spot it lay on. Done judges the arrangement: spots left free while items are still off
/// them ask for more ("moreTodo", no try used); a wrong arrangement is answered twice with "tryAgain"
/// and the third time with "correctAnswer", after which the items glide one by one into the right
/// arrangement and the question ends without its star; a right one shows the tick and fills the star.
///
/// The game judges one arrangement: a question count above 1 is a content error naming the symbol, as
/// is a symbol without its Done button or feedback panel.
class GameDragSequencing : public GameDrag {
    RT_OBJECT(GameDragSequencing, GameDrag)

public:
    static void describe(rt::ClassBuilder<GameDragSequencing>& b);

    /// How many more wrong checks are answered with the try-again message.
    int chanceNo = 2;

    void init() override;
    void start() override;
    void readerGame() override;
    /// The Done check.
    void checkResult();
    void setDrag(const Item& item, int index) override;
    void initDropBox(const rt::Value& items, bool pointerOver = false, bool rollOver = false) override;
    void onDragPress(const Item& item) override;
    void onDragRelease(const Item& item) override;
    /// The drop's callback: onto the best spot when it is free (`delayJudgment`), else home.
    rt::Value Judgment0(const rt::Value& hitResult, const Item& item);
    /// Whether the drop's best spot is free; if so the item leaves the spot it lay on for it.
    bool Judgment1(const rt::Value& hitResult, const Item& item);
    void delayJudgment(const Item& item);
    /// Home, freeing the spot the item lay on; no verdict follows.
    void returnToOriginPoint(const Item& item) override;
    void onResultMiss();
    void onResultRight();
    void onResultErr();
    /// Moves the items into the right arrangement, one glide after the other.
    void showCorrectAnswer();
    /// The right arrangement has been shown: the question ends, its star passed.
    virtual void showCorrectAnswerComplete();
    void gc() override;

    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& doneButton() const { return _done; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& tick() const { return _tick; }
    [[nodiscard]] const rt::Ptr<AnswerMessage>& answerMessage() const { return _answerMessage; }

private:
    void showDone(bool shown);
    /// Done shown again and input back after a message.
    void checkAgain();
    void moveSpot(std::size_t k);
    /// The item's clip, raised, glides to `stagePoint`; then `glideEnded`.
    void glide(const Item& item, const rt::Point& stagePoint);
    void glideEnded();
    void forgetItems();
    [[nodiscard]] rt::Value callback(void (GameDragSequencing::*op)(const Item&), const Item& item);

    rt::Ptr<rt::DisplayObject> _done;
    rt::Ptr<rt::DisplayObject> _tick;
    rt::Ptr<AnswerMessage> _answerMessage;
    rt::Callback _onDone;
    /// The right arrangement's plan: the newcomer of each spot (null: none), and the spot in hand.
    std::vector<Item> _newcomers;
    std::size_t _spotInHand = 0;
    Item _gliding;
    rt::Callback _onGlided;
    rt::Callback _onEnded;
};

}  // namespace lorvane::data::games
