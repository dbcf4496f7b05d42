/*
 * Binds the game classes to the full names under which the class registry knows them, with one add
 * call for each class.
 */
#include "src/data/games/ModuleGames.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/AL_03_01_G001.hpp"
#include "src/data/games/DA_01_02_G001.hpp"
#include "src/data/games/GE_02_07_G001.hpp"
#include "src/data/games/ME_04_08_G001.hpp"
#include "src/data/games/ME_04_03_G001.hpp"
#include "src/data/games/NO_02_01_G001.hpp"
#include "src/data/games/XX_00_00_G000.hpp"

namespace lorvane::data::games {

void registerModuleGames(rt::ClassRegistry& registry) {
    // This name and the next are literals that must be kept in step by hand; the entries below
    // take theirs from the class's CLASS constant.
    registry.add<XX_00_00_G000>("com.lorvane.data.games.XX_00_00_G000");
    registry.add<AL_03_01_G001>("com.lorvane.data.games.AL_03_01_G001");
    registry.add<NO_02_01_G001>(NO_02_01_G001::CLASS);
    registry.add<GE_02_07_G001>(GE_02_07_G001::CLASS);
    registry.add<DA_01_02_G001>(DA_01_02_G001::CLASS);
    registry.add<ME_04_08_G001>(ME_04_08_G001::CLASS);
    registry.add<ME_04_03_G001>(ME_04_03_G001::CLASS);
}

}  // namespace lorvane::data::games
