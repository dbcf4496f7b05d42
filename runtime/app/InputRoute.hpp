#pragma once
#include "runtime/app/InputScript.hpp"

namespace rt {

class Stage;

/// The one door by which pointer, wheel, key and text steps (from an input script or a window) reach
/// the stage: the stage's input manager (hit testing, over / out, button states, focus).
void routeInput(Stage& stage, const InputStep& step);

}  // namespace rt
