#pragma once
#include <string>

#include "runtime/core/Callback.hpp"
#include "src/data/symbols/RefereeBase.hpp"

namespace lorvane::data::games {
class GameRoot;
}

namespace lorvane::data::symbols {

/// The referee of timed games ("com.lorvane.data.symbols.RefereeStopwatch"): besides the referee, the
/// art has a clock `timer` (a clip with a field `txt`) and the referee a control `control` (a field
/// `txt`) that reads "Start" or "Reset". Without `timer` the stopwatch does nothing at all.
///
///     Referee::stopwatch()->start(game);   // "Start": read, then tappable; a tap starts the game
///     ...                                  // the clock counts the seconds over the game
///     Referee::stopwatch()->end();         // the clock stops; "Reset": a tap runs the game again
///
/// Each showing: the referee slides in from (585, 0), the bubble is read with colouring (one karaoke,
/// made again when a slide change removed it), then the control takes taps (blue under the pointer).
/// A tap hides the referee (the clock stays), starts the clock and runs the state's action: "Start"
/// takes `bg_mask` away and starts the game; "Reset" also hides the panel's Next and Replay buttons,
/// puts the work flow at the game's `wfIndex` + 1 and sets the game up and starts it again.
class RefereeStopwatch : public RefereeBase {
    RT_OBJECT(RefereeStopwatch, RefereeBase)

public:
    static constexpr const char* START = "Start";
    static constexpr const char* RESET = "Reset";
    /// The bubble's text id of "Start", and the karaoke's first id.
    static constexpr const char* START_TEXT = "refSwStart";
    static constexpr const char* FIRST_TEXT = "stopWatch";
    static constexpr double START_X = 585;
    static constexpr std::uint32_t OVER_COLOR = 0x0000FF;
    static constexpr std::uint32_t OUT_COLOR = 0x000000;

    RefereeStopwatch();
    ~RefereeStopwatch() override;
    static void describe(rt::ClassBuilder<RefereeStopwatch>& b);
    void onCreate() override;

    [[nodiscard]] const rt::Ptr<rt::Clip>& timer() const { return _timer; }
    [[nodiscard]] const rt::Ptr<games::GameRoot>& game() const { return _game; }
    /// The runtime clock (ms) at the last tap, and whole seconds since.
    [[nodiscard]] double startTime() const { return _startTime; }
    [[nodiscard]] int passTime() const { return _passTime; }
    [[nodiscard]] const rt::Ptr<text::TextKaraoke>& karaokeObj() const { return _karaokeObj; }

    /// Shows "Start" over the module for `game`.
    void start(const rt::Ptr<games::GameRoot>& game);
    /// Stops the clock (its time stays) and shows "Reset".
    void end();
    /// The referee slides in with the control in `state` ("Start" or "Reset"), then `say`.
    void show(const rt::Value& state) override;
    /// Reads the bubble for `state`; then `waitClick`.
    void say(const rt::Value& state);
    /// The referee takes pointer input: the control can be tapped.
    void waitClick();
    void startFunc();
    void resetFunc();
    /// The set-ups of the two states: the bubble's text, the karaoke pointed at it, and for "Start"
    /// the clock at "0 0 0".
    void startInit();
    void resetInit();
    /// A hook for symbols: the referee reset for `state` (empty: without a state).
    virtual void resetReferee(const std::string& state) { (void)state; }
    void stopTimer();
    void gc() override;

    /// The clock's text for `seconds`: "0 0 7", "0 4 2", "1 2 3", from 1000 on the plain number.
    [[nodiscard]] static std::string clockText(int seconds);

private:
    [[nodiscard]] rt::Ptr<rt::Clip> control() const;
    [[nodiscard]] static rt::Ptr<rt::TextField> fieldOf(const rt::Ptr<rt::Clip>& clip);
    void setState(const std::string& state);
    /// The bubble's field shows the text of `id`, and the karaoke reads it.
    void pointKaraokeAt(const std::string& id);
    /// The one karaoke on the bubble's field, made when there is none or a slide change removed it.
    void makeKaraoke(const std::string& id);
    void controlOver();
    void controlOut();
    void controlClick();
    void tick();

    rt::Ptr<rt::Clip> _timer;
    rt::Ptr<games::GameRoot> _game;
    rt::Ptr<text::TextKaraoke> _karaokeObj;
    double _startTime = 0;
    int _passTime = 0;
    rt::Callback _onFrame;
    rt::Callback _onOver;
    rt::Callback _onOut;
    rt::Callback _onClick;
};

}  // namespace lorvane::data::symbols
