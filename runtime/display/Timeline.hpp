#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/geom/ColorTransform.hpp"

namespace rt {

class Clip;
class DisplayObject;

/// How a child moves from the key before to a key (set on the later key).
enum class KeyTween { None, Linear, EaseIn, EaseOut, EaseInOut };

/// The tween of a key as packages write it ("", "none", "linear", "easeIn", "easeOut", "easeInOut");
/// unknown names give None.
[[nodiscard]] KeyTween keyTweenFromName(std::string_view name);

/// Where a timeline child stands from one frame on: its placement in the clip's space.
struct TimelineKey {
    /// The frame the key takes effect on, from 1.
    int frame = 1;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    /// Degrees clockwise.
    double rotation = 0;
    double alpha = 1;
    /// The colour transform from this key on; a child none of whose keys has one keeps its own.
    bool hasColor = false;
    ColorTransform color = {};
    /// How the frames between the previous key and this one are filled in: None holds the previous
    /// key's placement until this frame, the others interpolate toward this key.
    KeyTween tween = KeyTween::None;
};

/// One child of a timeline: it exists on the frames of its span and is made (by the timeline's
/// `makeChild`) when the playhead enters the span.
struct TimelineChild {
    /// The instance name ("" for a generated one), reachable by name from the clip.
    std::string name;
    /// The span, both ends included, frames from 1.
    int firstFrame = 1;
    int lastFrame = 1;
    /// Makes a new instance (a shape, a text field, a nested symbol...). Called once per entry into the
    /// span. Code gives it; a package's timeline leaves it empty and makes its children from its data.
    std::function<Ptr<DisplayObject>()> make;
    /// The placements, ordered by frame. None: the child keeps where its factory put it.
    std::pmr::vector<TimelineKey> keys;
};

/// A label on a frame.
struct FrameLabel {
    std::string name;
    int frame = 1;
};

/// A sound the timeline starts when the playhead enters its frame.
struct TimelineSound {
    int frame = 1;
    /// The sound's reference as the package names it (a sound class name or a file).
    std::string sound;
    int loops = 0;
};

/// What the playhead does on entering a frame: one of the clip's own steps (a package's actions are
/// these), or a function code gives.
struct FrameAction {
    enum class Kind { Code, Stop, Play, GotoAndPlay, GotoAndStop, Dispatch };
    int frame = 1;
    Kind kind = Kind::Code;
    /// Goto: the label, or with `toFrame` the frame `targetFrame`; Dispatch: the event type.
    std::string target;
    bool toFrame = false;
    int targetFrame = 0;
    /// Code: the function.
    std::function<void(Clip&)> code;

    /// Does it to `clip`.
    void run(Clip& clip) const;
};

/// A timeline's frame actions, at most one per frame, ordered by frame.
class FrameActions {
public:
    explicit FrameActions(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : _list(memory) {}

    /// The function of `frame`'s action, made a code action (an empty one first when it has none):
    /// `actions[10] = [](rt::Clip& c) { c.stop(); };`
    std::function<void(Clip&)>& operator[](int frame);
    /// Sets `action` on its frame, replacing the frame's action.
    void set(FrameAction action);
    /// The action of `frame`; null when it has none.
    [[nodiscard]] const FrameAction* find(int frame) const;
    [[nodiscard]] bool empty() const { return _list.empty(); }
    [[nodiscard]] std::size_t size() const { return _list.size(); }
    void reserve(std::size_t n) { _list.reserve(n); }

private:
    std::pmr::vector<FrameAction> _list;
};

/// The timeline of a symbol: filled once (from a package or by code), then shared by every clip made
/// from it. Children are listed back to front: the first one is drawn at the back; code-added children
/// of the clip stay above the timeline's. An instance of a symbol is made as: the object (its code
/// class, else a plain Clip) -> `setTimeline` (frame 1 and its children) -> `onCreate` -> the editor
/// fields set by name.
///
///     auto tl = std::make_shared<rt::Timeline>();
///     tl->totalFrames = 10;
///     tl->labels = {{"start", 1}, {"end", 10}};
///     tl->children.push_back({"star", 1, 10, [] { return starSymbol(); },
///                             {{.frame = 1}, {.frame = 10, .x = 200, .tween = rt::KeyTween::Linear}}});
///     tl->actions[10] = [](rt::Clip& c) { c.stop(); };
///     auto clip = rt::Clip::fromTimeline(tl);
struct Timeline {
    Timeline() = default;
    /// Its labels, children, keys, actions and sounds take their memory from `memory` (a package's
    /// timelines take theirs from one block).
    explicit Timeline(std::pmr::memory_resource* memory)
        : labels(memory), children(memory), actions(memory), sounds(memory) {}
    Timeline(const Timeline&) = default;
    Timeline& operator=(const Timeline&) = default;
    virtual ~Timeline() = default;

    int totalFrames = 1;
    /// In label order (the order of the package, which is normally frame order).
    std::pmr::vector<FrameLabel> labels;
    std::pmr::vector<TimelineChild> children;
    /// One action per frame, run each time the playhead enters that frame.
    FrameActions actions;
    std::pmr::vector<TimelineSound> sounds;

    /// A new instance of `children[index]`: what its `make` gives (null without one). A package's
    /// timeline makes its children from the package's data.
    [[nodiscard]] virtual Ptr<DisplayObject> makeChild(std::size_t index) const;
};

}  // namespace rt
