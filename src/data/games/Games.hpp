#pragma once

namespace rt {
class ClassRegistry;
}

namespace lorvane::data::games {

/// Registers the game framework's classes under their full class names: the game base and the drag
/// template ("com.lorvane.data.games."), the answer feedback and game buttons ("com.lorvane.display.").
void registerClasses(rt::ClassRegistry& registry);

}  // namespace lorvane::data::games
