#pragma once
#include <chrono>

namespace rt {

/// Milliseconds since the start of the run. In a window it follows the wall clock; in headless runs and
/// tests it is virtual and moves only when the loop advances it, so runs are deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double now() const = 0;
    [[nodiscard]] virtual bool isVirtual() const = 0;
};

/// A clock that stands still until the loop moves it.
class VirtualClock final : public Clock {
public:
    [[nodiscard]] double now() const override { return _now; }
    [[nodiscard]] bool isVirtual() const override { return true; }
    /// Moves the clock forward to `ms` (never back).
    void setNow(double ms) {
        if (ms > _now) _now = ms;
    }

private:
    double _now = 0;
};

/// The wall clock, counted from its construction.
class RealClock final : public Clock {
public:
    [[nodiscard]] double now() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
    }
    [[nodiscard]] bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace rt
