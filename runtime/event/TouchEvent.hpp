/*
 * Gives one touch point's event a position, an identity and a redraw request. The position works
 * through PointerPosition: assigning a coordinate marks it as given, and reach lets placeAt derive
 * the missing point for each object on the way. clone copies the position with its marks, so a
 * copy can be dispatched again on the same terms.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"
#include "runtime/event/PointerPosition.hpp"

namespace rt {

/// A touch-point event (the touch input mode). Positions as in MouseEvent.
class TouchEvent : public Event, public PointerPosition {
    RT_OBJECT(TouchEvent, Event)

public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_OVER = "touchOver";
    static constexpr const char* TOUCH_OUT = "touchOut";
    static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";
    static constexpr const char* TOUCH_TAP = "touchTap";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<TouchEvent>& b) {
        b.property("touchPointID", [](TouchEvent& e) { return Value(e.touchPointID); }, [](TouchEvent& e, const Value& v) { e.touchPointID = detail::fromValue<int>(v); });
        b.property("isPrimaryTouchPoint", [](TouchEvent& e) { return Value(e.isPrimaryTouchPoint); }, [](TouchEvent& e, const Value& v) { e.isPrimaryTouchPoint = detail::fromValue<bool>(v); });
        // Writing any of the four coordinates marks its point as given. Once a stage and a local
        // coordinate are both marked, placeAt returns early and the points stay as written.
        b.property("localX", [](TouchEvent& e) { return Value(double(e.localX)); }, [](TouchEvent& e, const Value& v) { e.localX = detail::fromValue<double>(v); });
        b.property("localY", [](TouchEvent& e) { return Value(double(e.localY)); }, [](TouchEvent& e, const Value& v) { e.localY = detail::fromValue<double>(v); });
        b.property("stageX", [](TouchEvent& e) { return Value(double(e.stageX)); }, [](TouchEvent& e, const Value& v) { e.stageX = detail::fromValue<double>(v); });
        b.property("stageY", [](TouchEvent& e) { return Value(double(e.stageY)); }, [](TouchEvent& e, const Value& v) { e.stageY = detail::fromValue<double>(v); });
        // Read through a weak pointer, so a listener must expect null.
        b.property("relatedObject", [](TouchEvent& e) { return Value(e.relatedObject.lock()); });
        b.method("updateAfterEvent", [](TouchEvent& e, const Args&) { e.updateAfterEvent(); return Value(); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<TouchEvent>(type(), bubbles(), cancelable());
        // Assigns the whole base part at once, because the given marks are private to
        // EventCoordinate and can't be copied one by one from here.
        static_cast<PointerPosition&>(*e) = *this;
        e->touchPointID = touchPointID;
        e->isPrimaryTouchPoint = isPrimaryTouchPoint;
        e->relatedObject = relatedObject;
        return e;
    }

    // Tells simultaneous touches apart; it is 0 unless set.
    int touchPointID = 0;
    bool isPrimaryTouchPoint = true;
    std::weak_ptr<Object> relatedObject{};

    /// Asks for the screen to be drawn at once after this event, not at the next frame.
    void updateAfterEvent() { _updateRequested = true; }
    // For the sender to check after dispatch; the request is a flag, so asking twice has the same
    // effect as asking once.
    [[nodiscard]] bool updateRequested() const { return _updateRequested; }

protected:
    // start is true on arrival at the target, the one moment when placeAt can turn a local point
    // into a stage point, since a given local point is in the target's space.
    void reach(const EventDispatcher& current, bool start) override { placeAt(current, start); }

private:
    bool _updateRequested = false;
};

}  // namespace rt
