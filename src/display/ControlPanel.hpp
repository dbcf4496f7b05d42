#pragma once
#include <string>
#include <vector>

#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {

class AudioPanel;
class ButtonControlAudioReplay;
class ButtonControlBack;
class ButtonControlExit;
class ButtonControlGo;
class ButtonControlHelp;
class ButtonControlNext;
class ButtonControlRepeat;
class ButtonControlReplay;
class ButtonControlShow;
class ButtonControlStartAgain;
class ButtonControlTryAgain;
class ButtonControlVolumn;
class ButtonControlWrite;
class Counter;
class ExitShow;
class MainTitle;
class TeacherPanel2;

/// The lesson's permanent overlay, one per module run (`Global::controlPanel()`, made on first read from
/// the control-panel package's symbol "com.lorvane.display.ControlPanel", forgotten when the hub
/// resets): the module title, the student panel (navigation and action buttons, screen counter,
/// progress bar), the star counter, the Volume button and volume panel, Help, the exit overlay, the
/// teacher panel, an arrow pointer and a stand-alone game package's debug panel. A child missing from
/// the art is replaced by a bare object of its class that is never shown.
///
/// It owns the per-slide set-up of all of these. Slide switching runs, for every slide:
///
///     panel->changeSlideAfter();   // before the build: delays, audio, subtitle, karaoke, tweens, shade...
///     workFlow->addSSF(slide);
///     panel->changeSlide();        // after the build: buttons, star counter, screen counter, progress
///
/// and the shell starts a module with `initiateSlide(Func::getSlideCounter())`. Games report bouts with
/// `increaseBottomCounter(next, won)` and set `inGame`, Help's hooks and `arrHelpObj`. Every navigation
/// entry point does nothing while there is no module root. Main thread only.
class ControlPanel : public rt::Clip {
    RT_OBJECT(ControlPanel, rt::Clip)

public:
    static constexpr const char* CLASS = "com.lorvane.display.ControlPanel";
    /// Star slots per counter row.
    static constexpr int COUNTER_LINE_TOTAL = 6;
    static constexpr double COUNTER_GAP = 10;
    /// Where the arrow pointer shows, and its delay, while the lesson may be left directly.
    static constexpr double ARROWS_X = 730;
    static constexpr double ARROWS_Y = 508;
    static constexpr double ARROWS_DELAY = 0.5;

    /// Registers the panel's classes and those of its parts ("com.lorvane.display." + class name).
    static void registerClasses(rt::ClassRegistry& registry);
    /// Installs the hub's control-panel slot: the package's panel (from the main class domain), else a
    /// bare one; cleaned up by `gc`.
    static void install();
    static void describe(rt::ClassBuilder<ControlPanel>& b);
    void onCreate() override;

    // ---- module start and slides
    /// Module start. Without arguments only the star counter is rebuilt and shown; with exactly one
    /// integer (the module script's slide counter) the panel is reset for a new run first.
    void initiateSlide(const rt::Args& args = {});
    /// Rebuilds the star counter from the module's counter icon with `total` slots.
    void initiateBottomCounter(int total, bool visible = true);
    /// The clean-up before every slide (also at module end).
    void changeSlideAfter();
    /// Button states, star counter, screen counter and progress bar of the current slide.
    void changeSlide();
    /// Module end: `changeSlideAfter`, slide 0, the work flow cleared, `changeSlide`, hidden.
    void gc();
    /// Nothing without module banks; else cancels the pending delays (`clearDelay`) and force-stops all
    /// audio (`stopAudio`). `unused` has no effect.
    void clearForSlideChange(bool unused = true, bool stopAudio = true, bool clearDelay = true);

    // ---- star counter (forwarded to `counterMc`)
    /// `won`: the next slot gets a star; else the slot is passed over.
    void increaseBottomCounter(const rt::Value& callback = {}, bool won = true);
    void skipCurrentReward(const rt::Value& callback = {});
    void batIncreaseBottomCounter(const rt::Value& slots, const rt::Value& callback = {});

    // ---- navigation (each traces and calls the slide switching)
    void goNextSlide();
    void goBackSlide();
    void replaySlide();
    void goActSlide();
    void goSlideByName(const std::string& name);
    /// The module again from slide 1: full reset, the slide entered again, star counts, reward and
    /// self-reflection reset in the tracking record.
    void restartSlide();
    /// Replays the slide from its first game item, every item from there on rebuilt from a copy of its
    /// parameters; false (only delays and audio stopped) when the slide has no game item.
    bool slideGameReplay();

    // ---- state
    /// The student and teacher panels take no pointer input while frozen.
    void freeze(bool frozen = true);
    /// Shows the teacher panel.
    void initiateTeacherPanel();
    /// While true Exit leaves without asking, and the arrow pointer shows 0.5 s after it became true.
    [[nodiscard]] bool directlyExit() const { return _directlyExit; }
    void setDirectlyExit(bool on);
    /// True while a game runs; games set it, every slide change clears it.
    [[nodiscard]] bool inGame() const { return _inGame; }
    void setInGame(bool on) { _inGame = on; }
    /// A game's help description ({obj, point, liveTime}) or null; the panel never reads it.
    [[nodiscard]] const rt::Value& arrHelpObj() const { return _arrHelpObj; }
    void setArrHelpObj(const rt::Value& help) { _arrHelpObj = help; }
    /// One entry per slide; an entry holds its slide's object once Next has shown on it.
    [[nodiscard]] const std::vector<rt::Ptr<rt::Object>>& sawScreenList() const { return _sawScreenList; }
    void setSawScreenList(const rt::Value& list);
    /// Marks the current slide as seen (Next became visible on it).
    void markCurrentSlideSeen();
    int defaultCounterBottomLineTotal = COUNTER_LINE_TOTAL;
    /// Rests the flying star: it and its inner clips stopped on frame 1, hidden.
    void restCounterStar() const;
    /// True on the last slide of the module.
    [[nodiscard]] static bool onLastSlide();

