/*
 * Combines an event with a pointer position that is worked out as the event travels. Code sets the
 * stage point, the local point or both, and each assignment marks its coordinate as given. During
 * dispatch, reach passes the current object to placeAt, which fills in the missing point from
 * those marks. Listeners read the result through the properties bound in describe, and may leave a
 * redraw request behind for whoever sent the event.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"
#include "runtime/event/PointerPosition.hpp"

namespace rt {

/// A pointer event of the mouse (or of touch in the mouse input mode). Stage coordinates are in stage points,
/// local ones in the space of the object whose listeners run (see PointerPosition).
class MouseEvent : public Event, public PointerPosition {
    RT_OBJECT(MouseEvent, Event)

public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<MouseEvent>& b) {
        // The cast turns the EventCoordinate into a plain number for Value. The setter goes
        // through its operator=, which also marks the point as given. One coordinate is enough:
        // after setting only localX to 5, placeAt takes (5, 0) as the local point and derives the
        // stage point from it at the target.
        b.property("localX", [](MouseEvent& e) { return Value(double(e.localX)); }, [](MouseEvent& e, const Value& v) { e.localX = detail::fromValue<double>(v); });
        b.property("localY", [](MouseEvent& e) { return Value(double(e.localY)); }, [](MouseEvent& e, const Value& v) { e.localY = detail::fromValue<double>(v); });
        b.property("stageX", [](MouseEvent& e) { return Value(double(e.stageX)); }, [](MouseEvent& e, const Value& v) { e.stageX = detail::fromValue<double>(v); });
        b.property("stageY", [](MouseEvent& e) { return Value(double(e.stageY)); }, [](MouseEvent& e, const Value& v) { e.stageY = detail::fromValue<double>(v); });
        b.property("delta", [](MouseEvent& e) { return Value(e.delta); }, [](MouseEvent& e, const Value& v) { e.delta = detail::fromValue<int>(v); });
        b.property("buttonDown", [](MouseEvent& e) { return Value(e.buttonDown); }, [](MouseEvent& e, const Value& v) { e.buttonDown = detail::fromValue<bool>(v); });
        b.property("ctrlKey", [](MouseEvent& e) { return Value(e.ctrlKey); }, [](MouseEvent& e, const Value& v) { e.ctrlKey = detail::fromValue<bool>(v); });
        b.property("altKey", [](MouseEvent& e) { return Value(e.altKey); }, [](MouseEvent& e, const Value& v) { e.altKey = detail::fromValue<bool>(v); });
        b.property("shiftKey", [](MouseEvent& e) { return Value(e.shiftKey); }, [](MouseEvent& e, const Value& v) { e.shiftKey = detail::fromValue<bool>(v); });
        // Bound without a setter; the value is null when no object was set or when it has since
        // been destroyed.
        b.property("relatedObject", [](MouseEvent& e) { return Value(e.relatedObject.lock()); });
        b.method("updateAfterEvent", [](MouseEvent& e, const Args&) { e.updateAfterEvent(); return Value(); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<MouseEvent>(type(), bubbles(), cancelable());
        // Copies the four coordinates together with their given marks, so the clone makes the same
        // choice in placeAt. If the original's local point was already turned into a stage point,
        // the clone keeps following that stage point.
        static_cast<PointerPosition&>(*e) = *this;
        e->delta = delta;
        e->buttonDown = buttonDown;
        e->ctrlKey = ctrlKey;
        e->altKey = altKey;
        e->shiftKey = shiftKey;
        e->relatedObject = relatedObject;
        return e;
    }

    /// Lines the wheel turned; listeners may change it.
    int delta = 0;
    bool buttonDown = false;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    /// The object the pointer came from or went to.
    std::weak_ptr<Object> relatedObject{};

    /// Asks for the screen to be drawn at once after this event, not at the next frame.
    void updateAfterEvent() { _updateRequested = true; }
    // Stays true once any listener has asked, as nothing in this class clears it; read it after
    // the listeners have run.
    [[nodiscard]] bool updateRequested() const { return _updateRequested; }

protected:
    // Has to run before the listeners of each object, or they would see the local point of the
    // previous one. With only the stage point (120, 80) given, an object shifted by (100, 50) from
    // the stage sees local (20, 30). With both points given, nothing is changed.
    void reach(const EventDispatcher& current, bool start) override { placeAt(current, start); }

private:
    bool _updateRequested = false;
};

}  // namespace rt
