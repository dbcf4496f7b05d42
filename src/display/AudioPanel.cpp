/*
 * Turns presses and drags on a vertical bar into the volume. A cover lies over the bar's coloured
 * part, and `applyVolume` takes the height left uncovered as the level, so the top is loudest and
 * the bottom silent. `barPress` sets the level and then passes the press to the thumb, whose
 * handler starts a drag that `thumbMove` follows until `thumbRelease`. The cover's height and the
 * thumb's position are saved so that `setVisible` can restore them when the panel opens again.
 */
#include "src/display/AudioPanel.hpp"

#include <cmath>

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/display/ArtChild.hpp"
#include "src/display/ButtonControlVolumn.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::display {

void AudioPanel::describe(rt::ClassBuilder<AudioPanel>& b) {
    b.property("overallSlide", [](AudioPanel& o) { return rt::Value(o.overallSlide()); })
        .property("overallThumb", [](AudioPanel& o) { return rt::Value(o.overallThumb()); })
        .property("bg", [](AudioPanel& o) { return rt::Value(o.bg()); });
}

void AudioPanel::onCreate() {
    Clip::onCreate();
    // A part the art lacks is replaced by an empty one, so the handlers below use these pointers
    // without null checks.
    _slide = artChild<rt::Container>(*this, "overallSlide");
    _thumb = artPart(*this, "overallThumb");
    _bg = artPart(*this, "bg");
    _colour = artPart(*_slide, "color");
    // This "bg" belongs to the bar and is the cover; the panel's own "bg" above serves only for
    // pointer positions.
    _cover = artPart(*_slide, "bg");
    _thumb->setY(_slide->y());
    _cover->setVisible(false);
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(_thumb)) clip->gotoAndStop(1);
    // The thumb may be a plain shape, in which case the cast gives null and it is skipped.
    for (const auto& part : {_slide, std::dynamic_pointer_cast<rt::Container>(_thumb)}) {
        if (!part) continue;
        part->setMouseChildren(false);
        part->setButtonMode(true);
        part->setUseHandCursor(true);
    }
    _onBarPress = utils::memberCallback(*this, &AudioPanel::barPress);
    _onThumbPress = utils::memberCallback(*this, &AudioPanel::thumbPress);
    _onMove = utils::memberCallback(*this, &AudioPanel::thumbMove);
    _onRelease = utils::memberCallback(*this, &AudioPanel::thumbRelease);
    _slide->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onBarPress);
    _thumb->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onThumbPress);
    currentOverallSlideBgHeight = 0;
    // Holds a y position despite its name. Together with the zero cover height it describes full
    // volume, with the thumb at the top.
    currentOverallThumbX = static_cast<int>(_thumb->y());
}


void AudioPanel::setVisible(bool visible) {
    Clip::setVisible(visible);
    // Hiding changes nothing else; the restoring below is only for opening.
    if (!visible) return;
    const auto& c = _cover;
    c->setVisible(true);
    _thumb->setY(currentOverallThumbX);
    auto player = Global::audio();
    if (player && player->volume() == 0) {
        _colour->setVisible(false);
        c->setWidth(_colour->width());
    } else {
        _colour->setVisible(true);
        c->setHeight(currentOverallSlideBgHeight);
    }
}

void AudioPanel::barPress() {
    const auto& c = _cover;
    const auto& level = _colour;
    c->setVisible(true);
    level->setVisible(true);
    // The pointer is read in two spaces: `s` within the bar sizes the cover, `b` within the
    // background places the thumb.
    const double s = _slide->mouseY();
    const double b = _bg->mouseY();
    const double bottom = _slide->y() + _slide->height();
    const double thumbHeight = _thumb->height();
    // With a thumb 10 high, a press at 40 covers 45, down to the thumb's middle; a press at -8
    // would give -3 and is held at 0. At or below the bar's end the whole colour is covered, which
    // is silence.
    if (s >= _slide->height()) c->setHeight(level->height());
    else c->setHeight(std::max(0.0, s + thumbHeight / 2));
    currentOverallSlideBgHeight = c->height();
    // Keeps the thumb's lower edge on the bar: with the bar at 20, 100 high, and a thumb of 10,
    // the lowest position is 110.
    _thumb->setY(b >= bottom - thumbHeight ? bottom - thumbHeight : b);
    applyVolume();
    // Lets a press on the bar go straight on as a drag, through `thumbPress`.
    _thumb->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN));
    currentOverallThumbX = static_cast<int>(b);
}

void AudioPanel::thumbPress() {
    auto stage = this->stage();
    if (!stage) return;
    // Listens on the stage, not the thumb, so the drag goes on when the pointer slips off the
    // thumb.
    stage->addEventListener(rt::MouseEvent::MOUSE_MOVE, _onMove);
    stage->addEventListener(rt::MouseEvent::MOUSE_UP, _onRelease);
}

// Needs the same stored callbacks that `thumbPress` added, or the moves would go on changing the
// volume after the release.
void AudioPanel::thumbRelease() {
    if (auto stage = this->stage()) {
        stage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, _onMove);
        stage->removeEventListener(rt::MouseEvent::MOUSE_UP, _onRelease);
    }
}

void AudioPanel::thumbMove() {
    const auto& c = _cover;
    const auto& level = _colour;
    // The thumb first follows the pointer freely; the limits below then pull it back onto the bar.
    _thumb->setY(mouseY());
    const double s = std::trunc(_slide->mouseY());
    currentOverallThumbX = static_cast<int>(std::trunc(_bg->mouseY()));
    level->setVisible(true);
    const double top = _slide->y();
    const double lowest = _slide->y() + _slide->height() - _thumb->height();
    // Above the top nothing is covered, so the volume is full; below the lowest place everything
    // is covered, so it is zero. In between, a pointer at 30 with a thumb 10 high covers 35.
    if (_thumb->y() < top) {
        _thumb->setY(top);
        currentOverallThumbX = static_cast<int>(_thumb->y());
        c->setHeight(0);
    } else if (_thumb->y() > lowest) {
        _thumb->setY(lowest);
        currentOverallThumbX = static_cast<int>(_thumb->y());
        c->setHeight(level->height());
    } else {
        c->setHeight(s + _thumb->height() / 2);
    }
    // Must follow the cover's new height, from which the volume is worked out.
    applyVolume();
    c->setVisible(true);
    currentOverallSlideBgHeight = c->height();
}

void AudioPanel::applyVolume() {
    // With a colour 100 high and a cover of 25, the uncovered 75 is multiplied by `scare`. A
    // result of zero or less also puts the control panel's button in its muted look.
    currentVolume = (_colour->height() - _cover->height()) * scare;
    if (auto panel = Global::controlPanel<ControlPanel>()) panel->btnVolumn()->showMuted(currentVolume <= 0);
    if (auto player = Global::audio()) {
        player->setVolume(currentVolume);
        player->setBacVolume(currentVolume);
    }
}

}  // namespace lorvane::display