    // ---- parts
    [[nodiscard]] const rt::Ptr<MainTitle>& mainTitle() const { return _mainTitle; }
    [[nodiscard]] const rt::Ptr<Counter>& counterMc() const { return _counterMc; }
    [[nodiscard]] const rt::Ptr<AudioPanel>& audioPanel() const { return _audioPanel; }
    [[nodiscard]] const rt::Ptr<ButtonControlVolumn>& btnVolumn() const { return _btnVolumn; }
    [[nodiscard]] const rt::Ptr<rt::Container>& studentPanel() const { return _studentPanel; }
    [[nodiscard]] const rt::Ptr<rt::Container>& gameDebugPanel() const { return _gameDebugPanel; }
    [[nodiscard]] const rt::Ptr<TeacherPanel2>& teacherPanel() const { return _teacherPanel; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& counter_fla() const { return _counterFla; }
    [[nodiscard]] const rt::Ptr<ExitShow>& btnExitShow() const { return _btnExitShow; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& mcArrows() const { return _mcArrows; }
    [[nodiscard]] const rt::Ptr<ButtonControlHelp>& btnHelp() const { return _btnHelp; }
    [[nodiscard]] const rt::Ptr<rt::Container>& backMask() const { return _backMask; }
    [[nodiscard]] const rt::Ptr<ButtonControlRepeat>& btnRepeat() const { return _btnRepeat; }
    [[nodiscard]] const rt::Ptr<rt::Container>& progressBar() const { return _progressBar; }
    /// The screen counter's text field (the art's "screenNo" holds it as "txt").
    [[nodiscard]] const rt::Ptr<rt::TextField>& screenNo() const { return _screenNo; }
    [[nodiscard]] const rt::Ptr<ButtonControlAudioReplay>& btnAudioReplay() const { return _btnAudioReplay; }
    [[nodiscard]] const rt::Ptr<ButtonControlReplay>& btnReplay() const { return _btnReplay; }
    [[nodiscard]] const rt::Ptr<ButtonControlStartAgain>& btnStartAgain() const { return _btnStartAgain; }
    [[nodiscard]] const rt::Ptr<ButtonControlTryAgain>& btnTryAgain() const { return _btnTryAgain; }
    [[nodiscard]] const rt::Ptr<ButtonControlNext>& btnNext() const { return _btnNext; }
    [[nodiscard]] const rt::Ptr<ButtonControlGo>& btnGo() const { return _btnGo; }
    [[nodiscard]] const rt::Ptr<ButtonControlShow>& btnShow() const { return _btnShow; }
    [[nodiscard]] const rt::Ptr<ButtonControlWrite>& btnWrite() const { return _btnWrite; }
    [[nodiscard]] const rt::Ptr<ButtonControlBack>& btnBack() const { return _btnBack; }
    [[nodiscard]] const rt::Ptr<ButtonControlExit>& btnExit() const { return _btnExit; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& btnNextDisable() const { return _btnNextDisable; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& btnBackDisable() const { return _btnBackDisable; }
    /// The counter icon: the module's own, or the common one the script or the config names (an empty
    /// clip when neither gives one). The summary's row of stars is made of it too.
    [[nodiscard]] static rt::Ptr<rt::Clip> counterIcon();

private:
    /// The module's number of test stars (its module information's `numCounter`).
    [[nodiscard]] static int numCounter();
    void showArrows();
    void resetForRun(int slideCount);
    void setScreenCounter(int index, int slideCount);

    rt::Ptr<MainTitle> _mainTitle;
    rt::Ptr<Counter> _counterMc;
    rt::Ptr<AudioPanel> _audioPanel;
    rt::Ptr<ButtonControlVolumn> _btnVolumn;
    rt::Ptr<rt::Container> _studentPanel;
    rt::Ptr<rt::Container> _gameDebugPanel;
    rt::Ptr<TeacherPanel2> _teacherPanel;
    rt::Ptr<rt::Clip> _counterFla;
    rt::Ptr<ExitShow> _btnExitShow;
    rt::Ptr<rt::Clip> _mcArrows;
    rt::Ptr<ButtonControlHelp> _btnHelp;
    rt::Ptr<rt::Container> _backMask;
    rt::Ptr<ButtonControlRepeat> _btnRepeat;
    rt::Ptr<rt::Container> _progressBar;
    rt::Ptr<rt::TextField> _screenNo;
    rt::Ptr<ButtonControlAudioReplay> _btnAudioReplay;
    rt::Ptr<ButtonControlReplay> _btnReplay;
    rt::Ptr<ButtonControlStartAgain> _btnStartAgain;
    rt::Ptr<ButtonControlTryAgain> _btnTryAgain;
    rt::Ptr<ButtonControlNext> _btnNext;
    rt::Ptr<ButtonControlGo> _btnGo;
    rt::Ptr<ButtonControlShow> _btnShow;
    rt::Ptr<ButtonControlWrite> _btnWrite;
    rt::Ptr<ButtonControlBack> _btnBack;
    rt::Ptr<ButtonControlExit> _btnExit;
    rt::Ptr<rt::DisplayObject> _btnNextDisable;
    rt::Ptr<rt::DisplayObject> _btnBackDisable;

    std::vector<rt::Ptr<rt::Object>> _sawScreenList;
    bool _directlyExit = false;
    bool _inGame = false;
    rt::Value _arrHelpObj = rt::Value::null;
    rt::Callback _onArrowsDue;
};

}  // namespace lorvane::display
