/*
 * Shows a control's extra content directly on the stage, placed by the owner's own matrix, and
 * takes it off again. Whether it is open is read from the content's parent, so there is no
 * separate flag to keep in step. Opening connects listeners that lead back to close(), which drops
 * them before it removes the content and calls the owner back.
 */
#include "runtime/ui/StagePopUp.hpp"

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"

namespace rt {

StagePopUp::StagePopUp(DisplayObject& owner, std::function<void()> onClosed)
    : _owner(&owner), _onClosed(std::move(onClosed)), _content(make<Container>()) {}

StagePopUp::~StagePopUp() {
    // Removes the content without going through close(), so destroying an open pop-up does not run
    // onClosed.
    if (auto parent = _content->parent()) parent->removeChild(_content);
}

bool StagePopUp::open(double below) {
    auto stage = _owner->stage();
    if (!stage) return false;
    Matrix place = _owner->concatenatedMatrix();
    // Only the origin moves; scale and rotation stay the owner's. An owner at (50, 40) with scale
    // 2 and below = 22 gives the corner (50, 84).
    const Point corner = place.apply({0, below});
    place.tx = corner.x;
    place.ty = corner.y;
    _content->setMatrix(place);
    stage->addChild(_content);
    // A press elsewhere closes: the capture phase sees it before anything below can keep it, the
    // target phase a press on the stage itself.
    auto outside = listener<MouseEvent>([this](MouseEvent& e) {
        auto target = std::dynamic_pointer_cast<DisplayObject>(e.target());
        if (!target) return;
        auto owner = std::dynamic_pointer_cast<Container>(_owner->shared_from_this());
        const bool onOwner = owner ? owner->contains(target.get()) : target.get() == _owner;
        if (!onOwner && !_content->contains(target.get())) close();
    });
    _stagePress = stage->addEventListener(MouseEvent::MOUSE_DOWN, outside, true);
    _stagePressOnStage = stage->addEventListener(MouseEvent::MOUSE_DOWN, outside);
    _ownerLeaves = _owner->addEventListener(Event::REMOVED_FROM_STAGE, Callback([this](const Args&) {
        close();
        return Value();
    }));
    return true;
}

void StagePopUp::close() {
    if (!isOpen()) return;
    _stagePress.disconnect();
    _stagePressOnStage.disconnect();
    _ownerLeaves.disconnect();
    _content->parent()->removeChild(_content);
    // Runs last, so the callback already finds isOpen() false.
    if (_onClosed) _onClosed();
}

}  // namespace rt
