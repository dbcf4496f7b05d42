#pragma once
#include <optional>
#include <string>

#include "runtime/core/Callback.hpp"
#include "runtime/event/EventDispatcher.hpp"

namespace lorvane::utils {

/// Slide switching, `Global::slideControl()`: moves the lesson from slide to slide of
/// `Global::moduleSlide()`. A change credits the screen time of the slide being left (not for
/// `gotoCurSlide`), sets the index, mutes all sound, waits behind the loading screen when the new
/// slide's files are still loading ("loadFinish" on this object, from the load sequence), plays the
/// module's transition (`Global::transitions`) when it has one, then builds the slide
/// (`initWorkFlow`), runs the control panel's per-slide update (`changeSlide`) and one frame later
/// starts its work flow (`exeWorkFlow`). The learner's mute state from before the change is restored
/// when the slide is built.
///
/// The rules:
/// - A move to a slide outside the list (next on the last, back on the first, a name no slide bears)
///   changes nothing.
/// - The start one frame later is a delayed call of the tween engine registered after the build,
///   whose clean-up kills every tween: of several changes within one frame only the last starts a flow.
/// - The intro path builds the first slide at the intro's "start" label (`initSlide`) without a
///   transition and without the panel's update; the intro's end starts it (`exeWorkFlow`).
/// - An error while the slide is built ends the change there: the loading screen stays as it was and
///   nothing starts.
/// - A change is under way (`changing`) from its start until the new slide's flow starts (or its
///   build fails); the control panel's Next and Back ignore presses meanwhile, so a double tap moves
///   one slide.
///
///     auto control = Global::slideControl();
///     control->gotoCurSlide();       // the first slide after loading, and Replay
///     control->gotoNextSlide();      // Next
///     control->gotoSlideByName("go");
class SlideControl : public rt::EventDispatcher {
    RT_OBJECT(SlideControl, rt::EventDispatcher)

public:
    static constexpr const char* GO_SLIDE = "go";
    static constexpr const char* SHOW_SLIDE = "show";
    static constexpr const char* INTRO_SLIDE = "intro";
    static constexpr const char* ACT_SLIDE = "act";

    SlideControl();
    ~SlideControl() override;
    static void describe(rt::ClassBuilder<SlideControl>& b);
    /// Installs the controller as the hub's `slideControl`.
    static void install();

    void gotoCurSlide();
    void gotoNextSlide();
    void gotoBackSlide();
    void gotoActSlide();
    void gotoSlideByName(const std::string& name);
    /// Position of the first slide of that name, -1 when none.
    [[nodiscard]] int getSlideIndex(const std::string& name) const;
    /// The current slide's name; "go" when the index lies outside the slide list.
    [[nodiscard]] std::string getCurrentSlideName() const;

    /// The slide change proper.
    void gotoSlide();
    /// The intro path's build of the first slide.
    void initSlide();
    /// Builds the current slide's work flow.
    void initWorkFlow();
    /// Starts it and starts the new screen's clock.
    void exeWorkFlow();
    /// Stops waiting for the first slide's files.
    void gc();

    /// True while a change waits for its slide's files.
    [[nodiscard]] bool waiting() const { return _waitChange || _waitIntro; }
    /// True from the start of a change until the new slide's flow starts or its build fails.
    [[nodiscard]] bool changing() const { return _changing; }

private:
    void moveTo(int index);
    void saveMute();
    void restoreMute();
    [[nodiscard]] bool waitForFiles();
    void onLoadFinish(const rt::Value& event);
    void buildAndStart();
    [[nodiscard]] bool inRange() const;

    std::optional<bool> _savedMute;
    bool _waitChange = false;
    bool _waitIntro = false;
    bool _changing = false;
    rt::Callback _loadFinish;
    rt::Callback _exeWorkFlow;
};

}  // namespace lorvane::utils
