/*
 * Holds the record panel found in the screen's art, passes the clean-up on to it and registers the
 * classes that the art needs.
 */
#include "src/data/symbols/SelfReflection.hpp"

#include "src/display/ButtonPlay.hpp"
#include "src/display/ButtonRecord.hpp"
#include "src/display/ButtonStop.hpp"
#include "src/display/ButtonSubmit.hpp"
#include "src/display/SliderPanel.hpp"

namespace lorvane::data::symbols {

void SelfReflection::describe(rt::ClassBuilder<SelfReflection>& b) {
    b.property("recordPanel", [](SelfReflection& s) { return rt::Value(s.recordPanel()); })
        .method("gc", [](SelfReflection& s, const rt::Args&) {
            s.gc();
            return rt::Value();
        });
}

void SelfReflection::onCreate() {
    Clip::onCreate();
    // The cast gives null both for a missing child and for one of another class; `gc` allows for
    // that.
    _recordPanel = std::dynamic_pointer_cast<display::RecordPanel>(getChildByName("recordPanel"));
}

// The pointer is kept afterwards, so a second call reaches the panel again.
void SelfReflection::gc() {
    if (_recordPanel) _recordPanel->gc();
}

// The buttons are registered under names spelled out here, which must match the art's class names
// exactly.
void SelfReflection::registerClasses(rt::ClassRegistry& registry) {
    registry.add<SelfReflection>(CLASS);
    registry.add<display::SliderPanel>(display::SliderPanel::CLASS);
    registry.add<display::RecordPanel>(display::RecordPanel::CLASS);
    registry.add<display::ButtonRecord>("com.lorvane.display.ButtonRecord");
    registry.add<display::ButtonStop>("com.lorvane.display.ButtonStop");
    registry.add<display::ButtonSubmit>("com.lorvane.display.ButtonSubmit");
    registry.add<display::ButtonPlay>("com.lorvane.display.ButtonPlay");
}

}  // namespace lorvane::data::symbols
