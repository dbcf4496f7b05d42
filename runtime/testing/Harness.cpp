#include "runtime/testing/Harness.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/app/Application.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::testing {

namespace {
void resetProcessState() {
    Loop::main().reset();
    Application::reset();
    LaunchOptions::setCurrent({});
    Clip::resetFrameState();
    std::erase_if(FrameBroadcast::listeners(), [](const auto& w) { return w.expired(); });
}
}  // namespace

Harness::Harness() {
    resetProcessState();
    _previousSink = setTraceSink([this](std::string_view text) { _traces.emplace_back(text); });
    _stage = make<Stage>();
}

Harness::~Harness() {
    _stage->removeChildren();
    _stage.reset();
    setTraceSink(std::move(_previousSink));
    resetProcessState();
}

void Harness::advance(double ms) {
    Loop::main().advance(ms);
}

void Harness::advanceFrames(int n) {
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

}  // namespace rt::testing
