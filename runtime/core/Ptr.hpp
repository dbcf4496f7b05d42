#pragma once
#include <memory>
#include <utility>

namespace rt {

/// Shared ownership of runtime objects; display objects are always held this way.
template <class T>
using Ptr = std::shared_ptr<T>;

/// Makes a runtime object and runs its `onCreate()` (the part of its construction that needs the object
/// to be shared already: listeners capturing weak_from_this, children that link back). Objects made
/// from a package definition are built by the class domain instead, which makes the timeline's first
/// children before `onCreate`.
template <class T, class... A>
[[nodiscard]] Ptr<T> make(A&&... args) {
    auto object = std::make_shared<T>(std::forward<A>(args)...);
    object->onCreate();
    return object;
}

}  // namespace rt
