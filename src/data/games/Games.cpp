#include "src/data/games/Games.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/AbstractGameRoot.hpp"
#include "src/display/AnswerMessage.hpp"
#include "src/display/BtnDone1.hpp"
#include "src/display/BtnDone2.hpp"
#include "src/display/ButtonMultiChoice.hpp"
#include "src/display/Done_btn.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

void registerClasses(rt::ClassRegistry& registry) {
    registry.add<AbstractGameRoot>("com.lorvane.data.games.AbstractGameRoot");
    registry.add<GameRoot>("com.lorvane.data.games.GameRoot");
    registry.add<GameDrag>("com.lorvane.data.games.GameDrag");
    registry.add<display::AnswerMessage>("com.lorvane.display.AnswerMessage");
    registry.add<display::Done_btn>("com.lorvane.display.Done_btn");
    registry.add<display::ButtonMultiChoice>("com.lorvane.display.ButtonMultiChoice");
    registry.add<display::BtnContinue>("com.lorvane.display.BtnContinue");
    registry.add<display::BtnDone1>("com.lorvane.display.BtnDone1");
    registry.add<display::BtnDone2>("com.lorvane.display.BtnDone2");
}

}  // namespace lorvane::data::games
