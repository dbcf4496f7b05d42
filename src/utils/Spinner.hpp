#pragma once
#include <vector>

#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"

namespace lorvane::utils {

/// Turns the pointer of a spinner wheel: freely, 20 degrees a frame until stopped, or to one of its stop
/// angles in 50 frames with a circular ease-out after three whole turns. The stop angles and the place
/// where the last spin ended are shared by every spinner: a new spinner's pointer starts there.
///
///     auto spinner = rt::make<Spinner>(pointer, std::vector<double>{0, 90, 180, 270});
///     spinner->spinRandomValue(onStopped);   // later spinner->colour() is the stop chosen
class Spinner : public rt::Clip {
    RT_OBJECT(Spinner, rt::Clip)

public:
    static constexpr int SPIN_TIME = 50;
    static constexpr double FREE_STEP = 20;

    Spinner() = default;
    Spinner(rt::Ptr<rt::DisplayObject> pointer, std::vector<double> stops);
    static void describe(rt::ClassBuilder<Spinner>& b);
    void onCreate() override;

    /// Replaces the stop angles of every spinner.
    static void setStops(std::vector<double> angles) { angles_() = std::move(angles); }
    [[nodiscard]] static int lastPosition() { return lastPosition_(); }
    static double easeOut(double t, double b, double c, double d);

    /// Free spin until `stop`.
    void spin();
    /// Spins to stop `index` (a random one when below 0) and then runs `callback` (a callback object).
    /// Without stops, or with an index past them, it traces and does not spin.
    void spinRandomValue(const rt::Value& callback = {}, int index = -1);
    /// Ends either spin where the pointer stands and records that place; no callback runs.
    void stop();
    [[nodiscard]] int colour() const { return _value; }
    [[nodiscard]] int numColours() const { return static_cast<int>(angles_().size()); }

private:
    static std::vector<double>& angles_();
    static int& lastPosition_();
    void endSpins();
    void stepToStop();

    rt::Ptr<rt::DisplayObject> _pointer;
    int _value = 0;
    int _startRotation = 0;
    int _endRotation = 0;
    int _time = 0;
    rt::Value _completedCallback;
    rt::ScopedConnection _frames;
    rt::ScopedConnection _removed;
};

}  // namespace lorvane::utils
