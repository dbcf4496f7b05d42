/*
 * Runs the stage's frame cycle, moves the focus between display objects and decides when a redraw
 * is due. The loop calls back into runFrame, which steps the clips, sends the frame notices and
 * ends in updateAfterEvent. Drawing is driven by comparing the global display revision with the
 * one last handed to the render hook, and framesWanted uses that same comparison.
 */
#include "runtime/display/Stage.hpp"

#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/FocusEvent.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
namespace {

// Sends `type` to every listening object of the frame broadcast, in the order they started listening.
// Objects that start listening during the notice get it from the next frame on.
void notifyFrameListeners(const char* type) {
    auto& list = FrameBroadcast::listeners();
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    const std::size_t count = list.size();
    // The list is the live one, so the second bound covers handlers that make it shorter while the
    // loop runs.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        auto object = list[i].lock();
        if (!object || !object->hasEventListener(type)) continue;
        guard([&] { object->dispatchEvent(make<Event>(type)); });
    }
}

Point g_pointer;

}  // namespace

Stage::Stage() { markAsStage(); }
Stage::~Stage() = default;

Point Stage::pointerPosition() { return g_pointer; }
void Stage::setPointerPosition(const Point& p) { g_pointer = p; }

void Stage::setFocus(const Ptr<DisplayObject>& object) {
    auto old = _focus.lock();
    if (old == object) return;
    _focus = object;
    invalidate();
    if (old) {
        auto out = make<FocusEvent>(FocusEvent::FOCUS_OUT);
        out->relatedObject = object;
        old->dispatchEvent(out);
    }
    // A focusOut handler may move the focus again. If A loses it to B and A's handler picks C, the
    // nested call has already sent C its focusIn, so B gets none here.
    if (object && _focus.lock() == object) {
        auto in = make<FocusEvent>(FocusEvent::FOCUS_IN);
        in->relatedObject = old;
        object->dispatchEvent(in);
    }
}

Ptr<DisplayObject> Stage::focusRectObject() const {
    if (!_stageFocusRect || !_focusByKeyboard) return nullptr;
    auto f = focus();
    if (!f || f->stage().get() != this) return nullptr;
    // An unset field allows the rectangle; only a set value that converts to false refuses it.
    const Value own = f->fields().get("focusRect");
    if (!own.isNil() && !own.toBool()) return nullptr;
    return f;
}

void Stage::updateAfterEvent() {
    if (_renderHook && displayRevision() != _renderedRevision) {
        // Stored before the hook runs, so a display change made by the hook itself still counts as
        // new afterwards.
        _renderedRevision = displayRevision();
        guard(_renderHook);
    }
}

bool Stage::framesWanted() const {
    return displayRevision() != _renderedRevision || Clip::framesWaiting(*this) || FrameBroadcast::anyListening();
}

void Stage::describe(ClassBuilder<Stage>& b) {
    b.property("stageWidth", &Stage::stageWidth)
        .property("stageHeight", &Stage::stageHeight)
        .property("frameRate", &Stage::frameRate, &Stage::setFrameRate)
        .property("focus", [](Stage& s) { return Value(s.focus()); },
                  [](Stage& s, const Value& v) { s.setFocus(v.as<DisplayObject>()); })
        .property("stageFocusRect", &Stage::stageFocusRect, &Stage::setStageFocusRect);
}

void Stage::onCreate() {
    // shared_from_this needs an owning pointer, which a constructor does not have yet. The weak
    // capture keeps the loop from owning the stage.
    Loop::main().setFrameHandler([weak = std::weak_ptr<Stage>(std::static_pointer_cast<Stage>(shared_from_this()))] {
        if (auto stage = weak.lock()) stage->runFrame();
    });
}

double Stage::frameRate() const { return Loop::main().frameRate(); }

void Stage::setFrameRate(double fps) {
    // NaN fails this comparison too, so the old rate stays.
    if (!RT_ASSERT(fps > 0, "a frame rate must be above 0")) return;
    Loop::main().setFrameRate(fps);
}

void Stage::runFrame() {
    // Keeps the stage alive to the end of the frame, even if a listener drops the last other
    // reference.
    auto self = shared_from_this();
    Clip::advancePlayheads(*this);
    notifyFrameListeners(Event::ENTER_FRAME);
    notifyFrameListeners(Event::FRAME_CONSTRUCTED);
    Clip::runEnteredFrameActions();
    notifyFrameListeners(Event::EXIT_FRAME);
    updateAfterEvent();
}

}  // namespace rt
