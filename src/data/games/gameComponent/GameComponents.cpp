#include "src/data/games/gameComponent/GameComponents.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/gameComponent/PlusMinusCalculator.hpp"

namespace lorvane::data::games::gameComponent {

void registerClasses(rt::ClassRegistry& registry) {
    registry.add<PlusMinusCalculator>("com.lorvane.data.games.gameComponent.PlusMinusCalculator");
}

}  // namespace lorvane::data::games::gameComponent
