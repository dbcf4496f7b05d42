/*
 * Checks that the classes the reflection screen needs can be found by full name, and that cleaning
 * up the screen ends a recording in progress. The fixture supplies the screen, its panels and the
 * clock.
 */
#include "src/data/symbols/SelfReflection.hpp"

#include <gtest/gtest.h>

#include "tests/src/display/ReflectFixture.hpp"

namespace lorvane::testing {
namespace {

using SelfReflectionTest = ReflectFixture;

TEST_F(SelfReflectionTest, TheAppKnowsTheScreensClassesByTheirFullNames) {
    for (const char* name : {"com.lorvane.data.symbols.SelfReflection", "com.lorvane.display.SliderPanel",
                             "com.lorvane.display.RecordPanel", "com.lorvane.display.ButtonRecord",
                             "com.lorvane.display.ButtonStop", "com.lorvane.display.ButtonSubmit",
                             "com.lorvane.display.ButtonPlay"})
        EXPECT_TRUE(rt::ClassRegistry::main().has(name)) << name;
}

TEST_F(SelfReflectionTest, ItsCleanUpEndsTheRecordPanelsRecording) {
    showScreen();
    EXPECT_EQ(screen->get("recordPanel").as<RecordPanel>(), panel);
    h.advance(5800);
    panel->record();
    h.advance(400);
    // Called by name, while recording. It must leave the recording kept and the microphone without
    // a listener, but not touch the slider, whose own cleanup waits until the screen is removed.
    screen->call("gc", {});
    EXPECT_EQ(panel->state(), RecordPanel::State::Recorded);
    EXPECT_FALSE(rt::Microphone::getMicrophone()->hasEventListener(rt::SampleDataEvent::SAMPLE_DATA));
    EXPECT_FALSE(h.traced(SliderPanel::GC_TRACE)) << "the slider cleans up when the screen leaves the stage";
    root->removeChild(screen);
    EXPECT_TRUE(h.traced(SliderPanel::GC_TRACE));
}

}  // namespace
}  // namespace lorvane::testing
