#pragma once
#include <string>
#include <vector>

#include "runtime/event/Connection.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/time/Timer.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// Card matching ("com.lorvane.data.games.GameCardMatching"), the base of editor-made game symbols.
/// The symbol's child clips "t1".."t9" are the top cards and "b1".."b9" their partners (frame 1 the
/// open look, frame 2 the resting look, an optional text field "txt"); an optional "people" is the
/// character, with frames labelled "right" and "wrong" that each hold a clip of that name.
///
/// The learner opens one card of each row: each attempt of two cards is one question and one bout. A
/// pair speaks its `audio`, flashes (`needFlicker`) and leaves; a wrong pair plays `wrongAudio` and
/// closes `delayWrong` seconds later on the game's own timer. Tapping the open card again closes it; a
/// second card of the same row takes over the selection; neither counts. `splitScreen.s1` pairs make a
/// first screen, after which `animation` plays and the rest appear; in demonstration mode the hand
/// opens the first pair.
///
/// The symbol sets the lists before `init`; `topicOptions` ("t" and the pair digit -> `top_txt`,
/// `bottom_txt`, `top_audio`, `bottom_audio`, `audio`) is read at every tap. A sound id the bank lacks
/// counts as a sound that ended at once (traced). A layout is reshuffled while every column holds a
/// pair, at most `MAX_RESHUFFLES` times (a single pair can never be laid out otherwise).
class GameCardMatching : public GameRoot {
    RT_OBJECT(GameCardMatching, GameRoot)

public:
    using Card = rt::Ptr<rt::Clip>;
    static constexpr int MAX_RESHUFFLES = 50;
    static constexpr double FLASH_MS = 150;
    static constexpr int FLASH_TICKS = 6;

    static void describe(rt::ClassBuilder<GameCardMatching>& b);
    /// Makes the flash and close timers and the hidden hand at `HAND_START_LEFT` of `Global`.
    void onCreate() override;

    // ---- public fields, set by the game symbol
    rt::Ptr<rt::Clip> helpMC;
    bool needFlicker = true;
    std::string wrongAudio = "sfxDoing1";
    double delayWrong = 2;
    rt::Value splitScreen = rt::Value::null;
    rt::Ptr<rt::Clip> animation;
    rt::Value topicOptions = rt::Value::dict();
    rt::Value topFilltxts = rt::Value::list();
    rt::Value bottomFilltxts = rt::Value::list();
    rt::Value topAudios = rt::Value::list();
    rt::Value bottomAudios = rt::Value::list();
    rt::Value audios = rt::Value::list();

    void init() override;
    void start() override;
    void gameEnd() override;
    void gc() override;

    /// A tap on `card`, as the card's own listener runs it (the hand sends its taps here too).
    void tapCard(const Card& card);

    /// Every top card (bottom card): the first screen's in descending name order, then the second's.
    [[nodiscard]] const std::vector<Card>& topCards() const { return _tops; }
    [[nodiscard]] const std::vector<Card>& bottomCards() const { return _bottoms; }
    [[nodiscard]] int pairsFound() const { return _found; }
    [[nodiscard]] int openCards() const { return _open; }

private:
    [[nodiscard]] static char pairOf(const Card& card) { return card->name().size() > 1 ? card->name()[1] : '\0'; }
    [[nodiscard]] static bool isTop(const Card& card) { return !card->name().empty() && card->name()[0] == 't'; }
    [[nodiscard]] std::string option(const Card& card, const char* topKey, const char* bottomKey) const;
    void applyLists(int pairs);
    /// Shuffles the two rows (in place) and lays them on the places sorted by x.
    static void layOut(std::vector<Card>& tops, std::vector<Card>& bottoms, std::vector<rt::Point> topPlaces,
                std::vector<rt::Point> bottomPlaces);
    void showText(const Card& card) const;
    void afterCardSound();
    void character(const char* verdict);
    void characterRest();
    void flash();
    void pairDone();
    void closeWrongPair();
    void changeScreen();
    void showAllButFirstScreen();
    void demonstrate();
    void handOnto(const Card& card, std::function<void()> then);
    void showHelp(bool show) const;

    std::vector<Card> _tops;
    std::vector<Card> _bottoms;
    std::vector<Card> _firstScreen;
    int _s1 = 0;
    int _open = 0;
    Card _last;
    Card _first;
    Card _second;
    bool _right = false;
    int _found = 0;
    bool _handMovedOn = false;
    bool _demoDone = false;
    rt::Ptr<rt::Container> _startBlocker;
    rt::Ptr<rt::Clip> _people;
    rt::Ptr<rt::Timer> _flashTimer;
    int _flashTicks = 0;
    rt::Ptr<rt::Timer> _closeTimer;
    std::vector<rt::ScopedConnection> _listeners;
};

}  // namespace lorvane::data::games
