/*
 * Both kinds of spin run on one frame listener held in _frames, so a new spin takes the place of
 * the one under way and stop ends whichever runs. A timed spin fixes its stop first; stepToStop
 * then eases the pointer there, runs the callback and lets stop record the place. That place is
 * shared by all spinners, and onCreate gives it to the next pointer.
 */
#include "src/utils/Spinner.hpp"

#include <cmath>

#include "runtime/core/Trace.hpp"
#include "runtime/event/Event.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::utils {

Spinner::Spinner(rt::Ptr<rt::DisplayObject> pointer, std::vector<double> stops) : _pointer(std::move(pointer)) {
    // The angles go to the shared list, not to this spinner, so building another one with other
    // stops also changes where this one lands.
    setStops(std::move(stops));
}

void Spinner::describe(rt::ClassBuilder<Spinner>& b) {
    b.property("colour", &Spinner::colour)
        .property("numColours", &Spinner::numColours)
        .method("Spin", [](Spinner& s, const rt::Args&) { s.spin(); return rt::Value(); })
        .method("Stop", [](Spinner& s, const rt::Args&) { s.stop(); return rt::Value(); })
        .method("SpinRandomValue", [](Spinner& s, const rt::Args& a) {
            // Without a second argument the index is -1, which leaves the choice of the stop to
            // the spin.
            s.spinRandomValue(a.empty() ? rt::Value() : a[0], a.size() > 1 ? static_cast<int>(a[1].toNumber()) : -1);
            return rt::Value();
        });
}

void Spinner::onCreate() {
    Clip::onCreate();
    if (!_pointer) return;
    _pointer->setRotation(lastPosition_());
    std::weak_ptr<Spinner> self = std::static_pointer_cast<Spinner>(shared_from_this());
    // A pointer taken off the stage ends the spin, and its place is still recorded. The listener
    // sits on the pointer, so it holds the spinner weakly and does not keep it alive.
    _removed = _pointer->addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::Callback::from([self] {
        if (auto s = self.lock()) s->stop();
    }));
}

std::vector<double>& Spinner::angles_() {
    static std::vector<double> shared;
    return shared;
}

int& Spinner::lastPosition_() {
    static int shared = 0;
    return shared;
}

double Spinner::easeOut(double t, double b, double c, double d) { return Tween::circularOut(t, b, c, d); }

void Spinner::spin() {
    if (!_pointer) return;
    _frames = addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([this] {
        _pointer->setRotation(_pointer->rotation() + FREE_STEP);
    }));
}

void Spinner::spinRandomValue(const rt::Value& callback, int index) {
    const int count = numColours();
    if (!_pointer || count == 0 || index >= count) {
        rt::trace("Spinner: no stop " + std::to_string(index) + " among " + std::to_string(count));
        return;
    }
    _completedCallback = callback;
    _value = index >= 0 ? index : static_cast<int>(std::lround(Random::uniform() * (count - 1)));
    _startRotation = static_cast<int>(_pointer->rotation());
    // This is the distance to turn, not the final angle, because easeOut adds it to the start.
    // From 30 to a stop at 90 it is 90 + 1080 - 30 = 1140, and the last step sets 30 + 1140 =
    // 1170, three whole turns plus 90.
    _endRotation = static_cast<int>(angles_()[static_cast<std::size_t>(_value)] + 1080 - _startRotation);
    _time = 0;
    _frames = addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([this] { stepToStop(); }));
}

void Spinner::stepToStop() {
    ++_time;
    _pointer->setRotation(easeOut(_time, _startRotation, _endRotation, SPIN_TIME));
    if (_time < SPIN_TIME) return;
    // Moved out of the field before it runs, so a callback that calls stop, which clears the
    // field, does not release the value being run.
    auto callback = std::move(_completedCallback);
    _completedCallback = rt::Value();
    Func::runFunc(callback);
    stop();
}

void Spinner::stop() {
    if (_pointer) lastPosition_() = static_cast<int>(_pointer->rotation());
    _completedCallback = rt::Value();
    _frames = rt::Connection();
}

}  // namespace lorvane::utils
