#pragma once
#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "src/display/RecordPanel.hpp"

namespace lorvane::data::symbols {

/// The self-reflection screen ("com.lorvane.data.symbols.SelfReflection"), an animation symbol that a
/// slide's `animation` work item named "SelfReflection" puts on the module root: the feelings slider
/// (`display::SliderPanel`, placed by the art) and the record panel, its child "recordPanel". The work
/// item's clean-up calls `gc`, which cleans up the record panel; the slider cleans itself up when the
/// screen leaves the stage.
///
///     <flow type="animation" name="SelfReflection"/>   <!-- a slide of the module script -->
class SelfReflection : public rt::Clip {
    RT_OBJECT(SelfReflection, rt::Clip)

public:
    static constexpr const char* CLASS = "com.lorvane.data.symbols.SelfReflection";

    static void describe(rt::ClassBuilder<SelfReflection>& b);
    /// Keeps the child "recordPanel" (none when the art has no record panel).
    void onCreate() override;

    [[nodiscard]] const rt::Ptr<display::RecordPanel>& recordPanel() const { return _recordPanel; }
    /// The record panel's clean-up.
    void gc();

    /// The code classes of the screen's art: the holder, the slider, the record panel and its buttons.
    static void registerClasses(rt::ClassRegistry& registry);

private:
    rt::Ptr<display::RecordPanel> _recordPanel;
};

}  // namespace lorvane::data::symbols
