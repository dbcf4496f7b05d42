/*
 * Turns one input step into the matching calls on the stage's input manager, with a click or key
 * step giving both its press and its release before the call returns.
 */
#include "runtime/app/InputRoute.hpp"

#include "runtime/display/Stage.hpp"
#include "runtime/input/InputManager.hpp"

namespace rt {

void routeInput(Stage& stage, const InputStep& step) {
    InputManager& input = InputManager::of(std::static_pointer_cast<Stage>(stage.shared_from_this()));
    const Point at{step.x, step.y};
    switch (step.kind) {
        case InputStep::Kind::Down: input.mouseDown(at); break;
        case InputStep::Kind::Move: input.mouseMove(at); break;
        case InputStep::Kind::Up: input.mouseUp(at); break;
        case InputStep::Kind::Click:
            input.mouseDown(at);
            input.mouseUp(at);
            break;
        case InputStep::Kind::Wheel: input.mouseWheel(at, step.delta); break;
        case InputStep::Kind::Key:
            input.keyDown(step.keyCode, step.charCode);
            input.keyUp(step.keyCode, step.charCode);
            break;
        case InputStep::Kind::Text: input.textInput(step.text); break;
        // Activate, Deactivate, Screenshot and Quit end here and never reach the input manager, so
        // a caller that wants them to have an effect handles them itself.
        default: break;
    }
}

}  // namespace rt
