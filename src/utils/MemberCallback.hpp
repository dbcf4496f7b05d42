#pragma once
#include <memory>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/event/Event.hpp"

namespace lorvane::utils {

/// A callback that runs `member` of `object` while the object lives: it holds the object weakly, so a
/// node can keep it (as a listener, a tween's completion) without keeping itself alive.
///
///     _onPlayed = memberCallback(*this, &ButtonControlRepeat::played);
template <class T>
[[nodiscard]] rt::Callback memberCallback(T& object, void (T::*member)()) {
    std::weak_ptr<rt::Object> weak = object.weak_from_this();
    return rt::Callback::from([weak, member] {
        if (auto self = std::static_pointer_cast<T>(weak.lock())) ((*self).*member)();
    });
}

/// The same for a handler of the event it is called with (null when it is called without one).
template <class T>
[[nodiscard]] rt::Callback memberCallback(T& object, void (T::*member)(const rt::Ptr<rt::Event>&)) {
    std::weak_ptr<rt::Object> weak = object.weak_from_this();
    return rt::Callback([weak, member](const rt::Args& args) {
        if (auto self = std::static_pointer_cast<T>(weak.lock()))
            ((*self).*member)(args.empty() ? nullptr : args[0].template as<rt::Event>());
        return rt::Value();
    });
}

}  // namespace lorvane::utils
