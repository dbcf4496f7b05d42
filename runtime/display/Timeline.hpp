#pragma once
#include <functional>
#include <map>
#include <memory>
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

/// One child of a timeline: it exists on the frames of its span and is made by its factory when the
/// playhead enters the span.
struct TimelineChild {
    /// The instance name ("" for a generated one), reachable by name from the clip.
    std::string name;
    /// The span, both ends included, frames from 1.
    int firstFrame = 1;
    int lastFrame = 1;
    /// Makes a new instance (a shape, a text field, a nested symbol...). Called once per entry into the
    /// span.
    std::function<Ptr<DisplayObject>()> make;
    /// The placements, ordered by frame. None: the child keeps where its factory put it.
    std::vector<TimelineKey> keys;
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
    int totalFrames = 1;
    /// In label order (the order of the package, which is normally frame order).
    std::vector<FrameLabel> labels;
    std::vector<TimelineChild> children;
    /// One action per frame, run each time the playhead enters that frame.
    std::map<int, std::function<void(Clip&)>> actions;
    std::vector<TimelineSound> sounds;
};

}  // namespace rt
