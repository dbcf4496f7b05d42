/*
 * Lets the learner pick one of several faces by dragging a knob or tapping a track, after a hand
 * has demonstrated it. Arriving on the stage starts a chain of tweens that moves the hand; from
 * the second move on, its place is turned into a position each frame, and only when the chain ends
 * are the learner's listeners attached. Hand, drag and tap all go through `positionAt` and
 * `setIndex`, which moves the knob and changes the face, while the feeling is stored separately on
 * release or tap. A panel that has been cleaned up does not start again.
 */
#include "src/display/SliderPanel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/display/Stage.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/Global.hpp"
#include "src/SelfReflectionType.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/display/SubTitle.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/OwnerCallback.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

using utils::Func;
using utils::Tween;

namespace {

void showFrame(const rt::Ptr<rt::DisplayObject>& object, int frame) {
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) clip->gotoAndStop(frame);
}

void showHandCursor(const rt::Ptr<rt::DisplayObject>& object) {
    if (auto c = std::dynamic_pointer_cast<rt::Container>(object)) {
        c->setButtonMode(true);
        c->setUseHandCursor(true);
    }
}

/// A demonstration step: where the hand goes (from the track's left end, in points) and how long it
/// takes (seconds). Step 1 goes to the knob itself.
struct HandMove {
    double fromTrackLeft;
    double seconds;
};
// Steps count from 1, so step 3 reads entry 2 and goes to the track's right end. Entry 0's
// distance is not read, as `demonstrate` takes the knob's x for that step.
constexpr HandMove MOVES[] = {{0, 1.5}, {0, Global::HAND_MOVE_DURATION}, {SliderPanel::TRACK_WIDTH, 1}, {SliderPanel::TRACK_WIDTH / 2, 1.5}};

}  // namespace

SliderPanel::~SliderPanel() = default;

void SliderPanel::describe(rt::ClassBuilder<SliderPanel>& b) {
    b.property("Index", [](SliderPanel& p) { return rt::Value(p.Index()); },
               [](SliderPanel& p, const rt::Value& v) { p.setIndex(int(v.toInt())); })
        .method("gc", [](SliderPanel& p, const rt::Args&) {
            p.gc();
            return rt::Value();
        });
}

void SliderPanel::onCreate() {
    Clip::onCreate();
    // Stored at creation, so a learner who never touches the slider still leaves a neutral answer.
    Func::setTrackingItem(TrackingDataItem::SELF_REFLECTION_TYPE, SelfReflectionType::NEUTRAL);
    _onStage = addEventListener(rt::Event::ADDED_TO_STAGE, utils::ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>&) {
                                    if (!p._started && !p._cleaned) p.start();
                                }));
    // Only a started panel is cleaned here, since `gc` sets `_cleaned`, which would keep the panel
    // from ever starting.
    _offStage = addEventListener(rt::Event::REMOVED_FROM_STAGE, utils::ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>&) {
                                     if (p._started) p.gc();
                                 }));
}

const char* SliderPanel::feelingOf(int position) {
    static constexpr const char* FEELINGS[POSITIONS] = {SelfReflectionType::VERY_SAD, SelfReflectionType::SAD,
                                                        SelfReflectionType::NEUTRAL, SelfReflectionType::HAPPY,
                                                        SelfReflectionType::VERY_HAPPY};
    return FEELINGS[std::clamp(position, 0, POSITIONS - 1)];
}

// Rounds to the nearest marker: a distance of 1.4 steps gives 1 and 1.5 gives 2, and anything
// beyond an end gives that end's position. NaN is replaced first because clamping lets it through
// and converting it to int is undefined.
int SliderPanel::positionAt(double d) {
    if (std::isnan(d)) d = 0;
    return int(std::floor(std::clamp(d, 0.0, TRACK_WIDTH) / STEP + 0.5));
}

// The early return for an unchanged position means a drag plays the sound once per position
// entered, not once per mouse move. Nothing is stored in the tracking data here, so merely passing
// over a face does not record it.
void SliderPanel::setIndex(int position) {
    position = std::clamp(position, 0, POSITIONS - 1);
    if (position == _index) return;
    _index = position;
    // Positions count from 0 and frames from 1: position 2 shows frame 3.
    showFrame(_face, position + 1);
    if (_knob) _knob->setX(markerX(position));
    if (_demonstrating) return;
    if (auto audio = Global::audio())
        audio->playSound(SOUND_CHANGE, {}, rt::Value::dict({{"isOverlap", true}, {"isWeak", false}}));
}

