#pragma once
#include <string>
#include <vector>

#include "runtime/event/Connection.hpp"
#include "runtime/geom/Point.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// Card matching by screens ("com.lorvane.data.games.GameCardMatchingVersion2"), the base of
/// editor-made game symbols. The cards are the child clips of "mcOptions": "t", the screen digit and
/// the pair digit for a top card (t11), "b" and the same key for its partner; frame 1 resting, frame 2
/// selected, an optional text field "txt". Each card's `topicOptions` entry gives its `txt`: the id of
/// both its text (with markup) and its sound. An optional "mcPeople" reacts with its frames "normal",
/// "right" and "wrong".
///
/// The screens are played one after the other, each laid out when the last frame of its intro clip
/// (`flaArr`, entry s-1) is reached, or at once without intro clips. The learner selects one card of
/// each row: partners flash three times and leave (a won question, a star), another pair hears
/// "tryAgain" and closes, counting nothing. A layout is reshuffled while every pair shares a column (at
/// most `MAX_RESHUFFLES` times), then between 1 and n-2 pairs exchange rows. A card whose sound id the
/// bank lacks counts its sound as ended at once (traced).
class GameCardMatchingVersion2 : public GameRoot {
    RT_OBJECT(GameCardMatchingVersion2, GameRoot)

public:
    using Card = rt::Ptr<rt::Clip>;
    static constexpr const char* aNormal = "normal";
    static constexpr const char* aRight = "right";
    static constexpr const char* aWrong = "wrong";
    static constexpr int MAX_RESHUFFLES = 50;
    static constexpr double FLASH_ALPHA = 0.2;
    static constexpr double FLASH_SECONDS = 0.6;
    static constexpr int FLASHES = 3;

    static void describe(rt::ClassBuilder<GameCardMatchingVersion2>& b);

    // ---- public fields, set by the game symbol
    rt::Value topicOptions = rt::Value::null;
    rt::Value flaArr = rt::Value::list();

    void init() override;
    void readerGame() override;
    void gameLogic(const rt::Value&) override {}
    void gc() override;

    /// Stops `clip` when it stands on its last frame.
    static void stopEndAnimation(const rt::Ptr<rt::Clip>& clip);
    /// A tap on `card`, as its own listener runs it.
    void tapCard(const Card& card);

    /// The screen in play, from 0; -1 before the first.
    [[nodiscard]] int screen() const { return _screen; }
    [[nodiscard]] int screens() const { return static_cast<int>(_screens.size()); }
    [[nodiscard]] const std::vector<Card>& screenTops() const { return _current.tops; }

private:
    struct Screen {
        std::vector<Card> tops;
        std::vector<Card> bottoms;
        std::vector<rt::Point> topPlaces;
        std::vector<rt::Point> bottomPlaces;
    };

    [[nodiscard]] static std::string keyOf(const Card& card) { return card->name().substr(1, 2); }
    [[nodiscard]] std::string idOf(const Card& card) const;
    void layOut();
    void compare();
    void character(const char* label);
    void flash(int left);
    void pairFound();

    Card _options;
    rt::Ptr<rt::Clip> _people;
    std::vector<Screen> _screens;
    int _screen = -1;
    int _laidOut = -1;
    Screen _current;
    int _matched = 0;
    Card _top;
    Card _bottom;
    std::vector<rt::ScopedConnection> _listeners;
};

}  // namespace lorvane::data::games
