#include "runtime/display/Stage.hpp"

namespace rt {

void Stage::describe(ClassBuilder<Stage>& b) {
    b.property("stageWidth", &Stage::stageWidth).property("stageHeight", &Stage::stageHeight);
}

}  // namespace rt