// An absent child yields a blank clip that is not added to the panel, so the code that runs after
// `start` can use the parts without null checks.
rt::Ptr<rt::DisplayObject> SliderPanel::part(const char* name) {
    if (auto child = getChildByName(name)) return child;
    return rt::make<rt::Clip>();
}

void SliderPanel::start() {
    _started = true;
    // Set before `setIndex(2)` below, which could otherwise play the change sound.
    _demonstrating = true;
    _hand = part("mcHand");
    _face = part("faceImg");
    _track = part("panel");
    _knob = part("slider");
    _dot = part("dot");

    _track->setWidth(TRACK_WIDTH);
    _knob->setX(_track->x());
    _hand->setX(HAND_REST.x);
    _hand->setY(HAND_REST.y);
    _hand->setVisible(true);
    _dot->setVisible(false);
    makeMarkers();
    showFrame(_track, 1);
    showFrame(_knob, 1);
    _offset = _track->x();

    // The work item plays the screen like any animation, which sends every clip inside it back to
    // frame 1: the face is put back on the knob's position on the next frame.
    _faceGuard = addEventListener(rt::Event::ENTER_FRAME, utils::ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>&) {
                                      auto face = std::dynamic_pointer_cast<rt::Clip>(p._face);
                                      if (face && face->currentFrame() != p._index + 1) face->gotoAndStop(p._index + 1);
                                  }));
    Func::addShade();
    setIndex(2);
    if (Global::bank) armHook();
    demonstrate(1);
}

void SliderPanel::makeMarkers() {
    for (int i = 0; i < POSITIONS; ++i) {
        auto marker = std::dynamic_pointer_cast<rt::DisplayObject>(rt::ClassDomain::newInstanceOf(*_dot));
        if (!marker) marker = rt::make<rt::Clip>();
        marker->setName("dot" + std::to_string(i));
        marker->setX(_track->x() + i * STEP);
        marker->setY(_knob->y() + MARKER_DROP);
        marker->setWidth(MARKER_WIDTH);
        marker->setHeight(MARKER_HEIGHT);
        // Just below the hand, which then passes over them; a hand that is no child of the panel
        // leaves them on top.
        const int handAt = getChildIndex(_hand.get());
        // Inserting at the hand's index pushes the hand up by one, so the index is read anew each
        // time: with the hand at 3, the first marker takes 3 and the next takes 4.
        if (handAt >= 0) addChildAt(marker, handAt);
        else addChild(marker);
        _markers.push_back(std::move(marker));
    }
}

void SliderPanel::armHook() {
    // The function the subtitle runs at its end takes over from whatever a static speech set there:
    // the flow moves on by one item, without that item's own completion.
    _hook = rt::Callback::from([] {
        auto subTitle = Global::subTitle();
        if (!subTitle) return;
        subTitle->endFunc = rt::Value(rt::Callback::from([] {
            // Cleared before `next` runs, so the reset cannot wipe a function that the following
            // item puts there.
            if (auto s = Global::subTitle()) s->endFunc = rt::Value();
            if (auto flow = Global::workFlow<rt::Object>()) flow->call("next", {});
        }));
    });
    Tween::delayedCall(HOOK_DELAY, _hook);
}

// Each tween's completion calls the next step; with four moves, step 5 ends the demonstration. The
// weak pointer keeps a running tween from holding the panel alive.
void SliderPanel::demonstrate(int step) {
    if (step > int(std::size(MOVES))) {
        endDemonstration();
        return;
    }
    const HandMove& move = MOVES[step - 1];
    const double x = step == 1 ? _knob->x() : _track->x() + move.fromTrackLeft;
    // Following starts with the second move, so the hand's way from its rest place to the knob
    // leaves the knob still.
    if (step == 2) following(true);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Tween::to(rt::Value(_hand), move.seconds,
              rt::Value::dict({{"x", x},
                               {"y", _knob->y()},
                               {"onComplete", rt::Callback::from([weak, step] {
                                    if (auto self = std::static_pointer_cast<SliderPanel>(weak.lock()))
                                        self->demonstrate(step + 1);
                                })}}));
}

