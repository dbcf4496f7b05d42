#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// A pointer event of the mouse (or of touch in the mouse input mode). Local coordinates are in the target's space, stage coordinates in stage points.
class MouseEvent : public Event {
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
        b.property("localX", [](MouseEvent& e) { return Value(e.localX); }, [](MouseEvent& e, const Value& v) { e.localX = detail::fromValue<double>(v); });
        b.property("localY", [](MouseEvent& e) { return Value(e.localY); }, [](MouseEvent& e, const Value& v) { e.localY = detail::fromValue<double>(v); });
        b.property("stageX", [](MouseEvent& e) { return Value(e.stageX); }, [](MouseEvent& e, const Value& v) { e.stageX = detail::fromValue<double>(v); });
        b.property("stageY", [](MouseEvent& e) { return Value(e.stageY); }, [](MouseEvent& e, const Value& v) { e.stageY = detail::fromValue<double>(v); });
        b.property("delta", [](MouseEvent& e) { return Value(e.delta); }, [](MouseEvent& e, const Value& v) { e.delta = detail::fromValue<int>(v); });
        b.property("buttonDown", [](MouseEvent& e) { return Value(e.buttonDown); }, [](MouseEvent& e, const Value& v) { e.buttonDown = detail::fromValue<bool>(v); });
        b.property("ctrlKey", [](MouseEvent& e) { return Value(e.ctrlKey); }, [](MouseEvent& e, const Value& v) { e.ctrlKey = detail::fromValue<bool>(v); });
        b.property("altKey", [](MouseEvent& e) { return Value(e.altKey); }, [](MouseEvent& e, const Value& v) { e.altKey = detail::fromValue<bool>(v); });
        b.property("shiftKey", [](MouseEvent& e) { return Value(e.shiftKey); }, [](MouseEvent& e, const Value& v) { e.shiftKey = detail::fromValue<bool>(v); });
        b.property("relatedObject", [](MouseEvent& e) { return Value(e.relatedObject.lock()); });
        b.method("updateAfterEvent", [](MouseEvent& e, const Args&) { e.updateAfterEvent(); return Value(); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<MouseEvent>(type(), bubbles(), cancelable());
        e->localX = localX;
        e->localY = localY;
        e->stageX = stageX;
        e->stageY = stageY;
        e->delta = delta;
        e->buttonDown = buttonDown;
        e->ctrlKey = ctrlKey;
        e->altKey = altKey;
        e->shiftKey = shiftKey;
        e->relatedObject = relatedObject;
        return e;
    }

    double localX = 0;
    double localY = 0;
    double stageX = 0;
    double stageY = 0;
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
    [[nodiscard]] bool updateRequested() const { return _updateRequested; }

private:
    bool _updateRequested = false;
};

}  // namespace rt
