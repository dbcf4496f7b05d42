/*
 * Ties four widget classes to the full names by which they are created at run time. NumberLine and
 * its ticks are registered by NumberLine's own registerClasses.
 */
#include "src/data/games/gameComponent/GameComponents.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/gameComponent/GymBear.hpp"
#include "src/data/games/gameComponent/NumberTile.hpp"
#include "src/data/games/gameComponent/PlusMinusCalculator.hpp"
#include "src/data/games/gameComponent/SlidingTiles.hpp"

namespace lorvane::data::games::gameComponent {

// The names are plain strings, so renaming a C++ class leaves them, and content that uses them,
// unchanged.
void registerClasses(rt::ClassRegistry& registry) {
    registry.add<GymBear>("com.lorvane.data.games.gameComponent.GymBear");
    registry.add<NumberTile>("com.lorvane.data.games.gameComponent.NumberTile");
    registry.add<SlidingTiles>("com.lorvane.data.games.gameComponent.SlidingTiles");
    registry.add<PlusMinusCalculator>("com.lorvane.data.games.gameComponent.PlusMinusCalculator");
}

}  // namespace lorvane::data::games::gameComponent
