#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// The control panel's volume panel ("audioPanel"): a vertical bar `overallSlide` (its full coloured
/// level `color` under a cover `bg` that hides the colour from the top down) and a thumb
/// `overallThumb` over a background `bg`. A press on the bar or a drag of the thumb sets the audio
/// player's master and background volume together to (colour height - cover height) x `scare`, and
/// switches the Volume button's icon to muted at 0. The last state is class-wide: a panel opened again
/// shows the thumb and cover where they were left (a new panel starts with the thumb at the top).
class AudioPanel : public rt::Clip {
    RT_OBJECT(AudioPanel, rt::Clip)

public:
    /// Volume per point of uncovered colour.
    static constexpr double scare = 0.006;
    /// The last volume a panel set.
    static inline double currentVolume = 1;
    /// The remembered vertical position of the thumb.
    static inline int currentOverallThumbX = 0;
    /// The remembered cover height.
    static inline double currentOverallSlideBgHeight = 0;

    static void describe(rt::ClassBuilder<AudioPanel>& b);
    /// The thumb at the bar's top, the cover hidden, the bar and the thumb taking presses.
    void onCreate() override;
    /// Showing restores the remembered state (the colour hidden while the volume is 0).
    void setVisible(bool visible) override;

    [[nodiscard]] const rt::Ptr<rt::Container>& overallSlide() const { return _slide; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& overallThumb() const { return _thumb; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& bg() const { return _bg; }

private:
    void barPress();
    void thumbPress();
    void thumbMove();
    void thumbRelease();
    /// `currentVolume` from the cover, the icon, and the player's volumes.
    void applyVolume();

    rt::Ptr<rt::Container> _slide;
    rt::Ptr<rt::DisplayObject> _thumb;
    rt::Ptr<rt::DisplayObject> _bg;
    /// The bar's colour and its cover.
    rt::Ptr<rt::DisplayObject> _colour;
    rt::Ptr<rt::DisplayObject> _cover;
    rt::Callback _onBarPress;
    rt::Callback _onThumbPress;
    rt::Callback _onMove;
    rt::Callback _onRelease;
};

}  // namespace lorvane::display
