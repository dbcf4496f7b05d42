#pragma once
#include <string_view>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// The child `name` of `holder` as a T; when the art has none, or one of another class, a new bare T
/// that is never put on screen, so the owner works on without that part.
///
///     _btnPlay = artChild<ExitShowPlay>(*this, "btnPlay");
template <class T>
[[nodiscard]] rt::Ptr<T> artChild(const rt::Container& holder, std::string_view name) {
    if (auto child = std::dynamic_pointer_cast<T>(holder.getChildByName(name))) return child;
    return rt::make<T>();
}

/// The art's display object `name` of any kind (a shape, a clip...), or a new empty clip that is never
/// put on screen.
[[nodiscard]] inline rt::Ptr<rt::DisplayObject> artPart(const rt::Container& holder, std::string_view name) {
    if (auto child = holder.getChildByName(name)) return child;
    return rt::make<rt::Clip>();
}

}  // namespace lorvane::display
