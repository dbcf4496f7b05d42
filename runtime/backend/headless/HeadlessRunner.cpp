/*
 * Drives the main loop from start to end for a run without a window. Script steps and requested
 * screenshots first become tasks on the loop; the loop then advances until a stop condition holds,
 * and pictures whose time never came are written last. The tasks report back through members: one
 * flag stops the run, another turns the exit code to 1.
 */
#include "runtime/backend/headless/HeadlessRunner.hpp"

#include <cstdio>
#include <thread>

#include "runtime/app/Application.hpp"
#include "runtime/app/InputRoute.hpp"
#include "runtime/core/Failures.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {

// _shotTaken takes its size from the member _options, which is declared, and so initialised,
// before it.
HeadlessRunner::HeadlessRunner(Ptr<Stage> stage, const LaunchOptions& options, InputScript script)
    : _stage(std::move(stage)),
      _options(options),
      _script(std::move(script)),
      _shotTaken(_options.screenshots.size(), false) {}

// The tasks capture this runner and its script steps, so one left in the loop would run on freed
// memory.
HeadlessRunner::~HeadlessRunner() {
    for (auto id : _tasks) Loop::main().cancel(id);
}

void HeadlessRunner::screenshot(const std::string& file) {
    StageRenderer renderer(_shotWidth, _shotHeight);
    renderer.render(*_stage);
    if (!renderer.writePng(file)) reportFailure("can not write the screenshot " + file);
}

void HeadlessRunner::reportFailure(const std::string& message) {
    std::fprintf(stderr, "lorvane: %s\n", message.c_str());
    _failed = true;
}

void HeadlessRunner::fail(const std::string& message) {
    reportFailure(message);
    _quit = true;
}

void HeadlessRunner::perform(const InputStep& step) {
    switch (step.kind) {
        case InputStep::Kind::Activate:
            Application::current().activate();
            break;
        case InputStep::Kind::Deactivate:
            Application::current().deactivate();
            break;
        case InputStep::Kind::Screenshot:
            screenshot(step.text);
            break;
        case InputStep::Kind::Quit:
            _quit = true;
            break;
        default:
            routeInput(*_stage, step);
            break;
    }
}

void HeadlessRunner::scheduleSteps() {
    Loop& loop = Loop::main();
    const double start = loop.now();
    // The current time is read again for each delay, so time spent scheduling on the wall clock
    // shifts nothing: a step at 500, scheduled 2 ms after start, gets 498. Each task refers to its
    // step in place, so _script.steps must not change afterwards.
    for (const auto& step : _script.steps)
        _tasks.push_back(loop.schedule(start + step.at - loop.now(), [this, &step] { perform(step); }));
    for (std::size_t i = 0; i < _options.screenshots.size(); ++i)
        _tasks.push_back(
            loop.schedule(start + _options.screenshots[i].seconds * 1000 - loop.now(), [this, i] {
                // Set before writing, so a picture that fails here is not tried again at the end.
                _shotTaken[i] = true;
                screenshot(_options.screenshots[i].file);
            }));
}

bool HeadlessRunner::finished() const {
    if (_quit || Application::current().closeRequested() || failures().fatal) return true;
    // Counts from the frame at which the run began: from frame 10 with a limit of 5, it ends at
    // 15.
    if (_options.frames) return Loop::main().frameCount() - _firstFrame >= *_options.frames;
    return false;
}

int HeadlessRunner::run() {
    Loop& loop = Loop::main();
    if (_options.realtime) loop.useRealClock();
    _firstFrame = loop.frameCount();
    _failuresBefore = failures().count;
    const double start = loop.now();
    const double end = _options.seconds ? start + *_options.seconds * 1000 : 0;
    scheduleSteps();

    while (!finished()) {
        if (_options.seconds && loop.now() >= end) break;
        // The last advance is cut to the time left: 40 ms frames in a 100 ms run advance by 40, 40
        // and 20.
        if (!_options.realtime) {
            // One frame at a time, so a quit step or a close request ends the run at once.
            if (_options.seconds)
                loop.advance(std::min(loop.frameInterval(), end - loop.now()));
            else
                loop.advanceFrames(1);
            continue;
        }
        loop.runDue();
        // Sleeps last 50 ms at most, so the stop conditions are tested again even when the next
        // task is far off.
        const double wait = loop.nextDue() - loop.now();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(wait, 50.0)));
    }

    for (std::size_t i = 0; i < _shotTaken.size(); ++i) {
        if (_shotTaken[i]) continue;
        const auto& shot = _options.screenshots[i];
        std::fprintf(stderr,
                     "lorvane: the screenshot at %gs is past the end of the run; written at the end: %s\n",
                     shot.seconds, shot.file.c_str());
        screenshot(shot.file);
    }
    // Read after the late screenshots, so their failures count too.
    return _failed || failures().count > _failuresBefore ? 1 : 0;
}

}  // namespace rt
