#pragma once
#include "runtime/time/Timer.hpp"
#include "src/data/games/GameDrag.hpp"

namespace lorvane::data::games {

/// The sequencing drag game ("com.lorvane.data.games.GameSequencing"): item i belongs to goal i, and
/// the items are asked for one after the other in goal order by their question sounds. The game symbol
/// fills `dragList`, `goalList`, `qustionList`, `lastAudio` and `helpMC` as editor fields.
///
/// Per question: the question sound (input blocked) -> the learner's turn, the question repeated while
/// idle -> a right drop blinks the item on its goal (six 150 ms ticks) while its closing sound plays,
/// then a star; a different item on the current goal goes home with "sfxDoing1" and passes the slot;
/// a drop on no goal sends the item home and the question stays open. Only the current goal is a
/// target. In demonstration mode the hand plays the first question and "nowYouTry" precedes the second.
///
/// At `init` the items trade places among their positions (a shuffle that leaves every item at its
/// own goal's index is drawn again, at most `SHUFFLE_TRIES` times). A count above the number of items
/// is a content error naming the symbol; once the game shows no more questions nothing more is asked.
class GameSequencing : public GameDrag {
    RT_OBJECT(GameSequencing, GameDrag)

public:
    static constexpr int BLINK_MS = 150;
    static constexpr int BLINK_TICKS = 6;
    static constexpr int SHUFFLE_TRIES = 20;

    static void describe(rt::ClassBuilder<GameSequencing>& b);

    rt::Value helpMC;
    rt::Value dragList = rt::Value::list();
    rt::Value goalList = rt::Value::list();
    rt::Value qustionList = rt::Value::list();
    rt::Value lastAudio;
    rt::Ptr<rt::Timer> time = rt::make<rt::Timer>(BLINK_MS, 0);

    void init() override;
    void start() override;
    void readerGame() override;
    void setDrag(const Item& item, int index) override;
    void onDragPress(const Item& item) override;
    void onDragRelease(const Item& item) override;
    void onDragReleaseRight(const Item& item) override;
    void onDragReleaseErr(const Item& item) override;
    void onDragReleaseWrongErr(const Item& item) override;
    void gameEnd() override;
    void gc() override;

    /// The question sound of the current question (undefined once no question is shown).
    [[nodiscard]] rt::Value currentAudio() const;

private:
    void shuffleItems();
    void questionSpoken();
    void demonstrate();
    void blinkTick();
    void rightDone();
    void lockAll();
    /// The game takes no pointer input, the help button is hidden and every item locked.
    void stopTakingInput();
    [[nodiscard]] rt::Ptr<rt::Clip> currentGoal() const;
    static void play(const rt::Value& names, const rt::Callback& done, bool effect = false);

    bool _promptPending = true;
    Item _demoItem;
    rt::Ptr<rt::DisplayObject> _demoTarget;
    int _blinkCount = 0;
    bool _blinkDone = false;
    bool _soundDone = false;
    Item _blinking;
    rt::Callback _onTick;
};

}  // namespace lorvane::data::games
