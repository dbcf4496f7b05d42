#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {

/// The debug overlay that names the current slide and work item ("go : NO_02_01_G001"), one per run
/// (`Global::slideInformation()`): a red, centred one-line field `slide_txt` with a white glow, at
/// alpha 0.6, across the top of the stage. The field is put in only while the config's debug switch
/// `slideInformation` is on; the start-up shell then shows the overlay below the loading screen. The
/// work flow calls `refresh` as each item of the main flow starts.
class SlideInformation : public rt::Container {
    RT_OBJECT(SlideInformation, rt::Container)

public:
    static constexpr double FIELD_WIDTH = 400;
    static constexpr double FIELD_HEIGHT = 45;
    static constexpr double FONT_SIZE = 20;
    static constexpr std::uint32_t COLOR = 0xFF0000;

    static void describe(rt::ClassBuilder<SlideInformation>& b);
    /// Installs the overlay as the hub's `slideInformation`, cleaned up by `gc`.
    static void install();
    void onCreate() override;

    /// The current slide's name, " : " and the item's `name` (of its attribute record).
    void refresh(const rt::Value& params);
    /// Clears the selection and the text.
    void gc();
    [[nodiscard]] const rt::Ptr<rt::TextField>& slide_txt() const { return _field; }

private:
    void fieldOnStage();
    void stageReleased(const rt::Ptr<rt::Event>& event);
    void clearSelection();

    rt::Ptr<rt::TextField> _field;
    rt::Callback _onFieldOnStage, _onFieldOut, _onStageUp;
};

}  // namespace lorvane::display
