#include "src/data/games/Games.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/AbstractGameRoot.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

void registerClasses(rt::ClassRegistry& registry) {
    registry.add<AbstractGameRoot>("com.lorvane.data.games.AbstractGameRoot");
    registry.add<GameRoot>("com.lorvane.data.games.GameRoot");
}

}  // namespace lorvane::data::games
