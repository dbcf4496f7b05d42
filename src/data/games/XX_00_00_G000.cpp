/*
 * Sets up five questions of one bout each before the base initialisation runs, and hands answers
 * to ModuleGame.
 */
#include "src/data/games/XX_00_00_G000.hpp"

#include "src/data/games/ModuleGame.hpp"

namespace lorvane::data::games {

void XX_00_00_G000::init() {
    setScreenName("show");
    setCount(5);
    setEveryBoutNumber(1);
    GameRoot::init();
}

void XX_00_00_G000::gameLogic(const rt::Value& answer) {
    (void)answer;
    ModuleGame::takeAnswer(*this);
}

}  // namespace lorvane::data::games
