#pragma once
#include "runtime/app/InputScript.hpp"

namespace rt {

class Stage;

/// The one door by which pointer, wheel, key and text steps (from an input script or a window) reach
/// the stage. For now it sends them to the stage itself (pointer events at the stage point, key and
/// text events to the focused object or the stage); the input layer takes its place with hit testing,
/// over/out, button states and touch.
void routeInput(Stage& stage, const InputStep& step);

}  // namespace rt
