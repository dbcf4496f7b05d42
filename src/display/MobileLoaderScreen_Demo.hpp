#pragma once
#include <array>
#include <memory>

#include "src/display/MobileLoaderScreenBase.hpp"

namespace lorvane::utils {
class ScrollBar;
}

namespace lorvane::display {

/// The six-module menu: one page of six module buttons named by their ids, a settings button
/// (`btnSetUp`) that opens the settings box (`setUpBox` with `btnSpell` and `btnInfo`), the spelling
/// panel (`spelling_mc`: `mc0` Canadian, `mc1` US, each with marks `mc`, frame 1 chosen, and `mc1`,
/// frame 2 chosen, over its background `bg`) and the information panel (`infoMc`: the scrolled field
/// `txt` filled with the text "information", `scrollBarMc`, the OK button `btn`, `bg`). A press on
/// the page background `bg` closes the settings. Starts with US spelling.
class MobileLoaderScreen_Demo : public MobileLoaderScreenBase {
    RT_OBJECT(MobileLoaderScreen_Demo, MobileLoaderScreenBase)

public:
    /// The modules of the menu, in order.
    static constexpr std::array<const char*, 6> MODULES{"DA_01_02", "AL_03_01", "NO_02_01",
                                                        "GE_02_07", "ME_04_03", "ME_04_08"};
    /// Points of the information panel's scroll track.
    static constexpr int INFO_TRACK_HEIGHT = 141;
    /// Milliseconds after the settings close before the spelling panel hides.
    static constexpr double SPELLING_HIDE_DELAY = 500;

    MobileLoaderScreen_Demo();
    ~MobileLoaderScreen_Demo() override;
    static void describe(rt::ClassBuilder<MobileLoaderScreen_Demo>& b);
    void onCreate() override;

    [[nodiscard]] static rt::Value moduleNameList();

    // ---- steps (the buttons' click handlers call them)
    void toggleSettings();
    void spellClick(const rt::Ptr<rt::Clip>& button);
    void infoClick(const rt::Ptr<rt::Clip>& button);
    /// Hides the settings box now and the spelling panel 500 ms later.
    void closeSettings(const rt::Ptr<rt::Clip>& pressed = nullptr);
    void spellingClick(const rt::Ptr<rt::Clip>& choice);
    void moduleClick(const rt::Ptr<rt::Clip>& button);

private:
    /// Hides `panel` when it shows; otherwise shows it and hides the settings box.
    void togglePanel(const char* panel);
    void hideInfo(const rt::Ptr<rt::Clip>& = nullptr);

    std::unique_ptr<utils::ScrollBar> _infoScroll;
    rt::Callback _onSpell, _onInfo, _onClose, _onSpelling, _onModule, _onInfoBg, _onHideSpelling;
};

}  // namespace lorvane::display
