/*
 * Checks the layer order of the loading screen and what stays after parts are replaced, hidden or
 * collected. The veil lies at the bottom, then the animation, then the progress bar, and setting a
 * new animation or bar takes the old one off.
 */
#include "src/display/LoadingScreen.hpp"

#include <gtest/gtest.h>


namespace lorvane::display {
namespace {

TEST(LoadingScreen, StacksVeilAnimationAndBar) {
    auto screen = rt::make<LoadingScreen>();
    ASSERT_TRUE(screen->loadingMask());
    EXPECT_EQ(screen->getChildAt(0), screen->loadingMask());
    EXPECT_TRUE(screen->loadingMask()->hitTestPoint(790, 590));

    auto first = rt::make<ProgressBar>();
    auto bar = rt::make<ProgressBar>();
    screen->setProgressBar(first);
    screen->setProgressBar(bar);
    EXPECT_FALSE(first->parent());

    auto animation = rt::make<rt::Container>();
    animation->setX(40);
    screen->setLoadingAnimation(animation);
    // Taking the animation in resets its position, here from 40 to 0.
    EXPECT_EQ(animation->x(), 0);
    auto next = rt::make<rt::Container>();
    screen->setLoadingAnimation(next);
    EXPECT_FALSE(animation->parent());
    EXPECT_EQ(screen->getChildIndex(next.get()), screen->getChildIndex(bar.get()) - 1);

    screen->hideLoadingAnimation();
    screen->hide();
    screen->show();
    EXPECT_TRUE(screen->visible());
    EXPECT_TRUE(bar->visible());
    // show() does not bring back an animation that was hidden on its own.
    EXPECT_FALSE(next->visible());

    screen->gc();
    EXPECT_FALSE(screen->loadingAnimation());
    EXPECT_FALSE(next->parent());
    EXPECT_EQ(screen->progressBar(), bar);
    // The veil and the bar are left; gc() drops just the animation.
    EXPECT_EQ(screen->numChildren(), 2);

    // Without a bar the animation goes on top; nothing fails without either.
    screen->setProgressBar(nullptr);
    screen->setLoadingAnimation(animation);
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), animation);
    screen->gc();
    screen->showLoadingAnimation();
    screen->hide();
}

}  // namespace
}  // namespace lorvane::display
