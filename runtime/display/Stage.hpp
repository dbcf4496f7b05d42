#pragma once
#include "runtime/display/Container.hpp"

namespace rt {

/// The root of everything drawn: 800 x 600 points, of which the 1067 x 600 visible area centred on it is
/// shown. One per run; made by the backend or the test harness.
class Stage : public Container {
    RT_OBJECT(Stage, Container)

public:
    static constexpr double WIDTH = 800;
    static constexpr double HEIGHT = 600;
    static constexpr double VISIBLE_WIDTH = 1067;

    static void describe(ClassBuilder<Stage>& b);

    [[nodiscard]] double stageWidth() const { return WIDTH; }
    [[nodiscard]] double stageHeight() const { return HEIGHT; }
    /// The visible area in stage points: 1067 x 600, centred on the stage.
    [[nodiscard]] static Rectangle visibleArea() { return {(WIDTH - VISIBLE_WIDTH) / 2, 0, VISIBLE_WIDTH, HEIGHT}; }
};

}  // namespace rt
