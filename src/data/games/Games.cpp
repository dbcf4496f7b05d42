#include "src/data/games/Games.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/AbstractGameRoot.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/BtnDone1.hpp"
#include "src/data/games/BtnDone2.hpp"
#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/data/games/Done_btn.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/data/games/GameChoiceClass.hpp"
#include "src/data/games/GameMultiChoice.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/data/games/GE_02_07_G001.hpp"
#include "src/data/games/GameSequencing.hpp"
#include "src/data/games/GameSingleChoice.hpp"
#include "src/data/games/ModuleGames.hpp"

namespace lorvane::data::games {

void registerClasses(rt::ClassRegistry& registry) {
    registry.add<AbstractGameRoot>("com.lorvane.data.games.AbstractGameRoot");
    registry.add<GameRoot>("com.lorvane.data.games.GameRoot");
    registry.add<GameDrag>("com.lorvane.data.games.GameDrag");
    registry.add<GameSequencing>("com.lorvane.data.games.GameSequencing");
    registry.add<GameChoiceClass>("com.lorvane.data.games.GameChoiceClass");
    registry.add<GameSingleChoice>("com.lorvane.data.games.GameSingleChoice");
    registry.add<GameMultiChoice>("com.lorvane.data.games.GameMultiChoice");
    registry.add<AnswerMessage>("com.lorvane.data.games.AnswerMessage");
    registry.add<Done_btn>("com.lorvane.data.games.Done_btn");
    registry.add<ButtonMultiChoice>("com.lorvane.data.games.ButtonMultiChoice");
    registry.add<BtnContinue>("com.lorvane.data.games.BtnContinue");
    registry.add<BtnDone1>("com.lorvane.data.games.BtnDone1");
    registry.add<BtnDone2>("com.lorvane.data.games.BtnDone2");
    registerModuleGames(registry);
    registry.add<GE_02_07_G001>(GE_02_07_G001::CLASS);
}

}  // namespace lorvane::data::games
