#pragma once
#include <string>

#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/time/Timer.hpp"

namespace lorvane::utils {

/// Holds a clip for a moment: `start` stops it, after 0.5 s steps it one frame (still stopped) and after
/// 1 s lets it play on. An "ABORT" event sent on the clip ends the wait where the clip stands.
class balloonPause : public rt::DisplayObject {
    RT_OBJECT(balloonPause, rt::DisplayObject)

public:
    static constexpr const char* ABORT = "ABORT";
    static constexpr double PAUSE_MS = 500;

    balloonPause() = default;
    explicit balloonPause(rt::Ptr<rt::Clip> clip) : _clip(std::move(clip)) {}
    static void describe(rt::ClassBuilder<balloonPause>& b);
    void onCreate() override;
    /// Starts over: the clip stops and the wait begins.
    void start();

private:
    rt::Ptr<rt::Clip> _clip;
    rt::Ptr<rt::Timer> _timer;
    rt::ScopedConnection _ticks, _abort;
};

/// Plays a clip from one frame label until another, then stops it and runs the callback (a callback
/// object, or a record of `func` and `params`); with `loop` it goes back to the start label instead and
/// never calls back. Without a clip it does nothing.
class PlayClipFrames : public rt::Object {
    RT_OBJECT(PlayClipFrames, rt::Object)

public:
    PlayClipFrames() = default;
    PlayClipFrames(rt::Ptr<rt::Clip> clip, std::string startLabel, std::string stopLabel, bool loop = false,
                   rt::Value callback = {});
    static void describe(rt::ClassBuilder<PlayClipFrames>& b);
    void onCreate() override;
    /// Stops the clip and the per-frame check.
    void cleanup();

private:
    void check();

    rt::Ptr<rt::Clip> _clip;
    std::string _startLabel, _stopLabel;
    bool _loop = false;
    rt::Value _callback;
    rt::ScopedConnection _frames;
};

}  // namespace lorvane::utils
