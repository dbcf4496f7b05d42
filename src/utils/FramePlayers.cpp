/*
 * Drives a clip from events it listens to. One type answers the ticks of its own timer, the other
 * compares the clip's label on each frame event. Both connect in onCreate, so that has to run
 * before the other methods are of use, and their listeners hold the object weakly, so a listener
 * that outlives it does nothing.
 */
#include "src/utils/FramePlayers.hpp"

#include "runtime/event/Event.hpp"
#include "runtime/event/TimerEvent.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::utils {

void balloonPause::describe(rt::ClassBuilder<balloonPause>& b) {
    b.method("start", [](balloonPause& p, const rt::Args&) { p.start(); return rt::Value(); });
}

void balloonPause::onCreate() {
    DisplayObject::onCreate();
    _timer = rt::make<rt::Timer>(PAUSE_MS, 2);
    if (!_clip) return;
    std::weak_ptr<balloonPause> self = std::static_pointer_cast<balloonPause>(shared_from_this());
    _ticks = _timer->addEventListener(rt::TimerEvent::TIMER, rt::Callback::from([self] {
        auto p = self.lock();
        if (!p) return;
        // Tick 1, at 500 ms, steps the clip by one frame; tick 2, at 1000 ms, lets it play on and
        // is the timer's last.
        if (p->_timer->currentCount() == 1) p->_clip->nextFrame();
        else p->_clip->play();
    }));
    _abort = _clip->addEventListener(ABORT, rt::Callback::from([self] {
        if (auto p = self.lock()) p->_timer->stop();
    }));
}

void balloonPause::start() {
    if (!_clip) return;
    _clip->stop();
    // Taking the count back to 0 makes the next tick number 1 again; without it, a start in the
    // middle of a wait would miss the single step.
    _timer->reset();
    _timer->start();
}

PlayClipFrames::PlayClipFrames(rt::Ptr<rt::Clip> clip, std::string startLabel, std::string stopLabel, bool loop,
                               rt::Value callback)
    : _clip(std::move(clip)), _startLabel(std::move(startLabel)), _stopLabel(std::move(stopLabel)), _loop(loop),
      _callback(std::move(callback)) {}

void PlayClipFrames::describe(rt::ClassBuilder<PlayClipFrames>& b) {
    b.method("Cleanup", [](PlayClipFrames& p, const rt::Args&) { p.cleanup(); return rt::Value(); });
}

void PlayClipFrames::onCreate() {
    Object::onCreate();
    if (!_clip) return;
    _clip->gotoAndStop(std::string_view(_startLabel));
    std::weak_ptr<PlayClipFrames> self = std::static_pointer_cast<PlayClipFrames>(shared_from_this());
    _frames = _clip->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([self] {
        if (auto p = self.lock()) p->check();
    }));
    _clip->setVisible(true);
    _clip->play();
}

void PlayClipFrames::check() {
    if (_clip->currentLabel() != _stopLabel) return;
    if (_loop) {
        _clip->gotoAndPlay(std::string_view(_startLabel));
        return;
    }
    _clip->stop();
    // Dropped before the callback runs, so the check is already off whatever the callback does
    // with the clip.
    _frames = rt::Connection();
    Func::runFunc(_callback);
}

void PlayClipFrames::cleanup() {
    if (_clip) _clip->stop();
    _frames = rt::Connection();
}

}  // namespace lorvane::utils
