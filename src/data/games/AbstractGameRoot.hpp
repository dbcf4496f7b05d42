#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/geom/Point.hpp"
#include "src/data/games/IGame.hpp"

namespace lorvane::data::games {

/// The base of every game ("com.lorvane.data.games.AbstractGameRoot"): a timeline clip that counts
/// questions, groups them into bouts, steps from question to question, rewards each finished bout on
/// the control panel's bottom star counter, ends with "Game_Finish" (or hands control back early with
/// "Game_Pause"), owns the game's one demonstrating hand and cleans up.
///
/// The cycle, as the work flow drives it:
/// - `init` (once the work item's fields are set): in a lesson the count becomes the module's
///   `numCounter` times `everyBoutNumber` (whatever the game set before); the bout ends are
///   `everyBoutNumber` x k - 1; `currentIndex` -1. Bad counts throw the set-up errors below.
/// - `isStart` (the work item's turn) -> `start`: `gameState` on, pointer input on, `readerGame` shows
///   question 0. In a game package run by itself `start` waits, frame by frame, for `init`.
/// - a template calls `gameEveryEnd(right)` when a question is done: at a bout end the control panel
///   flies a star (or passes the slot) and then calls `readerGame`; elsewhere `readerGame` at once.
/// - `readerGame` past the last question: `isRander` false, `gameEnd` ("Game_Finish", Next shown
///   unless the slide is the last or `noAutoShowNext`).
/// - `gc` (the slide is left): the reached index saved, the hand and the bout list dropped.
///
/// The control panel is reached through the hub by its member names (`inGame`, `btnNext`, `btnHelp`,
/// `increaseBottomCounter`); without a panel a bout end goes on at once.
///
///     class MyGame : public GameRoot {
///         void init() override { setEveryBoutNumber(1); setCount(3); GameRoot::init(); }
///         void readerGame() override { GameRoot::readerGame(); if (isRander()) showQuestion(currentIndex()); }
///         void gameLogic(const rt::Value& answer) override {
///             if (!gameState()) return;
///             setGameState(false);
///             gameEveryEnd(answer.toBool());
///         }
///     };
///
/// Set-up errors of `init` (rt::Error, texts as the editor's scripts know them): "总次数未设置" (count
/// below 1), "每回合几道题未设置" (no questions per bout), "每回合几道题超出的总数" (more per bout than
/// in all), "everyBoutNumber必须能被count整除，或者直接用回合索引数来设置" (count no multiple of the bout).
class AbstractGameRoot : public rt::Clip, public IGame {
    RT_OBJECT(AbstractGameRoot, rt::Clip)

public:
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

    /// Demonstration mode for the templates; copied from `Config::gameModelling` at each construction.
    static inline bool gameModelling = false;

    AbstractGameRoot();
    static void describe(rt::ClassBuilder<AbstractGameRoot>& b);

