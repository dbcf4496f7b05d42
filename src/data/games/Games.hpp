#pragma once

namespace rt {
class ClassRegistry;
}

namespace lorvane::data::games {

/// Registers the game framework's classes under their full class names ("com.lorvane.data.games.").
void registerClasses(rt::ClassRegistry& registry);

}  // namespace lorvane::data::games
