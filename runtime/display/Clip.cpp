/*
 * Runs timeline clips: moves their playheads, builds, places and removes the children each frame
 * calls for, and runs frame actions. advancePlayheads() steps the playing clips and queues each
 * one that entered a frame; runEnteredFrameActions() then runs the queued actions. A goto enters
 * its frame and runs the action at once. The queue, the list of playing clips and the cached paths
 * to them are shared by all clips and have no locks, so everything here belongs on one thread.
 */
#include "runtime/display/Clip.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/PoolAllocator.hpp"
#include "runtime/core/Trace.hpp"

namespace rt {
namespace {

// Clips whose playhead entered a frame since the last action step, in entry order (each clip's own weak
// link to itself: a copy is all listing one costs).
std::vector<std::weak_ptr<Object>>& enteredClips() {
    static std::vector<std::weak_ptr<Object>> list;
    return list;
}

// The clips that play and have more than one frame, on the stage or not: the frame's walks and the
// question whether frames are wanted cost nothing while none plays. (Never destroyed: clips held by
// statics leave it at exit.)
std::vector<Clip*>& playingClips() {
    static auto* list = new std::vector<Clip*>();
    return *list;
}
// Counts the clips put on that list.
std::uint64_t g_listings = 0;

// The objects on the way from the top to each playing clip, the clips included: the frame's walk goes
// only there (a subtree without a playing clip would do nothing on it). Made again whenever the tree
// or the playing clips may have changed, so the walk goes wherever the whole walk would act.
class PlayingPaths {
public:
    [[nodiscard]] bool leadsTo(const DisplayObject* o) {
        // Only clips joining the list are counted in g_listings. One that leaves may keep its path
        // for a while, which costs a few needless steps but skips nothing that plays.
        if (_revision != displayRevision() || _listings != g_listings) make();
        return std::binary_search(_objects.begin(), _objects.end(), o);
    }

private:
    void make() {
        _revision = displayRevision();
        _listings = g_listings;
        _objects.clear();
        for (const Clip* clip : playingClips())
            for (const DisplayObject* o = clip; o;) {
                // These raw pointers are only compared in leadsTo(), never followed, so an object
                // may die while it is still listed.
                _objects.push_back(o);
                const auto parent = o->parent();
                o = parent.get();
            }
        // Sorted for the binary search; clips with common ancestors list those more than once, so
        // duplicates go.
        std::sort(_objects.begin(), _objects.end());
        _objects.erase(std::unique(_objects.begin(), _objects.end()), _objects.end());
    }

