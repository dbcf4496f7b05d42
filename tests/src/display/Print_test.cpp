/*
 * Clicks a Print button in headless mode and checks the file it writes, the scale at which the
 * module root is drawn, and what is left afterwards. The fixture puts a root with a drawing probe
 * on the stage and the button above it. A save folder makes the print go through, while an empty
 * one makes it count as cancelled. A finished print hides the button; a cancelled one leaves it
 * for another try.
 */
#include "src/display/Print.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <unistd.h>

#include "runtime/app/LaunchOptions.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "src/Global.hpp"
#include "src/display/LoadingScreen.hpp"
#include "tests/src/HubFixture.hpp"

using lorvane::Global;
using lorvane::display::Print;

namespace fs = std::filesystem;

namespace {

/// Art that notes the scale of its parent (the module root) whenever it is drawn.
class ScaleProbe : public rt::Shape {
    RT_OBJECT(ScaleProbe, rt::Shape)

public:
    void drawContent(rt::DrawContext& context) const override {
        if (auto p = parent()) drawnAtScale.push_back(p->scaleX());
        rt::Shape::drawContent(context);
    }
    // It is mutable because drawContent is const and still has to note each scale.
    mutable std::vector<double> drawnAtScale;
};

class PrintButton : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs at the same time apart. The folder is removed and not created
        // here, so its mere existence later shows that something was printed.
        dir = fs::temp_directory_path() / ("lorvane-printbtn-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        root = rt::make<lorvane::testing::ActivityRoot>();
        art = rt::make<ScaleProbe>();
        art->graphics().beginFill(0xffcc00);
        // The drawing runs from x = -100 to 900, so the root's full width is 1000 although part of
        // it lies off the stage.
        art->graphics().drawRect(-100, 0, 1000, 600);   // wider than the stage
        root->addChild(art);
        Global::setModule(root);
        ASSERT_EQ(Global::module(), root);
        button = std::make_shared<Print>();
        button->setTimeline(std::make_shared<rt::Timeline>());
        button->onCreate();
        button->graphics().beginFill(0);
        button->graphics().drawRect(0, 0, 40, 40);
        h.stage().addChild(root);
        // The button is added after the root and so lies above the art, which also covers the
        // point (20, 20) that the tests click.
        h.stage().addChild(button);
        h.advanceFrames(1);
    }
    void TearDown() override {
        Global::resetVar();
        fs::remove_all(dir);
    }
    void headless(const std::string& saveDir) {
        rt::LaunchOptions o;
        o.headless = true;
        o.saveDir = saveDir;
        rt::LaunchOptions::setCurrent(o);
    }

    rt::testing::Harness h;
    fs::path dir;
    rt::Ptr<rt::Container> root;
    rt::Ptr<Print> button;
    rt::Ptr<ScaleProbe> art;
};

TEST_F(PrintButton, PrintsOnePageAndHidesForGood) {
    headless(dir.string());
    // The frame run in SetUp may already have noted a scale, so the list is emptied to leave just
    // what the print draws.
    art->drawnAtScale.clear();
    h.click(20, 20);
    EXPECT_FALSE(button->visible());
    EXPECT_TRUE(fs::exists(dir / "print1.pdf"));
    // Page width 523.28 over the root's full 1000 points.
    EXPECT_EQ(art->drawnAtScale, std::vector<double>{0.52});
    EXPECT_EQ(root->scaleX(), 1);
    EXPECT_EQ(root->scaleY(), 1);
}

TEST_F(PrintButton, ACancelledPrintLeavesTheButtonAndTheModule) {
    headless("");
    h.click(20, 20);
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(root->scaleX(), 1);
    EXPECT_FALSE(fs::exists(dir));
    h.advanceFrames(1);
    h.click(20, 20);
    EXPECT_TRUE(button->visible()) << "it can be tried again";
}

TEST_F(PrintButton, TheScaleFollowsTheModulesFullWidthToTheHundredth) {
    struct Case {
        double page, width, scale;
    };
    // Ratios are rounded to the nearest hundredth, with halves going up: 523.28 / 800 = 0.6541
    // gives 0.65, 100 / 800 = 0.125 gives 0.13 and 0.5 / 100 = 0.005 gives 0.01.
    for (const Case& c : {Case{523.28, 1000, 0.52}, Case{523.28, 800, 0.65}, Case{100, 800, 0.13}, Case{0.5, 100, 0.01}})
        EXPECT_DOUBLE_EQ(Print::printScale(c.page, c.width), c.scale) << c.page << " / " << c.width;
}

TEST_F(PrintButton, WithoutAModuleRootNothingHappens) {
    // A real folder is given, so the absent output comes from the missing root and not from a
    // cancelled print.
    headless(dir.string());
    Global::resetVar();
    h.click(20, 20);
    EXPECT_TRUE(button->visible());
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(PrintButton, EditorSymbolsFindTheClassByItsFullName) {
    rt::ClassRegistry registry;
    lorvane::display::LoadingScreen::registerClasses(registry);
    EXPECT_TRUE(std::dynamic_pointer_cast<Print>(registry.create("com.lorvane.display.Print")));
}

}  // namespace
