#pragma once
#include "runtime/event/EventDispatcher.hpp"

namespace lorvane::load {

/// An event dispatcher with nothing of its own, for code that wants a queue object to listen on.
class LoadQueue : public rt::EventDispatcher {
    RT_OBJECT(LoadQueue, rt::EventDispatcher)
};

}  // namespace lorvane::load