    std::vector<const DisplayObject*> _objects;
    std::uint64_t _revision = 0, _listings = 0;
};

PlayingPaths& playingPaths() {
    static PlayingPaths paths;
    return paths;
}

Clip::SoundHook& soundHook() {
    static Clip::SoundHook hook;
    return hook;
}

// Takes t from 0 to 1. Apart from None, which stays at 0, each curve starts at 0 and ends at 1.
double ease(KeyTween tween, double t) {
    switch (tween) {
        case KeyTween::None:
            return 0;
        case KeyTween::Linear:
            return t;
        case KeyTween::EaseIn:
            return t * t;
        case KeyTween::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case KeyTween::EaseInOut:
            // Two parabolas that meet at 0.5 when t is 0.5; t = 0.25 gives 0.125 and t = 0.75
            // gives 0.875.
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// The placement of a child on `frame` from its keys (ordered by frame): one of the keys, or `mixed` filled
// in between two.
const TimelineKey& placementAt(const std::pmr::vector<TimelineKey>& keys, int frame, TimelineKey& mixed) {
    // Finds the first key after `frame`, so the one before it is the last key at or before
    // `frame`.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const TimelineKey& k) { return f < k.frame; });
    // Before its first key a child stands where that key puts it. The list must not be empty,
    // which enter() checks before calling.
    if (next == keys.begin()) return keys.front();
    const TimelineKey& from = *(next - 1);
    // The tween is read from the key being approached, not from the one left behind. With None the
    // earlier key holds until the next key's own frame.
    if (next == keys.end() || next->tween == KeyTween::None || from.frame == frame) return from;
    // With keys at frames 1 and 5, frame 2 gives 0.25 before easing. For x going from 0 to 40 that
    // is 10 with Linear and 2.5 with EaseIn. The divisor is never 0, as the next key lies after
    // `frame`.
    const double t = ease(next->tween, double(frame - from.frame) / double(next->frame - from.frame));
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    TimelineKey& k = mixed;
    // The copy carries over the fields that are not mixed below.
    k = from;
    k.x = mix(from.x, next->x);
    k.y = mix(from.y, next->y);
    k.scaleX = mix(from.scaleX, next->scaleX);
    k.scaleY = mix(from.scaleY, next->scaleY);
    // Mixed as a plain number without wrapping: halfway from 350 to 10 is 180.
    k.rotation = mix(from.rotation, next->rotation);
    k.alpha = mix(from.alpha, next->alpha);
    if (from.hasColor || next->hasColor) {
        // A key without a colour stands for no change of colour.
        const ColorTransform& a = from.color;
        const ColorTransform& b = next->color;
        k.hasColor = true;
        k.color = {mix(a.redMultiplier, b.redMultiplier),   mix(a.greenMultiplier, b.greenMultiplier),
                   mix(a.blueMultiplier, b.blueMultiplier), mix(a.alphaMultiplier, b.alphaMultiplier),
                   mix(a.redOffset, b.redOffset),           mix(a.greenOffset, b.greenOffset),
                   mix(a.blueOffset, b.blueOffset),         mix(a.alphaOffset, b.alphaOffset)};
    }
    return k;
}

// Alpha and colour are left out because enter() compares and applies them separately.
bool samePlace(const TimelineKey& a, const TimelineKey& b) {
    return a.x == b.x && a.y == b.y && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.rotation == b.rotation;
}

}  // namespace

// An unknown name gives None, so the child jumps from key to key instead of moving between them.
KeyTween keyTweenFromName(std::string_view name) {
    if (name == "linear" || name == "motion") return KeyTween::Linear;
    if (name == "easeIn") return KeyTween::EaseIn;
    if (name == "easeOut") return KeyTween::EaseOut;
    if (name == "easeInOut") return KeyTween::EaseInOut;
    return KeyTween::None;
}

void FrameAction::run(Clip& clip) const {
    switch (kind) {
        case Kind::Code:
            if (code) {
                // A copy: the action may replace itself.
                auto action = code;
                action(clip);
            }
            break;
        case Kind::Stop: clip.stop(); break;
        case Kind::Play: clip.play(); break;
        case Kind::GotoAndPlay:
            if (toFrame) clip.gotoAndPlay(targetFrame);
            else clip.gotoAndPlay(std::string_view(target));
            break;
        case Kind::GotoAndStop:
            if (toFrame) clip.gotoAndStop(targetFrame);
            else clip.gotoAndStop(std::string_view(target));
            break;
        case Kind::Dispatch: clip.dispatchEvent(target); break;
    }
}

namespace {
bool beforeFrame(const FrameAction& a, int frame) { return a.frame < frame; }
}  // namespace

// Keeps the list ordered by frame with one entry for each, which the binary searches here rely on.
// An entry of another kind, such as Stop, turns into a Code entry. Assign through the returned
// reference at once, before the list changes again.
std::function<void(Clip&)>& FrameActions::operator[](int frame) {
    auto at = std::lower_bound(_list.begin(), _list.end(), frame, beforeFrame);
    if (at == _list.end() || at->frame != frame) at = _list.insert(at, FrameAction{.frame = frame});
    at->kind = FrameAction::Kind::Code;
    return at->code;
}

void FrameActions::set(FrameAction action) {
    // A package lists its actions in frame order mostly: appending is the common case.
    if (_list.empty() || _list.back().frame < action.frame) {
        _list.push_back(std::move(action));
        return;
    }
    auto at = std::lower_bound(_list.begin(), _list.end(), action.frame, beforeFrame);
    // A second action for the same frame replaces the first.
    if (at != _list.end() && at->frame == action.frame) *at = std::move(action);
    else _list.insert(at, std::move(action));
}

const FrameAction* FrameActions::find(int frame) const {
    auto at = std::lower_bound(_list.begin(), _list.end(), frame, beforeFrame);
    return at != _list.end() && at->frame == frame ? &*at : nullptr;
}

// Gives null for an entry without a maker; enter() skips such an entry and asks again at the next
// frame within its span.
Ptr<DisplayObject> Timeline::makeChild(std::size_t index) const {
    const TimelineChild& child = children[index];
    return child.make ? child.make() : nullptr;
}

void Clip::describe(ClassBuilder<Clip>& b) {
    b.property("totalFrames", &Clip::totalFrames)
        .property("currentFrame", &Clip::currentFrame)
        .property("currentLabel", [](Clip& c) { return Value(c.currentLabel()); })
        .property("currentFrameLabel", [](Clip& c) { return Value(c.currentFrameLabel()); })
        .property("currentLabels",
                  [](Clip& c) {
                      List labels;
                      for (const auto& l : c.currentLabels())
                          labels.push_back(Value::dict({{"name", l.name}, {"frame", l.frame}}));
                      return Value::list(std::move(labels));
                  })
        .property("isPlaying", &Clip::isPlaying)
        .property("soundVolume", &Clip::soundVolume, &Clip::setSoundVolume)
        .method("play",
                [](Clip& c, const Args&) {
                    c.play();
                    return Value();
                })
        .method("stop",
                [](Clip& c, const Args&) {
                    c.stop();
                    return Value();
                })
        .method("gotoAndPlay",
                [](Clip& c, const Args& a) {
                    if (!a.empty()) c.gotoAndPlay(a[0]);
                    return Value();
                })
        .method("gotoAndStop",
                [](Clip& c, const Args& a) {
                    if (!a.empty()) c.gotoAndStop(a[0]);
                    return Value();
                })
        .method("nextFrame",
                [](Clip& c, const Args&) {
                    c.nextFrame();
                    return Value();
                })
        .method("prevFrame",
                [](Clip& c, const Args&) {
                    c.prevFrame();
                    return Value();
                })
        .method("addFrameScript", [](Clip& c, const Args& a) {
            // A second argument that is no callback becomes an empty one, which hides the
            // timeline's action of that frame.
            if (a.size() >= 2)
                c.addFrameScript(a[0].toInt(), a[1].isCallback() ? a[1].asCallback() : Callback());
            return Value();
        });
}

Clip::Clip() = default;
// The list of playing clips holds raw pointers, so a clip has to leave it before it goes.
Clip::~Clip() { setPlaying(false); }

void Clip::setPlaying(bool playing) {
    _playing = playing;
    // A clip with a single frame can be playing without being listed, because its playhead has
    // nowhere to go.
    const bool listed = playing && totalFrames() > 1;
    if (listed == (_playingIndex != NOT_LISTED)) return;
    auto& list = playingClips();
    if (listed) {
        _playingIndex = list.size();
        list.push_back(this);
        ++g_listings;
        return;
    }
    // The last clip takes over the freed place, so removal costs the same for any length but does
    // not keep the order. If this clip is itself the last one, it is assigned to itself, which is
    // why its index is reset only afterwards.
    list[_playingIndex] = list.back();
    list[_playingIndex]->_playingIndex = _playingIndex;
    list.pop_back();
    _playingIndex = NOT_LISTED;
}

Ptr<Clip> Clip::fromTimeline(std::shared_ptr<const Timeline> timeline) {
    auto clip = makePooled<Clip>();
    // The timeline is set before onCreate(), which therefore finds the children of frame 1 in
    // place.
    clip->setTimeline(std::move(timeline));
    clip->onCreate();
    return clip;
}

void Clip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    if (!RT_ASSERT(!_timeline, "a clip's timeline is set once") || !timeline) return;
    _timeline = std::move(timeline);
    // _placed runs parallel to the timeline's children: the same index means the same entry in
    // both.
    _placed.resize(_timeline->children.size());
    reserveChildren(_timeline->children.size());
    setPlaying(totalFrames() > 1);
    // A fresh clip does not advance until runEnteredFrameActions() has handled it, so it does not
    // leave frame 1 before that frame's action had its turn.
    _fresh = true;
    _frame = 0;
    enter(1);
    _actionPending = true;
    // Frame 1's action is queued here, not run. The weak link lets the clip die while it waits,
    // but it requires the clip to be owned by a shared pointer already, so a constructor cannot
    // call this.
    enteredClips().push_back(weak_from_this());
}

int Clip::totalFrames() const {
    // Never below 1, so a clip without a timeline counts as one frame and the clamping and
    // wrapping elsewhere stay in range.
    return _timeline ? std::max(1, _timeline->totalFrames) : 1;
}

const std::pmr::vector<FrameLabel>& Clip::currentLabels() const {
    static const std::pmr::vector<FrameLabel> none;
    return _timeline ? _timeline->labels : none;
}

std::string Clip::currentLabel() const {
    const FrameLabel* best = nullptr;
    for (const auto& l : currentLabels())
        if (l.frame <= _frame && (!best || l.frame > best->frame)) best = &l;
    return best ? best->name : std::string();
}

std::string Clip::currentFrameLabel() const {
    for (const auto& l : currentLabels())
        if (l.frame == _frame) return l.name;
    return {};
}

int Clip::frameOfLabel(std::string_view label) const {
    for (const auto& l : currentLabels())
        if (l.name == label) return l.frame;
    // Frames count from 1, so 0 can stand for an unknown label; goToLabel() relies on that.
    return 0;
}

void Clip::gotoAndPlay(int frame) {
    goTo(frame, true);
}
void Clip::gotoAndStop(int frame) {
    goTo(frame, false);
}
void Clip::gotoAndPlay(std::string_view label) {
    goToLabel(label, true);
}
void Clip::gotoAndStop(std::string_view label) {
    goToLabel(label, false);
}

void Clip::gotoAndPlay(const Value& frameOrLabel) {
    // Only a real number counts as a frame: the string "5" is looked up as a label.
    if (frameOrLabel.isNumber())
        goTo(frameOrLabel.toInt(), true);
    else
        goToLabel(frameOrLabel.toString(), true);
}

void Clip::gotoAndStop(const Value& frameOrLabel) {
    if (frameOrLabel.isNumber())
        goTo(frameOrLabel.toInt(), false);
    else
        goToLabel(frameOrLabel.toString(), false);
}

void Clip::nextFrame() {
    // Stops the clip as well. On the last frame the target equals the current frame, so stopping
    // is all that happens.
    goTo(std::min(_frame + 1, totalFrames()), false);
}
void Clip::prevFrame() {
    goTo(std::max(_frame - 1, 1), false);
}

void Clip::goToLabel(std::string_view label, bool play) {
    const int frame = frameOfLabel(label);
    // An unknown label changes neither the frame nor whether the clip plays.
    if (frame > 0) goTo(frame, play);
}

void Clip::goTo(int frame, bool play) {
    if (!RT_ASSERT(frame >= 1, "a frame number below 1")) return;
    frame = std::min(frame, totalFrames());
    // Set before the action runs, so that a stop() or play() inside the action has the last word.
    setPlaying(play);
    // Going to the current frame changes only whether the clip plays; its children are not placed
    // again and its action does not run again.
    if (frame == _frame) return;
    // Keeps the clip alive through its action, which may drop the last other owner.
    auto self = shared_from_this();
    enter(frame);
    // The clip may still be queued from an earlier step. Clearing the flag keeps
    // runEnteredFrameActions() from running an action for it a second time.
    _actionPending = false;
    runAction();
}

void Clip::addFrameScript(int frame, const Callback& action) {
    if (!action) {
        setFrameAction(frame, nullptr);
        return;
    }
    setFrameAction(frame, [action](Clip&) { action(); });
}

void Clip::setFrameAction(int frame, std::function<void(Clip&)> action) {
    if (!RT_ASSERT(frame >= 1, "a frame number below 1")) return;
    // An empty entry hides the timeline's action of that frame.
    _actions[frame] = std::move(action);
}

bool Clip::hasFrameAction(int frame) const {
    // The clip's own entry decides even when it is empty, in the same order as runAction(), so a
    // hidden timeline action counts as none.
    if (auto it = _actions.find(frame); it != _actions.end()) return static_cast<bool>(it->second);
    return _timeline && _timeline->actions.find(frame);
}

double Clip::timelineSoundVolume() const {
    double v = _soundVolume;
    // Volumes multiply up the tree: 0.5 inside a parent clip at 0.5 gives 0.25. Ancestors that are
    // not clips are passed over.
    for (auto p = parent(); p; p = p->parent())
        if (const auto* c = p->asClip()) v *= c->_soundVolume;
    return v;
}

void Clip::setTimelineSoundHook(SoundHook hook) {
    soundHook() = std::move(hook);
}

void Clip::setButtonState(ButtonState state) {
    _buttonState = state;
    if (!buttonMode()) return;
    // Indexed by the value of the state, so the order here must follow that of ButtonState.
    static constexpr const char* LABELS[] = {"_up", "_over", "_down"};
    goToLabel(LABELS[static_cast<int>(state)], false);
}

// Compares the frame's entries with what _placed remembers and changes only what differs, so a
// jump and a single step take the same path. It does not run the frame's action; the caller either
// queues or runs that.
void Clip::enter(int frame) {
    _frame = frame;
    invalidate();
    if (!_timeline) return;
    const auto& entries = _timeline->children;
    TimelineKey mixed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TimelineChild& entry = entries[i];
        Placed& placed = _placed[i];
        const bool inSpan = entry.firstFrame <= frame && frame <= entry.lastFrame;
        if (placed.object && !placed.object->isChildOf(this)) {
            // Taken out by code: it is the code's now; a new one comes when the span is entered again.
            if (!inSpan) placed = Placed{};
            continue;
        }
        if (!inSpan) {
            if (placed.object) {
                // The entry is already empty when removeChild() runs, and this local pointer keeps
                // the object alive through the call.
                auto gone = std::move(placed.object);
                placed = Placed{};
                removeChild(gone);
            }
            continue;
        }
        const bool fresh = !placed.object;
        if (fresh) {
            auto child = _timeline->makeChild(i);
            if (!child) continue;
            if (!entry.name.empty()) child->setName(entry.name);
            placed.object = std::move(child);
        }
        if (!entry.keys.empty()) {
            const TimelineKey& k = placementAt(entry.keys, frame, mixed);
            DisplayObject& o = *placed.object;
            // Keys are compared with the key applied last, not with the object's present state. An
            // alpha set by code therefore stays until the timeline's own alpha changes, and a
            // transform set by code is left alone after the first placement.
            if (!placed.placed || (!samePlace(k, placed.applied) && !o.transformSetByCode()))
                o.setTimelinePlacement(k.x, k.y, k.scaleX, k.scaleY, k.rotation);
            if (!placed.placed || k.alpha != placed.applied.alpha) o.setAlpha(k.alpha);
            if (k.hasColor && (!placed.placed || !placed.applied.hasColor || k.color != placed.applied.color))
                o.setColorTransform(k.color);
            placed.applied = k;
            placed.placed = true;
        }
        // Placed before it joins, so its added-to-stage listeners see where it stands.
        if (fresh) insertAtDepth(i, placed.object);
    }
    // Comes after the loop, so the hook finds the frame's children in place. Every entry into the
    // frame triggers it, by playing or by a goto.
    if (auto& hook = soundHook())
        for (const auto& s : _timeline->sounds)
            if (s.frame == frame) hook(*this, s);
}

// Keeps timeline children in entry order among children added by code. The new child goes directly
// below the nearest later entry that is present, else directly above the nearest earlier one, else
// to the bottom. With entries 0 and 2 present, entry 1 takes the index of 2 and pushes that up.
void Clip::insertAtDepth(std::size_t entry, const Ptr<DisplayObject>& child) {
    auto present = [&](std::size_t j) {
        return _placed[j].object && _placed[j].object != child && _placed[j].object->isChildOf(this);
    };
    for (std::size_t j = entry + 1; j < _placed.size(); ++j)
        if (present(j)) {
            addChildAt(child, getChildIndex(_placed[j].object.get()));
            return;
        }
    for (std::size_t j = entry; j-- > 0;)
        if (present(j)) {
            addChildAt(child, getChildIndex(_placed[j].object.get()) + 1);
            return;
        }
    addChildAt(child, 0);
}

void Clip::advance() {
    if (!_playing || _fresh || totalFrames() <= 1) return;
    // Wraps around: in a clip of 10 frames, frame 10 is followed by 1.
    enter(_frame == totalFrames() ? 1 : _frame + 1);
    // A clip that steps twice before the actions run is queued once, and only the action of the
    // frame it then stands on runs.
    if (!_actionPending) {
        _actionPending = true;
        enteredClips().push_back(weak_from_this());
    }
}

void Clip::runAction() {
    if (auto it = _actions.find(_frame); it != _actions.end()) {
        // An empty entry ends the search here, which is how it hides the timeline's action.
        if (!it->second) return;
        // A copy: the action may replace itself.
        auto action = it->second;
        action(*this);
        return;
    }
    if (const FrameAction* action = _timeline ? _timeline->actions.find(_frame) : nullptr) action->run(*this);
}

void Clip::advanceTree(Container& c) {
    if (auto* clip = c.asClip(); clip && clip->_playing && !clip->_fresh && clip->totalFrames() > 1)
        guard([clip] { clip->advance(); });
    // Read after the clip's own step, so the children it just built are seen (and stand still as new).
    for (std::size_t i = 0; i < c.children().size(); ++i) {
        // Asked anew for each child, because a clip's step may have changed the tree and with it
        // the paths.
        if (!playingPaths().leadsTo(c.children()[i].get()) || !c.children()[i]->asContainer()) continue;
        // Kept through its own step, which may take it out of the list.
        const Ptr<DisplayObject> child = c.children()[i];
        advanceTree(*child->asContainer());
    }
}

void Clip::advancePlayheads(Container& root) {
    // Only playing clips move, and nothing else happens on the way.
    if (playingClips().empty()) return;
    advanceTree(root);
}

void Clip::runEnteredFrameActions() {
    // Clips made by these actions have their frame 1 action run in the same step; the bound stops a
    // chain of clips that make clips from running away.
    for (int round = 0; round < 100 && !enteredClips().empty(); ++round) {
        // Taken out as a batch, so clips that enter frames during these actions join the live list
        // and not the one being walked.
        auto batch = std::move(enteredClips());
        enteredClips().clear();
        for (const auto& weak : batch) {
            auto object = weak.lock();
            if (!object) continue;
            const auto clip = std::static_pointer_cast<Clip>(std::move(object));
            // Cleared even when no action is pending, so the clip can move from the next step on.
            clip->_fresh = false;
            if (!clip->_actionPending) continue;
            // Cleared before the action runs, so a frame entered meanwhile can mark the clip as
            // pending again.
            clip->_actionPending = false;
            guard([&clip] { clip->runAction(); });
        }
    }
}

bool Clip::framesWaiting(const Container& root) {
    // The queue counts whichever tree its clips are in, while playing clips count only under
    // `root`.
    if (!enteredClips().empty()) return true;
    const auto& playing = playingClips();
    return std::any_of(playing.begin(), playing.end(), [&](const Clip* clip) { return root.contains(clip); });
}

void Clip::resetFrameState() {
    // Drops the queued clips without running their actions; the list of playing clips stays as it
    // is.
    enteredClips().clear();
}

}  // namespace rt