void SliderPanel::following(bool on) {
    if (!on) {
        _follow = rt::Connection();
        return;
    }
    _follow = addEventListener(rt::Event::ENTER_FRAME, utils::ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>&) {
                                   p.setIndex(positionAt(p._hand->x() - p._offset));
                               }));
}

// The hand goes to rest and following is switched off in one call, before another frame can turn
// the rest place into a position. The learner's listeners are attached only now, so input cannot
// compete with the hand.
void SliderPanel::endDemonstration() {
    _hand->setX(HAND_REST.x);
    _hand->setY(HAND_REST.y);
    _hand->setVisible(false);
    following(false);
    showHandCursor(_knob);
    showHandCursor(_track);
    listenToLearner();
    _demonstrating = false;
    if (auto panel = Global::controlPanel<rt::Object>()) panel->set("directlyExit", true);
    Func::removeShade();
}

void SliderPanel::listenToLearner() {
    auto on = [this](const rt::Ptr<rt::DisplayObject>& target, const char* type, auto hook) {
        _learnerListeners.emplace_back(target->addEventListener(type, utils::ownerCallback(*this, hook)));
    };
    on(_knob, rt::MouseEvent::ROLL_OVER, [](SliderPanel& p, const rt::Ptr<rt::Event>&) {
        if (!p._pressed) showFrame(p._knob, 2);
    });
    on(_knob, rt::MouseEvent::ROLL_OUT, [](SliderPanel& p, const rt::Ptr<rt::Event>&) {
        if (!p._pressed) showFrame(p._knob, 1);
    });
    on(_knob, rt::MouseEvent::MOUSE_DOWN, [](SliderPanel& p, const rt::Ptr<rt::Event>&) { p.pressKnob(); });
    on(_track, rt::MouseEvent::CLICK, [](SliderPanel& p, const rt::Ptr<rt::Event>& e) {
        if (auto click = std::dynamic_pointer_cast<rt::MouseEvent>(e)) p.tapTrack(*click);
    });
}

void SliderPanel::pressKnob() {
    auto stage = this->stage();
    if (!stage) return;
    _pressed = true;
    showFrame(_knob, 2);
    _stageListeners.clear();
    // Move and release are heard on the stage, since the pointer may leave the knob during a drag.
    _stageListeners.emplace_back(stage->addEventListener(
        rt::MouseEvent::MOUSE_MOVE, utils::ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>& e) {
            if (auto move = std::dynamic_pointer_cast<rt::MouseEvent>(e)) p.dragTo(move->stageX);
        })));
    _stageListeners.emplace_back(stage->addEventListener(
        rt::MouseEvent::MOUSE_UP, utils::ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>&) { p.releaseKnob(); })));
}

void SliderPanel::dragTo(double stageX) {
    if (_pressed) setIndex(positionAt(stageX - _offset));
}

void SliderPanel::releaseKnob() {
    if (!_pressed) return;
    _pressed = false;
    _stageListeners.clear();
    recordFeeling();
    showFrame(_knob, 1);
}

void SliderPanel::tapTrack(const rt::MouseEvent& e) {
    // Measured from the track's registration point, which the art may put anywhere: the position is
    // held to the track, so no tap asks for a face that does not exist.
    const double local = _track->globalToLocal({e.stageX, e.stageY}).x;
    // `globalToLocal` answers in the track's unscaled units, and the scale brings them back to
    // points: 50 units at scale 2 are 100 points along the track.
    setIndex(positionAt(local * _track->scaleX()));
    recordFeeling();
}

void SliderPanel::recordFeeling() const {
    Func::setTrackingItem(TrackingDataItem::SELF_REFLECTION_TYPE, feelingOf(_index));
}

void SliderPanel::gc() {
    utils::Debug::traceX(GC_TRACE);
    _cleaned = true;
    if (auto audio = Global::audio()) audio->stopAllAudio();
    // The demonstration advances only through this tween's completion, so killing it also stops
    // the later steps.
    if (_hand) Tween::killTweensOf(rt::Value(_hand));
    if (_hook) Tween::killTweensOf(rt::Value(_hook));
    _stageListeners.clear();
    _learnerListeners.clear();
    _faceGuard = rt::Connection();
    following(false);
    _pressed = false;
    // A finished demonstration has already taken its shade away, and the flag keeps it from being
    // removed twice.
    if (_demonstrating) {
        // Taken away in the middle of the demonstration: the shade it put up goes with it.
        _demonstrating = false;
        Func::removeShade();
    }
}

}  // namespace lorvane::display
