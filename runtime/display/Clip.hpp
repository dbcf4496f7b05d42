#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/PoolAllocator.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/Timeline.hpp"

namespace rt {

class Stage;

/// A container with a timeline: frames counted from 1, frame labels, a playhead that moves one frame per
/// stage frame while the clip plays, children that exist on the frames of their span, one action per
/// frame, and sounds started by frames.
///
/// The rules of the timeline:
/// - A clip made from a timeline stands on frame 1 with frame 1's children built; with more than one
///   frame it plays from the start.
/// - A playing clip on the stage moves one frame on each stage frame; after the last frame comes frame 1
///   again. A clip of one frame never moves. Clips off the stage stand still.
/// - Entering a frame (by the playhead or by a goto) builds the children whose span begins there, drops
///   those whose span has ended, places the children by their keys and starts the frame's sounds.
/// - The action of a frame the playhead entered runs after the enter-frame notices of that stage frame;
///   a newly made clip's frame 1 counts as entered. `gotoAndStop` / `gotoAndPlay` build the target
///   frame at once and run its action at once, before they return.
/// - Going to the current frame is no entry: nothing is rebuilt and its action does not run again (the
///   goto still stops or plays). A label the clip does not have changes nothing at all. A frame number
///   past the end means the last frame.
/// - One action per frame: attaching one replaces the frame's action; actions stay until replaced.
/// - Once code has set a timeline child's transform (x, y, scale, rotation, width, height, matrix), the
///   timeline no longer moves it. Code may take a timeline child out and keep it: the timeline then
///   leaves it alone and builds a new one only when its span is entered again.
/// - In button mode, `setButtonState` shows the frame labelled "_up", "_over" or "_down" (when the clip
///   has it); the input layer calls it as the pointer moves.
///
///     auto clip = rt::Clip::fromTimeline(timeline);   // on frame 1, playing when it has more frames
///     clip->addFrameScript(clip->totalFrames(), rt::Callback::from([c = clip.get()] { c->stop(); }));
///     clip->gotoAndPlay("intro");
///     stage->addChild(clip);
class Clip : public Container {
    RT_OBJECT(Clip, Container)

public:
    enum class ButtonState { Up, Over, Down };

    Clip();
    ~Clip() override;
    static void describe(ClassBuilder<Clip>& b);

    /// A plain clip made from `timeline` (set up and created, as rt::make would).
    [[nodiscard]] static Ptr<Clip> fromTimeline(std::shared_ptr<const Timeline> timeline);
    /// Gives this clip its timeline and enters frame 1 (building its children); a clip made from a
    /// symbol gets it before its `onCreate`. Once per clip.
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    [[nodiscard]] const std::shared_ptr<const Timeline>& timeline() const { return _timeline; }

    // ---- frames and labels
    [[nodiscard]] int totalFrames() const;
    [[nodiscard]] int currentFrame() const { return _frame; }
    /// The label of the current frame or of the nearest labelled frame before it; "" when none.
    [[nodiscard]] std::string currentLabel() const;
    /// The label on the current frame itself; "" when it has none.
    [[nodiscard]] std::string currentFrameLabel() const;
    /// Every label with its frame, in label order.
    [[nodiscard]] const std::pmr::vector<FrameLabel>& currentLabels() const;
    /// The frame of the first label of that name, or 0.
    [[nodiscard]] int frameOfLabel(std::string_view label) const;

    // ---- playhead
    [[nodiscard]] bool isPlaying() const { return _playing; }
    void play() { setPlaying(true); }
    void stop() { setPlaying(false); }
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(const char* label) { gotoAndPlay(std::string_view(label)); }
    void gotoAndStop(const char* label) { gotoAndStop(std::string_view(label)); }
    /// A number goes to that frame, anything else to the label of its text.
    void gotoAndPlay(const Value& frameOrLabel);
    void gotoAndStop(const Value& frameOrLabel);
    /// One frame forward (or back) and stop; at the last (first) frame it only stops.
    void nextFrame();
    void prevFrame();

    /// Attaches `action` to `frame` (from 1), replacing the frame's action; an empty callback removes it.
    void addFrameScript(int frame, const Callback& action);
    /// The same with a function of the clip (the form the package loader gives).
    void setFrameAction(int frame, std::function<void(Clip&)> action);
    [[nodiscard]] bool hasFrameAction(int frame) const;

    // ---- sound
    /// This clip's own volume for the sounds its timeline plays (1 at first).
    [[nodiscard]] double soundVolume() const { return _soundVolume; }
    void setSoundVolume(double v) { _soundVolume = v; }
    /// The volume a timeline sound of this clip plays at: its own times that of every enclosing clip.
    [[nodiscard]] double timelineSoundVolume() const;
    /// Plays a timeline sound; the sound system sets it. Without one, timeline sounds are silent.
    using SoundHook = std::function<void(Clip& clip, const TimelineSound& sound)>;
    static void setTimelineSoundHook(SoundHook hook);

    // ---- button
    /// Shows the "_up", "_over" or "_down" frame in button mode (stopped there), when the clip has it.
    void setButtonState(ButtonState state);
    [[nodiscard]] ButtonState buttonState() const { return _buttonState; }

    [[nodiscard]] Clip* asClip() override { return this; }
    [[nodiscard]] const Clip* asClip() const override { return this; }

    // ---- the stage's frame
    /// Moves the playheads of the playing clips under `root` one frame (parents before children). Clips
    /// made during this step stand on their frame 1 until the next stage frame.
    static void advancePlayheads(Container& root);
    /// Runs the actions of the frames that playheads entered since the last call, in entry order.
    static void runEnteredFrameActions();
    /// Forgets the entered frames not yet acted on (a fresh test stage).
    static void resetFrameState();
    /// True when the next frame would move a playhead under `root` or run the action of an entered frame.
    [[nodiscard]] static bool framesWaiting(const Container& root);

private:
    struct Placed {
        Ptr<DisplayObject> object;
        TimelineKey applied;
        bool placed = false;
    };

    /// Sets the playing flag and keeps the list of playing clips (those of more than one frame) up to date.
    void setPlaying(bool playing);
    void goTo(int frame, bool play);
    void goToLabel(std::string_view label, bool play);
    /// Makes `frame` the current one: children, placements, sounds. The action is the caller's business.
    void enter(int frame);
    void advance();
    static void advanceTree(Container& c);
    void runAction();
    void insertAtDepth(std::size_t entry, const Ptr<DisplayObject>& child);

    std::shared_ptr<const Timeline> _timeline;
    int _frame = 1;
    bool _playing = false;
    /// The place in the list of playing clips; NOT_LISTED while not in it.
    static constexpr std::size_t NOT_LISTED = ~std::size_t(0);
    std::size_t _playingIndex = NOT_LISTED;
    /// The current frame was entered by the playhead and its action waits for the action step.
    bool _actionPending = false;
    /// Made since the last action step: stands on frame 1 until then.
    bool _fresh = false;
    double _soundVolume = 1;
    ButtonState _buttonState = ButtonState::Up;
    /// Actions code attached (an empty one removed the timeline's); the timeline's own are not copied.
    std::map<int, std::function<void(Clip&)>> _actions;
    std::vector<Placed, PoolAllocator<Placed>> _placed;
};

}  // namespace rt
