/*
 * Gives a test its own stage with input, a virtual clock and captured traces. Construction and
 * destruction both reset the shared process state, so that one test's leftovers do not reach the
 * next. The input helpers and the renderings do not advance the clock themselves; a test does that
 * with the advance methods.
 */
#include "runtime/testing/Harness.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/app/Application.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/input/Multitouch.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::testing {

namespace {
void resetProcessState() {
    Loop::main().reset();
    Application::reset();
    LaunchOptions::setCurrent({});
    Clip::resetFrameState();
    // Listeners whose owner still lives stay registered.
    std::erase_if(FrameBroadcast::listeners(), [](const auto& w) { return w.expired(); });
}
}  // namespace

Harness::Harness() {
    resetProcessState();
    _previousSink = setTraceSink([this](std::string_view text) { _traces.emplace_back(text); });
    _stage = make<Stage>();
    _input = &InputManager::of(_stage);
}

// The input manager is released while the stage still exists, and the old trace sink comes back
// after the stage is let go, so traces from the teardown still land in this harness.
Harness::~Harness() {
    InputManager::release(*_stage);
    Mouse::reset();
    Multitouch::reset();
    Stage::setPointerPosition({});
    _stage->removeChildren();
    _stage.reset();
    setTraceSink(std::move(_previousSink));
    resetProcessState();
}

void Harness::advance(double ms) {
    Loop::main().advance(ms);
}

void Harness::advanceFrames(int n) {
    // A negative count would turn into a huge unsigned one, so it runs nothing.
    if (n > 0) Loop::main().advanceFrames(static_cast<std::uint64_t>(n));
}

double Harness::now() const {
    return Loop::main().now();
}

bool Harness::traced(std::string_view text) const {
    return std::find(_traces.begin(), _traces.end(), text) != _traces.end();
}

bool Harness::writePng(const std::string& path, int widthPx, int heightPx) const {
    StageRenderer renderer(widthPx, heightPx);
    renderer.render(*_stage);
    return renderer.writePng(path);
}

std::uint32_t Harness::colorAt(double x, double y) const {
    StageRenderer renderer(static_cast<int>(Stage::VISIBLE_WIDTH), static_cast<int>(Stage::HEIGHT));
    renderer.render(*_stage);
    const Point p = renderer.stageToSurface().apply({x, y});
    return renderer.pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) & 0xffffff;
}

void Harness::click(double x, double y) {
    press(x, y);
    release(x, y);
}

// With 5 steps, a drag from x 0 to 100 moves to 20, 40, 60, 80 and 100; a count below one still
// makes one move to the end.
void Harness::drag(double x0, double y0, double x1, double y1, int steps) {
    press(x0, y0);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) moveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    release(x1, y1);
}

void Harness::key(unsigned keyCode, unsigned charCode) {
    _input->keyDown(keyCode, charCode);
    _input->keyUp(keyCode, charCode);
}

}  // namespace rt::testing
