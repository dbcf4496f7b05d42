#pragma once

namespace rt {
class ClassRegistry;
}

namespace lorvane::data::games {

/// Registers the module games ("com.lorvane.data.games." followed by the game id) and their skeleton
/// "XX_00_00_G000".
void registerModuleGames(rt::ClassRegistry& registry);

}  // namespace lorvane::data::games
