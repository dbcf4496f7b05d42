#pragma once
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/geom/Point.hpp"

namespace lorvane::display {

/// The self-reflection screen's feelings slider: a knob on a track of five positions, from the saddest
/// face (0) to the happiest (4), laid out in stage coordinates (the panel sits at the stage's origin,
/// unscaled, so its x values are stage x values). Made, it records the feeling "neutral". Put on the
/// stage for the first time, it starts: it blocks the module with the shared shade and lets a hand
/// sweep the knob silently from the middle to both ends and back (5.5 s), then lifts the shade, answers
/// to the learner's drags and taps with the sound "sfxDoing2" on every change of face, records the
/// feeling of the position on each release or tap (never on a move) and lets the control panel's Exit
/// leave the module without asking. With a module loaded, one second after the start the end of the
/// current subtitle is made to move the work flow on by one item. Main thread only.
///
///     auto slider = std::static_pointer_cast<SliderPanel>(screen->getChildByName("slider"));
///     slider->Index();        // 0 made, 2 once started, then where the learner put it
///
/// Children the art provides, found by name at the start; a missing one is an empty stand-in, so the
/// panel runs without it: "mcHand" (the demonstrating hand), "faceImg" (five frames, one face per
/// position), "panel" (the track, made 200 wide), "slider" (the knob: frame 1 at rest, 2 highlighted or
/// held) and "dot" (the template of the position markers, hidden; its five copies "dot0" ... "dot4"
/// lie under the hand, 50 apart from the track's left end).
///
/// The face always comes back to the knob's position within a frame, whatever sent it elsewhere (the
/// work item playing every clip of the screen from frame 1).
///
/// The start runs once per panel: putting the screen on the stage again changes nothing. Taken off the
/// stage, the panel cleans itself up (`gc`); a demonstration still running then ends without giving
/// the direct exit, and its shade goes.
class SliderPanel : public rt::Clip {
    RT_OBJECT(SliderPanel, rt::Clip)

public:
    static constexpr const char* CLASS = "com.lorvane.display.SliderPanel";
    static constexpr int POSITIONS = 5;
    /// Points: the track's width and the distance between two positions.
    static constexpr double TRACK_WIDTH = 200;
    static constexpr double STEP = 50;
    /// A marker's place below the knob's y and its size, in points.
    static constexpr double MARKER_DROP = 8;
    static constexpr double MARKER_WIDTH = 2;
    static constexpr double MARKER_HEIGHT = 3;
    /// Where the hand waits, just off the stage's right edge.
    static inline const rt::Point HAND_REST{840, 360};
    static constexpr const char* SOUND_CHANGE = "sfxDoing2";
    /// Seconds from the start to the hook on the subtitle's end.
    static constexpr double HOOK_DELAY = 1;
    /// The trace of the clean-up.
    static constexpr const char* GC_TRACE = "SelfReflection GC";

    ~SliderPanel() override;
    static void describe(rt::ClassBuilder<SliderPanel>& b);
    /// Records "neutral" and waits for the stage.
    void onCreate() override;

    // ---- state
    /// The knob's position, 0 to 4.
    [[nodiscard]] int Index() const { return _index; }
    /// Moves face and knob to `position` (held to 0..4), with the change sound unless demonstrating;
    /// the same position again does nothing. Records no feeling.
    void setIndex(int position);
    [[nodiscard]] bool demonstrating() const { return _demonstrating; }
    /// True while the learner holds the knob.
    [[nodiscard]] bool pressed() const { return _pressed; }
    /// True once the start has run.
    [[nodiscard]] bool started() const { return _started; }

    /// The feeling of a position ("verySad" ... "veryHappy"); positions outside 0..4 are held at the
    /// ends.
    [[nodiscard]] static const char* feelingOf(int position);
    /// The position for a distance `d` from the track's left end: d held to 0..200, then the whole
    /// number nearest to d / 50, halves going up.
    [[nodiscard]] static int positionAt(double d);

    /// Stops all sounds, the hand and the pending hook, and drops every listener the panel holds.
    /// Traces "SelfReflection GC".
    void gc();

private:
    void start();
    [[nodiscard]] rt::Ptr<rt::DisplayObject> part(const char* name);
    void makeMarkers();
    /// Demonstration step 1 to 4 (a hand move each), then the end.
    void demonstrate(int step);
    void endDemonstration();
    void following(bool on);
    void armHook();
    void listenToLearner();
    void pressKnob();
    void dragTo(double stageX);
    void releaseKnob();
    void tapTrack(const rt::MouseEvent& e);
    void recordFeeling() const;
    /// The x of the marker of `position`.
    [[nodiscard]] double markerX(int position) const { return _offset + position * STEP; }

    int _index = 0;
    bool _started = false;
    bool _pressed = false;
    bool _demonstrating = false;
    bool _cleaned = false;
    /// The track's x at the start: the x of position 0.
    double _offset = 0;

    rt::Ptr<rt::DisplayObject> _hand, _face, _track, _knob, _dot;
    std::vector<rt::Ptr<rt::DisplayObject>> _markers;

    rt::Callback _hook;
    std::vector<rt::ScopedConnection> _stageListeners;
    std::vector<rt::ScopedConnection> _learnerListeners;
    rt::ScopedConnection _follow;
    rt::ScopedConnection _faceGuard;
    rt::ScopedConnection _onStage;
    rt::ScopedConnection _offStage;
};

}  // namespace lorvane::display
