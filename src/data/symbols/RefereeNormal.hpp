#pragma once
#include "src/data/symbols/RefereeBase.hpp"

namespace lorvane::data::symbols {

/// The referee whose bubble fits its text ("com.lorvane.data.symbols.RefereeNormal"): the bubble's
/// field is 500 wide at (25, 10) and 35 high per line, its background 550 wide and 15 higher than the
/// field; a text wider than 490 widens both to the left, so the field's right edge stays at 525.
///
///     Referee::normal()->show("refGoodJob");   // slides in, reads, leaves 1 s later
class RefereeNormal : public RefereeBase {
    RT_OBJECT(RefereeNormal, RefereeBase)

public:
    static constexpr double FIELD_WIDTH = 500;
    static constexpr double LINE_HEIGHT = 35;
    static constexpr double BUBBLE_WIDTH = 550;

    static void describe(rt::ClassBuilder<RefereeNormal>& b);

    /// Fits the bubble to the text of `id`, slides the referee in, then `say`.
    void show(const rt::Value& id) override;
    /// Reads the text of `id` in the bubble; the overlay leaves `delayTime` seconds after.
    void say(const rt::Value& id) { read(id.toString()); }
};

}  // namespace lorvane::data::symbols
