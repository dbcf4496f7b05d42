#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TouchEvent.hpp"

namespace rt::test {

/// A named shape filling the rectangle (x, y, w, h).
inline Ptr<Shape> rect(const std::string& name, double x, double y, double w, double h, std::uint32_t color = 0x3366cc) {
    auto s = make<Shape>();
    s->setName(name);
    s->graphics().beginFill(color);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

/// A named container holding a filled rectangle.
inline Ptr<Container> sprite(const std::string& name, double x, double y, double w, double h) {
    auto c = make<Container>();
    c->setName(name);
    c->addChild(rect(name + ".shape", x, y, w, h));
    return c;
}

/// Records "type@currentTarget" (with "<-target" when they differ) for every event of `types` heard on
/// each object it listens to.
class EventLog {
public:
    void listen(const Ptr<EventDispatcher>& o, const std::vector<std::string>& types) {
        for (const auto& t : types) o->addEventListener(t, _record);
    }
    [[nodiscard]] const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }

private:
    Callback _record = listener<Event>([this](Event& e) {
        auto name = [](const Ptr<EventDispatcher>& d) {
            auto o = std::dynamic_pointer_cast<DisplayObject>(d);
            return o ? o->name() : std::string("?");
        };
        std::string line = e.type() + "@" + name(e.currentTarget());
        if (e.target() != e.currentTarget()) line += "<-" + name(e.target());
        _lines.push_back(line);
    });
    std::vector<std::string> _lines;
};

/// Makes `piece` follow the pointer while it is pressed, as a drag game does; `afterMove` runs after
/// each move that moved it.
struct DragFollow {
    Point grab;
    bool dragging = false;

    DragFollow(Stage& stage, const Ptr<Container>& piece, std::function<void(MouseEvent&)> afterMove = {}) {
        piece->addEventListener(MouseEvent::MOUSE_DOWN, listener<MouseEvent>([this](MouseEvent& e) {
            dragging = true;
            grab = {e.localX, e.localY};
        }));
        stage.addEventListener(MouseEvent::MOUSE_MOVE, listener<MouseEvent>([this, piece, afterMove](MouseEvent& e) {
            if (!dragging) return;
            piece->setX(e.stageX - grab.x);
            piece->setY(e.stageY - grab.y);
            if (afterMove) afterMove(e);
        }));
        stage.addEventListener(MouseEvent::MOUSE_UP, Callback::from([this] { dragging = false; }));
    }
    DragFollow(const DragFollow&) = delete;
    DragFollow& operator=(const DragFollow&) = delete;
};

}  // namespace rt::test
