/*
 * Flips the mute state on each click; the state is not stored here but read from the visibility of
 * the mute mark.
 */
#include "src/display/VolumeMute.hpp"

#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::display {

void VolumeMute::onCreate() {
    Clip::onCreate();
    _onClick = utils::memberCallback(*this, &VolumeMute::toggle);
    addEventListener(rt::MouseEvent::CLICK, _onClick);
}

// Finds the pieces anew on each click and skips those that are missing; without the mark, every
// click mutes.
void VolumeMute::toggle() {
    auto mark = getChildByName("mcVolumeMute");
    rt::Ptr<rt::DisplayObject> colour;
    if (auto holder = parent())
        if (auto slider = std::dynamic_pointer_cast<rt::Container>(holder->getChildByName("volumeSlider")))
            if (auto track = std::dynamic_pointer_cast<rt::Container>(slider->getChildByName("track")))
                colour = track->getChildByName("color");
    // Read before the mark changes, since all three updates depend on the old state.
    const bool muted = mark && mark->visible();
    if (mark) mark->setVisible(!muted);
    if (colour) colour->setVisible(muted);
    if (auto player = Global::audio()) player->setMute(!muted);
}

}  // namespace lorvane::display
