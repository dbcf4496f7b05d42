#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/input/InputManager.hpp"

namespace rt::testing {

/// A headless stage on the virtual clock for tests: making one resets the process's loop (clock at 0,
/// no tasks, 30 frames per second), the application (active, nothing overridden) and the launch
/// options, and captures every trace; its end restores the trace sink and resets them again. One at a
/// time.
///
///     rt::testing::Harness h;
///     h.stage().addChild(clip);
///     h.advanceFrames(3);
///     EXPECT_EQ(h.traces().back(), "-- Run garbage collection of the game.");
///     h.writePng("clip.png");
class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] Stage& stage() { return *_stage; }
    [[nodiscard]] const Ptr<Stage>& stagePtr() const { return _stage; }

    /// Runs `ms` milliseconds of the app: every timer, task and frame due in that time, at its time.
    void advance(double ms);
    /// Runs until `n` more frames have run (with the tasks due before them).
    void advanceFrames(int n);
    /// Milliseconds on the virtual clock.
    [[nodiscard]] double now() const;

    /// The traces written since the start (or the last clearTraces), one per line.
    [[nodiscard]] const std::vector<std::string>& traces() const { return _traces; }
    /// True when a trace equals `text`.
    [[nodiscard]] bool traced(std::string_view text) const;
    void clearTraces() { _traces.clear(); }

    /// Renders the stage's visible area (1067 x 600 pixels at scale 1 by default) and writes it as PNG.
    bool writePng(const std::string& path, int widthPx = 1067, int heightPx = 600) const;
    /// The colour (0xRRGGBB) of the stage point (x, y) in a fresh rendering at scale 1.
    [[nodiscard]] std::uint32_t colorAt(double x, double y) const;

    // ---- pointer and keys, at stage points (the input path the window and --input scripts use)
    [[nodiscard]] InputManager& input() { return *_input; }
    void moveTo(double x, double y) { _input->mouseMove({x, y}); }
    void press(double x, double y) { _input->mouseDown({x, y}); }
    void release(double x, double y) { _input->mouseUp({x, y}); }
    /// Press and release at one point.
    void click(double x, double y);
    /// Press at (x0, y0), move in `steps` even steps to (x1, y1), release there.
    void drag(double x0, double y0, double x1, double y1, int steps = 5);
    /// Key down then up; `charCode` 0 for keys without a character.
    void key(unsigned keyCode, unsigned charCode = 0);
    /// Text typed into the focused object.
    void type(const std::string& text) { _input->textInput(text); }

private:
    Ptr<Stage> _stage;
    InputManager* _input;
    std::vector<std::string> _traces;
    TraceSink _previousSink;
};

}  // namespace rt::testing
