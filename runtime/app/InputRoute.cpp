#include "runtime/app/InputRoute.hpp"

#include "runtime/display/Stage.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"

namespace rt {
namespace {

void pointer(Stage& stage, const char* type, const InputStep& step, bool buttonDown) {
    auto e = make<MouseEvent>(type);
    e->stageX = e->localX = step.x;
    e->stageY = e->localY = step.y;
    e->delta = step.delta;
    e->buttonDown = buttonDown;
    stage.dispatchEvent(e);
}

EventDispatcher& focused(Stage& stage) {
    if (auto f = stage.focus()) return *f;
    return stage;
}

}  // namespace

void routeInput(Stage& stage, const InputStep& step) {
    switch (step.kind) {
        case InputStep::Kind::Down: pointer(stage, MouseEvent::MOUSE_DOWN, step, true); break;
        case InputStep::Kind::Move: pointer(stage, MouseEvent::MOUSE_MOVE, step, false); break;
        case InputStep::Kind::Up: pointer(stage, MouseEvent::MOUSE_UP, step, false); break;
        case InputStep::Kind::Click:
            pointer(stage, MouseEvent::MOUSE_DOWN, step, true);
            pointer(stage, MouseEvent::MOUSE_UP, step, false);
            pointer(stage, MouseEvent::CLICK, step, false);
            break;
        case InputStep::Kind::Wheel: pointer(stage, MouseEvent::MOUSE_WHEEL, step, false); break;
        case InputStep::Kind::Key:
            for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
                auto e = make<KeyboardEvent>(type);
                e->keyCode = step.keyCode;
                e->charCode = step.charCode;
                focused(stage).dispatchEvent(e);
            }
            break;
        case InputStep::Kind::Text: {
            auto e = make<TextEvent>(TextEvent::TEXT_INPUT, true, true);
            e->text = step.text;
            focused(stage).dispatchEvent(e);
            break;
        }
        default: break;
    }
}

}  // namespace rt
