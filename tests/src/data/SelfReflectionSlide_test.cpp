// The self-reflection screen as a slide of a module run by the lesson player: made by its animation
// item, it hands the end of the slide's static speech to the flow and gives the control panel's direct
// exit once its hand has shown the slider.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "src/TrackingData.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/SliderPanel.hpp"
#include "src/display/SubTitle.hpp"
#include "tests/src/data/ShellFixture.hpp"

namespace lorvane::testing {
namespace {

class SelfReflectionSlide : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The screen's package of tests/fixtures/reflect as the module's animation package.
        std::ifstream in(std::string(LORVANE_SOURCE_DIR) + "/tests/fixtures/reflect/Reflect.pkg");
        const std::string package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        write("Data/Symbols/SelfReflection.pkg", std::regex_replace(package, std::regex(" main=\"[^\"]*\""), ""));
        write("Script/LS_01_01.xml", R"(<module>
  <lang/>
  <audio><item>LS_01_01_000</item><item>LS_01_01_002</item><item>LS_01_01_006</item></audio>
  <slide avatar="None" specialModule="true">
    <act screen_label="act">
      <flow type="animation" name="SelfReflection" hideBefore="false" hideAfter="false"/>
      <flow type="staticSpeech" name="LS_01_01_002" hideAfter="true"/>
      <flow type="speech" name="LS_01_01_004" play="false" hideAfter="false"/>
    </act>
  </slide>
</module>)");
    }
};

TEST_F(SelfReflectionSlide, TheSubtitlesEndMovesTheFlowOnAndTheExitNeedsNoConfirmation) {
    startTopLevel("LS_01_01.pkg");
    for (int i = 0; i < 100 && find("[WorkFlow] -- Run item 2 of 4: [staticSpeech] LS_01_01_002") < 0; ++i) harness.advance(100);
    ASSERT_GE(find("[WorkFlow] -- Run item 2 of 4"), 0);
    auto screen = std::dynamic_pointer_cast<rt::Container>(Global::module()->getChildByName("SelfReflection"));
    ASSERT_TRUE(screen);
    auto slider = std::dynamic_pointer_cast<display::SliderPanel>(screen->getChildByName("sliderPanel"));
    ASSERT_TRUE(slider && slider->demonstrating());
    auto panel = Global::controlPanel<display::ControlPanel>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->directlyExit());

    // The subtitle reads on; its end, taken over by the screen, starts item 3 and leaves the subtitle
    // shown (the static speech's own completion would have hidden it).
    EXPECT_EQ(find("[WorkFlow] -- Run item 3 of 4"), -1);
    for (int i = 0; i < 100 && find("[WorkFlow] -- Run item 3 of 4") < 0; ++i) harness.advance(100);
    ASSERT_GE(find("[WorkFlow] -- Run item 3 of 4: [speech] LS_01_01_004"), 0);
    EXPECT_TRUE(Global::subTitle()->visible());
    EXPECT_TRUE(Global::subTitle()->endFunc.isNil());

    harness.advance(6000);
    EXPECT_FALSE(slider->demonstrating());
    EXPECT_TRUE(panel->directlyExit());
    EXPECT_EQ(Global::moduleTracker()->getTrackingItem("selfReflectionType")->value.toString(), "neutral");
}

}  // namespace
}  // namespace lorvane::testing
