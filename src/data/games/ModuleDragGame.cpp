#include "src/data/games/ModuleDragGame.hpp"

#include "runtime/core/Error.hpp"
#include "src/Global.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::games {

void ModuleDragGame::setDrag(const Item& item, int index) {
    const rt::Value entry = topicOptions.isDict() ? topicOptions.asDict().get(item->mainMc()->name()) : rt::Value();
    const rt::Value spots = entry.isDict() ? entry.asDict().get("mySpot") : rt::Value();
    if (spots.isList()) item->setFinalObjectArray(spots);
    else if (spots.as<rt::DisplayObject>()) item->setFinalObjectArray(rt::Value::list({spots}));
    else throw rt::Error("setDrag Err");
    GameDrag::setDrag(item, index);
}

void ModuleDragGame::onDragPress(const Item& item) {
    GameDrag::onDragPress(item);
    if (auto karaoke = Global::speechKaraoke<text::TextKaraoke>()) karaoke->clear();
}

void ModuleDragGame::onDragRelease(const Item& item) {
    if (shadeOnRelease) utils::Func::addShade();
    GameDrag::onDragRelease(item);
}

}  // namespace lorvane::data::games