    // ---- fields
    [[nodiscard]] bool noAutoShowNext() const { return _noAutoShowNext; }
    void setNoAutoShowNext(bool v) { _noAutoShowNext = v; }
    /// The work item's `params` text, handed over before `init`; null at first and after `gc`.
    [[nodiscard]] const rt::Value& params() const { return _params; }
    void setParams(const rt::Value& v) { _params = v; }
    /// Questions in the whole game (NaN: unset). The setter keeps a stored count below 1.
    [[nodiscard]] double count() const { return _count; }
    void setCount(double v);
    /// The current question, -1 after `init` (NaN before).
    [[nodiscard]] double currentIndex() const { return _currentIndex; }
    void setCurrentIndex(double v) { _currentIndex = v; }
    /// Questions in one bout (NaN: unset).
    [[nodiscard]] double everyBoutNumber() const { return _everyBoutNumber; }
    void setEveryBoutNumber(double v) { _everyBoutNumber = v; }
    /// The question indices at which a bout ends, built by `init`; none before.
    [[nodiscard]] const std::optional<std::vector<double>>& everyBoutIndexItem() const { return _everyBoutIndexItem; }
    [[nodiscard]] bool initFinish() const { return _initFinish; }
    /// True from `init` until the last question has been passed.
    [[nodiscard]] bool isRander() const { return _isRander; }
    void setIsRander(bool v) { _isRander = v; }
    /// True: the help button's normal look; false: its look after a wrong answer. Not kept.
    void setHelpFlag(bool v);
    /// 1-based position of the game's work item in its slide.
    [[nodiscard]] std::uint32_t wfIndex() const { return _wfIndex; }
    void setWfIndex(std::uint32_t v) { _wfIndex = v; }
    /// On from `start`; a template takes one answer while it is on and turns it off.
    [[nodiscard]] bool gameState() const { return _gameState; }
    void setGameState(bool v) { _gameState = v; }
    /// Bouts earn stars; always true.
    [[nodiscard]] bool isReward() const { return _isReward; }
    /// The game demonstrates on an intro or show slide and earns no stars.
    [[nodiscard]] bool showMode() const { return _showMode; }
    void setShowMode(bool v) { _showMode = v; }

    // ---- operations
    /// Sends "change" to every text field inside `container`, depth first.
    static void sendChange(const rt::Container& container);
    /// The game's demonstrating hand, made hidden on the first call as a child of the game; moved to
    /// `point` (the game's coordinates) when one is given.
    rt::Ptr<rt::Clip> getHand(const std::optional<rt::Point>& point = std::nullopt);
    void init() override;
    void start() override;
    /// The work flow's entry: starts as soon as `init` has finished, else tries again every frame.
    virtual void isStart(const rt::Value& event = {});
    void readerGame() override;
    void gameLogic(const rt::Value& value) override { (void)value; }
    virtual void saveGameData() {}
    virtual void readGameData() {}
    /// The current question is done: a bout end rewards the bout, else the next question comes.
    virtual void gameEveryEnd(bool right = true);
    /// A star (or a passed slot) on the control panel, then `readerGame`; in show mode at once.
    virtual void gameEveryBoutEnd(bool right = true);
    void gameEnd() override;
    /// Sends "Game_Pause": the work item completes while the game stays on screen.
    virtual void sendGamePauseEvent();
    /// True unless the load pattern is "game".
    [[nodiscard]] static bool isLoad();
    void gc() override;

protected:
    /// Whether `index` ends a bout.
    [[nodiscard]] bool isExist(double index) const;
    /// After `init`: the game asks only `questions` (fewer than its count, at least 0) because its
    /// material holds no more. The bouts end as before up to there, the last one possibly short, and
    /// at `start` a rewarding game lays the star counter out with one slot per bout left.
    void limitCount(double questions);
    /// The module's `numCounter`, or the count where the game runs without a module.
    [[nodiscard]] double askedNumCounter() const;
    /// The hand when one was made, else null.
    [[nodiscard]] const rt::Ptr<rt::Clip>& hand() const { return _hand; }

private:
    /// The module's star count (`numCounter` of the module root's information record), 0 without one.
    [[nodiscard]] static double moduleNumCounter();
    void stopWaitingForInit();

    bool _noAutoShowNext = false;
    rt::Value _params = rt::Value::null;
    double _count = UNSET;
    double _currentIndex = UNSET;
    double _everyBoutNumber = UNSET;
    std::optional<std::vector<double>> _everyBoutIndexItem;
    bool _initFinish = false;
    bool _isRander = false;
    rt::Ptr<rt::Clip> _hand;
    bool _handMade = false;
    std::uint32_t _wfIndex = 0;
    bool _gameState = false;
    bool _isReward = true;
    bool _showMode = false;
    /// The star slots `start` lays the counter out with, after a cut count.
    std::optional<int> _starSlots;
    rt::Callback _onStartFrame;
    rt::Callback _onSendChange;
    rt::Callback _onBoutRewarded;
};

}  // namespace lorvane::data::games
