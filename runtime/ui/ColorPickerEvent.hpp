#pragma once
#include <cstdint>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// An event of a colour picker that names a colour: the chosen one ("change") or the one under the
/// pointer in the open palette ("itemRollOver", "itemRollOut").
class ColorPickerEvent : public Event {
    RT_OBJECT(ColorPickerEvent, Event)

public:
    static constexpr const char* ITEM_ROLL_OVER = "itemRollOver";
    static constexpr const char* ITEM_ROLL_OUT = "itemRollOut";

    ColorPickerEvent(std::string type, std::uint32_t color) : Event(std::move(type)), color(color) {}
    static void describe(ClassBuilder<ColorPickerEvent>& b) {
        b.property("color", [](ColorPickerEvent& e) { return Value(e.color); });
    }
    [[nodiscard]] Ptr<Event> clone() const override { return make<ColorPickerEvent>(type(), color); }

    /// 0xRRGGBB.
    std::uint32_t color;
};

}  // namespace rt
