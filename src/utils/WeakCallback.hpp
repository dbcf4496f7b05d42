#pragma once
#include <memory>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Object.hpp"

namespace lorvane::utils {

/// A callback that runs `fn(self, args)` while `self` lives and does nothing after: the form of every
/// handler an object keeps on itself or hands to others, so that it never keeps itself alive.
///
///     _onPress = weakCallback(*this, [](DraggableClip& c, const rt::Args& a) { c.press(a); });
template <class T, class F>
[[nodiscard]] rt::Callback weakCallback(T& self, F fn) {
    std::weak_ptr<rt::Object> weak = self.weak_from_this();
    return rt::Callback([weak, fn](const rt::Args& args) -> rt::Value {
        if (auto locked = weak.lock()) fn(static_cast<T&>(*locked), args);
        return {};
    });
}

}  // namespace lorvane::utils
