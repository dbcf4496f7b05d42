#include "src/data/symbols/ScreenSymbols.hpp"

#include <algorithm>

#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/CounterBase.hpp"
#include "src/display/CounterStatus.hpp"
#include "src/media/Audio.hpp"

namespace lorvane::data::symbols {

void Summary::onCreate() {
    SymbolRoot::onCreate();
    if (auto audio = Global::audio()) audio->playEffect("sfxCheer");
    addFrameBehaviour("sfxWhistle", rt::Callback::from([] {
        if (auto audio = Global::audio()) audio->playSound("sfxWhistle", {}, rt::Value::dict({{"isOverlap", true}}));
    }));
    showStarsWon();
}

void Summary::showStarsWon() {
    auto holder = std::dynamic_pointer_cast<rt::Container>(getChildByName("mcStars"));
    if (!holder) return;
    const auto& tracker = Global::moduleTracker();
    auto stars = [&tracker](const char* item) {
        const auto value = tracker ? tracker->getTrackingItem(item) : std::nullopt;
        return value ? value->value.toInt() : 0;
    };
    const int total = std::max(0, stars(TrackingDataItem::TEST_STAR_TOTAL));
    // A game slide played again counts its stars again: the row shows at most every star filled.
    const int won = std::clamp(stars(TrackingDataItem::TEST_STAR_GET), 0, total);
    holder->setVisible(total > 0);
    if (total == 0) return;
    // The slots sit in a plain container: the work flow stops and plays an animation item with every
    // clip inside it, which would put the filled slots back on their first frame.
    auto row = rt::make<rt::Container>();
    row->setName(STARS);
    holder->addChild(row);

    auto slots = display::CounterBase::slotsOf(display::ControlPanel::counterIcon(), total);
    double width = 0;
    double height = 0;
    for (const auto& slot : slots) {
        if (slot->frameOfLabel(display::CounterStatus::EMPTY) > 0) slot->gotoAndStop(display::CounterStatus::EMPTY);
        else slot->gotoAndStop(1);
        width = std::max(width, slot->width());
        height = std::max(height, slot->height());
    }
    const double step = width + STAR_GAP;
    const double scale = std::min(STAR_SCALE, ROW_WIDTH / std::max(1.0, step * total - STAR_GAP));
    for (int k = 0; k < total; ++k) {
        const auto& slot = slots[static_cast<std::size_t>(k)];
        // A filled slot rests on its last frame, where the counter's fill ends.
        if (k < won) slot->gotoAndStop(slot->totalFrames());
        slot->setScaleX(scale);
        slot->setScaleY(scale);
        // The row is centred on the holder's origin, both ways.
        slot->setX((k * step - (step * total - STAR_GAP) / 2) * scale);
        slot->setY(-height * scale / 2);
        row->addChild(slot);
    }
}

void Summary::gc() {
    removeFrameBehaviour("sfxWhistle");
    SymbolRoot::gc();
}

}  // namespace lorvane::data::symbols
