#pragma once
#include "runtime/display/Container.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "src/display/ProgressBar.hpp"

namespace lorvane::display {

/// The full-stage loading overlay: from the bottom, a white veil at half alpha that takes the pointer
/// input, the loading animation and the progress bar. One for the whole run (`Global.loadingScreen`);
/// each module load gives it a new animation, which `gc` drops at the module's end.
///
///     auto screen = LoadingScreen::fromHub();
///     screen->setProgressBar(bar);
///     screen->setLoadingAnimation(loadingSymbol);   // placed at (0, 0), directly below the bar
///     screen->show();
class LoadingScreen final : public rt::Container {
    RT_OBJECT(LoadingScreen, rt::Container)

public:
    /// Registers the code classes of the loading symbols that packages bind to: the two bars, the
    /// loading symbol and the notice clip.
    static void registerClasses(rt::ClassRegistry& registry);
    /// The hub's loading screen (`Global.loadingScreen`), made on first use.
    [[nodiscard]] static rt::Ptr<LoadingScreen> fromHub();
    void onCreate() override;

    /// The veil, made with the screen.
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& loadingMask() const { return _loadingMask; }
    [[nodiscard]] const rt::Ptr<rt::Container>& loadingAnimation() const { return _loadingAnimation; }
    /// Takes the previous animation off the screen and puts `animation` at (0, 0), directly below the
    /// bar when the bar is on the screen, else on top.
    void setLoadingAnimation(const rt::Ptr<rt::Container>& animation);
    [[nodiscard]] const rt::Ptr<ProgressBar>& progressBar() const { return _progressBar; }
    /// Takes the previous bar off the screen and puts `bar` on top; none leaves the screen without one.
    void setProgressBar(const rt::Ptr<ProgressBar>& bar);

    /// The screen and its bar visible, or both invisible.
    void show();
    void hide();
    /// The animation and the bar visible, or both invisible; the veil is not affected.
    void showLoadingAnimation();
    void hideLoadingAnimation();
    /// Takes the loading animation off and forgets it; the bar and the veil stay.
    void gc();

private:
    rt::Ptr<rt::DisplayObject> _loadingMask;
    rt::Ptr<rt::Container> _loadingAnimation;
    rt::Ptr<ProgressBar> _progressBar;
};

}  // namespace lorvane::display
