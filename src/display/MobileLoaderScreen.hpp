#pragma once
#include <array>
#include <string>

#include "runtime/text/TextField.hpp"
#include "src/display/MobileLoaderScreenBase.hpp"

namespace lorvane::display {

/// The full module menu: a strand page (`btnList`: `DABtn`, `ALBtn`, `MEBtn`, `GEBtn`, `NOBtn`) whose
/// light moves from button to button every 1.5 s until the first strand press, a level page per
/// strand (`levelList.<strand>Level`, level buttons "level1".., an opening clip `mc`), and an item page
/// per strand (`itemList.<strand>Items`, frame N holding the module items "item<id>" of level N), with
/// Back (`controlPanel.btnBack`) and the spelling choice (`spelling_mc.mc0` Canadian, `mc1` US, each
/// with a mark `mc`: frame 1 chosen). A strand or level press blocks all input for 0.5 s before the
/// next page shows. Starts on the strand page with Canadian spelling.
///
///     screen->screenIs();   // "module", "level" or "item"
class MobileLoaderScreen : public MobileLoaderScreenBase {
    RT_OBJECT(MobileLoaderScreen, MobileLoaderScreenBase)

public:
    /// Milliseconds between two steps of the highlight cycle.
    static constexpr double HIGHLIGHT_DELAY = 1500;
    /// Seconds a strand or level press blocks the menu.
    static constexpr double PRESS_BLOCK = 0.5;
    /// The strand buttons in cycle order.
    static constexpr std::array<const char*, 5> btnArr{"DABtn", "ALBtn", "MEBtn", "GEBtn", "NOBtn"};

    static void describe(rt::ClassBuilder<MobileLoaderScreen>& b);
    void onCreate() override;

    /// The page shown: "module" (strands), "level" or "item".
    [[nodiscard]] const std::string& screenIs() const { return _screenIs; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& lastModule() const { return _lastModule; }
    [[nodiscard]] const std::string& currentLevelS() const { return _currentLevelS; }
    [[nodiscard]] bool hightLightFlag() const { return _hightLightFlag; }
    /// The titles that depend on the spelling: text field name -> {"ca", "us"}.
    [[nodiscard]] static rt::Value topicOptions();
    /// The catalogue of the menu's modules: strand code -> its ids, by level and number.
    [[nodiscard]] static rt::Value moduleNameList();

    // ---- steps (the buttons' click handlers call them)
    void initModule();
    void chooseModule(const rt::Ptr<rt::Clip>& strandButton);
    void showLevel(const std::string& strand);
    void chooseLevel(const rt::Ptr<rt::Clip>& levelButton);
    void backClick(const rt::Ptr<rt::Clip>& button);
    void spellingClick(const rt::Ptr<rt::Clip>& choice);
    void moduleItemClick(const rt::Ptr<rt::Clip>& item);

private:
    void highlightStep();
    /// A clear shade over the whole menu for `PRESS_BLOCK` seconds, then `then`.
    void blockThen(rt::Callback then);
    void hidePages(const char* list);
    /// The spelling-dependent title text of `field` for the current language.
    void setTopic(const rt::Ptr<rt::TextField>& field);

    std::string _screenIs;
    rt::Ptr<rt::Clip> _lastModule;
    std::string _currentLevelS;
    rt::Ptr<rt::TextField> _lastTopic;
    bool _hightLightFlag = true;
    int _index = 1;
    rt::Ptr<rt::Container> _shade;
    rt::Callback _onStrand, _onLevel, _onBack, _onSpelling, _onItem, _onHighlight;
};

}  // namespace lorvane::display
