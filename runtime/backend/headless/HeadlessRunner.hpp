#pragma once
#include <string>
#include <vector>

#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {

class Stage;

/// Runs the app without a window: on the virtual clock as fast as it can (or on the wall clock with
/// `realtime`), for a number of frames or seconds, or until a quit step or the application's close
/// request; plays the input script's steps and writes the screenshots at their times. A screenshot due
/// after the end of the run is written at the end. Messages about the run go to standard error.
///
///     rt::HeadlessRunner runner(stage, options, script);
///     return runner.run();
class HeadlessRunner {
public:
    HeadlessRunner(Ptr<Stage> stage, const LaunchOptions& options, InputScript script);
    /// Cancels the steps and screenshots that have not come yet.
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    /// Runs to the end; 0, or 1 when a screenshot could not be written or the run failed (a failure
    /// reported to `rt::reportFailure` during the run, such as a load error box; memory that ran out
    /// ends the run at once).
    int run();
    /// Says `message` on standard error; the run goes on and ends with 1 (a screenshot or the audio
    /// output file that can not be written).
    void reportFailure(const std::string& message);
    /// Reports the failure and ends the run at once (the top-level package that did not load: nothing
    /// else would happen in the run).
    void fail(const std::string& message);

    /// Picture size of the screenshots (the visible area at scale 1 by default).
    void setScreenshotSize(int widthPx, int heightPx) {
        _shotWidth = widthPx;
        _shotHeight = heightPx;
    }

private:
    void scheduleSteps();
    void perform(const InputStep& step);
    void screenshot(const std::string& file);
    [[nodiscard]] bool finished() const;

    Ptr<Stage> _stage;
    LaunchOptions _options;
    InputScript _script;
    std::vector<bool> _shotTaken;
    std::vector<Loop::TaskId> _tasks;
    std::uint64_t _firstFrame = 0;
    /// `rt::failures().count` when the run began.
    std::size_t _failuresBefore = 0;
    int _shotWidth = 1067;
    int _shotHeight = 600;
    bool _quit = false;
    bool _failed = false;
};

}  // namespace rt
