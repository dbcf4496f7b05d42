#pragma once
#include <memory>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/event/Event.hpp"

namespace lorvane::utils {

/// A callback that runs `hook(owner, event)` for as long as `owner` lives, without keeping it alive:
/// what a display object hands to its children, the stage or the hub. `event` is the first argument
/// as an event (null when there is none). Main thread only.
///
///     knob->addEventListener(rt::MouseEvent::MOUSE_DOWN,
///                            ownerCallback(*this, [](SliderPanel& p, const rt::Ptr<rt::Event>&) { p.pressKnob(); }));
template <class Owner, class Hook>
rt::Callback ownerCallback(Owner& owner, Hook hook) {
    std::weak_ptr<rt::Object> weak = owner.weak_from_this();
    return rt::Callback([weak, hook](const rt::Args& args) -> rt::Value {
        if (auto self = std::static_pointer_cast<Owner>(weak.lock()))
            hook(*self, args.empty() ? nullptr : args[0].template as<rt::Event>());
        return {};
    });
}

}  // namespace lorvane::utils
