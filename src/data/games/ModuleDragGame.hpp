#pragma once
#include "src/data/games/GameDrag.hpp"

namespace lorvane::data::games {

/// What the module games on the drag template share: each item's accepted targets from the `mySpot`
/// of its `topicOptions` entry (a list, or one display object; anything else fails with "setDrag
/// Err"), a press that also silences the speech being read, and a release that blocks input before
/// the judgement when `shadeOnRelease` is set.
class ModuleDragGame : public GameDrag {
    RT_OBJECT(ModuleDragGame, GameDrag)

public:
    void setDrag(const Item& item, int index) override;
    void onDragPress(const Item& item) override;
    void onDragRelease(const Item& item) override;

protected:
    bool shadeOnRelease = true;
};

}  // namespace lorvane::data::games
