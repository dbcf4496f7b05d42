/*
 * Stacks the veil, the animation and the bar, and keeps that order whichever of the last two is
 * set first. The setters replace a part by taking the old one off before adding the new one, and
 * the show and hide pairs only switch visibility.
 */
#include "src/display/LoadingScreen.hpp"

#include "src/Global.hpp"
#include "src/data/symbols/Loading.hpp"
#include "src/display/CopyrightInfo.hpp"
#include "src/display/PointProgressBar.hpp"
#include "src/display/Print.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

void LoadingScreen::registerClasses(rt::ClassRegistry& registry) {
    registry.add<ProgressBar>("com.lorvane.display.ProgressBar");
    registry.add<PointProgressBar>("com.lorvane.display.PointProgressBar");
    registry.add<CopyrightInfo>("com.lorvane.display.CopyrightInfo");
    registry.add<Print>("com.lorvane.display.Print");
    registry.add<data::symbols::Loading>("com.lorvane.data.symbols.Loading");
}

rt::Ptr<LoadingScreen> LoadingScreen::fromHub() {
    auto& slot = Global::loadingScreenSlot();
    // A factory installed earlier is kept; this one only fills an empty slot.
    if (!slot.installed()) slot.install<LoadingScreen>();
    return Global::loadingScreen<LoadingScreen>();
}

void LoadingScreen::onCreate() {
    _loadingMask = utils::Func::getMask(0xFFFFFF, 0.5);
    // Added before anything else, so the veil stays at the bottom.
    if (_loadingMask) addChild(_loadingMask);
}

void LoadingScreen::setLoadingAnimation(const rt::Ptr<rt::Container>& animation) {
    // Something else may have moved the animation to another container, so it is removed only
    // while it is still a child here.
    if (_loadingAnimation && _loadingAnimation->parent().get() == this) removeChild(_loadingAnimation);
    _loadingAnimation = animation;
    if (!animation) return;
    animation->setX(0);
    animation->setY(0);
    // Taking the bar's index pushes the bar up by one: with the veil at 0 and the bar at 1, the
    // animation gets 1 and the bar 2.
    if (_progressBar && _progressBar->parent().get() == this) addChildAt(animation, getChildIndex(_progressBar.get()));
    else addChild(animation);
}

void LoadingScreen::setProgressBar(const rt::Ptr<ProgressBar>& bar) {
    if (_progressBar && _progressBar->parent().get() == this) removeChild(_progressBar);
    _progressBar = bar;
    if (bar) addChild(bar);
}

void LoadingScreen::show() {
    setVisible(true);
    // The bar is switched separately, so it follows even when it sits in another container. The
    // animation's own flag is left alone: after `hideLoadingAnimation`, `show` brings back the bar
    // but not the animation.
    if (_progressBar) _progressBar->setVisible(true);
}

void LoadingScreen::hide() {
    setVisible(false);
    if (_progressBar) _progressBar->setVisible(false);
}

void LoadingScreen::showLoadingAnimation() {
    if (_loadingAnimation) _loadingAnimation->setVisible(true);
    if (_progressBar) _progressBar->setVisible(true);
}

void LoadingScreen::hideLoadingAnimation() {
    if (_loadingAnimation) _loadingAnimation->setVisible(false);
    if (_progressBar) _progressBar->setVisible(false);
}

void LoadingScreen::gc() {
    if (_loadingAnimation && _loadingAnimation->parent().get() == this) removeChild(_loadingAnimation);
    _loadingAnimation.reset();
}

}  // namespace lorvane::display
