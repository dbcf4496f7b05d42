/*
 * Checks that one call of installApp() registers the app's classes by name and fills the audio,
 * soft keyboard and speech hooks of Global.
 */
#include "src/AppSetup.hpp"

#include <gtest/gtest.h>

#include "runtime/load/ClassRegistry.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"

namespace lorvane {
namespace {

TEST(AppSetup, MakesTheAppsClassesAndSingletonsKnown) {
    rt::testing::Harness h;
    installApp();
    for (const char* name : {"com.lorvane.display.MessageBox", "com.lorvane.display.SoftKeyboard",
                             "com.lorvane.display.ProgressBar", "com.lorvane.utils.BlinkEyes",
                             "com.lorvane.data.symbols.SelfReflection"})
        EXPECT_TRUE(rt::ClassRegistry::main().has(name)) << name;
    EXPECT_TRUE(Global::audioSlot().installed());
    EXPECT_TRUE(Global::softKeyboardSlot().installed());
    EXPECT_TRUE(static_cast<bool>(Global::speechKaraObjHook));
    // Global's state is static and outlives the test, so it is reset before another one runs.
    Global::resetVar();
}

}  // namespace
}  // namespace lorvane
