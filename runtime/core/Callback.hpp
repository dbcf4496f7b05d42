#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace rt {

class Value;
/// The arguments of a call.
using Args = std::vector<Value>;

/// A shared, comparable handle on a function of Values. Copies are the same callback: adding one twice
/// as a listener counts once, and removing or killing by it finds the original. An empty callback is
/// falsy and calling it does nothing.
///
///     rt::Callback onDone = rt::Callback([this](const rt::Args&) { finish(); return rt::Value(); });
///     rt::Callback same = onDone;   // same == onDone
class Callback {
public:
    using Fn = std::function<Value(const Args&)>;

    Callback() = default;
    /// Wraps a function of Values; an empty function gives an empty callback. A template kept away from
    /// Callback itself, so asking whether a Callback copies trivially needs no complete Value.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, Callback>>>
    explicit Callback(F&& fn) : _fn(adopt(Fn(std::forward<F>(fn)))) {}

    /// Adapts a function that takes no arguments, or all the arguments, and may return nothing.
    template <class F>
    [[nodiscard]] static Callback from(F&& f);

    /// Calls the function; an empty callback gives undefined.
    Value operator()(const Args& args) const;
    Value operator()() const;

    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(_fn); }
    friend bool operator==(const Callback& a, const Callback& b) { return a._fn == b._fn; }
    /// An ordering by identity, so callbacks can key maps.
    friend bool operator<(const Callback& a, const Callback& b) { return a._fn < b._fn; }
    [[nodiscard]] const void* identity() const { return _fn.get(); }

private:
    static std::shared_ptr<Fn> adopt(Fn fn);

    std::shared_ptr<Fn> _fn;
};

}  // namespace rt

// Value needs Callback complete; including it here lets either header come first.
#include "runtime/core/Value.hpp"
