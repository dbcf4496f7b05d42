/*
 * Adds the module games' target lookup, speech silencing and input shade around the `GameDrag`
 * handlers.
 */
#include "src/data/games/ModuleDragGame.hpp"

#include "src/data/games/ModuleGame.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::games {

void ModuleDragGame::setDrag(const Item& item, int index) {
    // Throws before the base sets the item up if its entry has no usable `mySpot`.
    item->setFinalObjectArray(ModuleGame::acceptedSpots(topicOptions, item->mainMc()->name()));
    GameDrag::setDrag(item, index);
}

void ModuleDragGame::onDragPress(const Item& item) {
    GameDrag::onDragPress(item);
    ModuleGame::clearKaraoke();
}

void ModuleDragGame::onDragRelease(const Item& item) {
    if (shadeOnRelease) utils::Func::addShade();
    GameDrag::onDragRelease(item);
}

}  // namespace lorvane::data::games
