#pragma once
#include "src/data/symbols/RefereeBase.hpp"

namespace lorvane::data::symbols {

/// The referee whose bubble keeps the sizes of its art ("com.lorvane.data.symbols.RefereeStrategy"):
/// it slides in, reads the text of the id in the bubble and leaves, as `RefereeNormal` does.
class RefereeStrategy : public RefereeBase {
    RT_OBJECT(RefereeStrategy, RefereeBase)

public:
    static void describe(rt::ClassBuilder<RefereeStrategy>& b);

    void show(const rt::Value& id) override;
    void say(const rt::Value& id) { read(id.toString()); }
};

}  // namespace lorvane::data::symbols
