// The menu app played from the learner's side by the input script tests/play/menu.txt, on a copy of
// the app folder content/ with a small module in it: the lesson fixture's module, named ME_04_03 in place of
// the content's own module of that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "runtime/app/InputScript.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/AppSetup.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/data/MobileLoaderBase.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/DescribeBox.hpp"
#include "src/display/MobileLoaderScreenBase.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/SlideControl.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace lorvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* MODULE = "ME_04_03";
constexpr const char* FIXTURE_MODULE = "LS_01_01";

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Takes the content's own MODULE out of `app` (its script, texts, sounds and packages), so that nothing of
/// it mixes with the fixture's module of that name.
void removeOwnModule(const fs::path& app) {
    fs::remove_all(app / "Audio" / MODULE);
    for (const char* folder : {"Script", "Lang", "Data/Games", "Data/Resources", "Data/Symbols", "Data/Speeches"}) {
        if (!fs::is_directory(app / folder)) continue;
        std::vector<fs::path> own;
        for (const auto& entry : fs::directory_iterator(app / folder))
            if (entry.path().filename().string().starts_with(MODULE)) own.push_back(entry.path());
        for (const fs::path& file : own) fs::remove(file);
    }
}

/// Copies the lesson fixture's module files into `app`, the fixture's module id replaced by MODULE in
/// their names and texts.
void addFixtureModule(const fs::path& app) {
    const fs::path lesson = fs::path(LORVANE_SOURCE_DIR) / "tests/fixtures/lesson";
    for (const char* part : {"Script", "Lang/LS_01_01.lang", "Data/Games", "Data/Resources", "Data/Symbols",
                             "Data/Speeches", "Audio/LS_01_01"}) {
        const fs::path from = lesson / part;
        std::vector<fs::path> files;
        if (fs::is_directory(from)) {
            for (const auto& entry : fs::recursive_directory_iterator(from))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(from);
        }
        for (const fs::path& file : files) {
            std::string relative = fs::relative(file, lesson).generic_string();
            for (auto at = relative.find(FIXTURE_MODULE); at != std::string::npos; at = relative.find(FIXTURE_MODULE))
                relative.replace(at, std::string_view(FIXTURE_MODULE).size(), MODULE);
            const fs::path to = app / relative;
            fs::create_directories(to.parent_path());
            if (file.extension() == ".mp3") {
                fs::copy_file(file, to, fs::copy_options::overwrite_existing);
                continue;
            }
            std::string text = readText(file);
            for (auto at = text.find(FIXTURE_MODULE); at != std::string::npos; at = text.find(FIXTURE_MODULE, at))
                text.replace(at, std::string_view(FIXTURE_MODULE).size(), MODULE);
            std::ofstream(to, std::ios::binary) << text;
        }
    }
}

class MenuPlay : public ::testing::Test {
protected:
    void SetUp() override {
        app = fs::path(LORVANE_BINARY_DIR) / "test-app-folders" / ("menu-play-" + std::to_string(::getpid()));
        fs::remove_all(app);
        fs::create_directories(app);
        fs::copy(fs::path(LORVANE_SOURCE_DIR) / "content", app, fs::copy_options::recursive);
        removeOwnModule(app);
        addFixtureModule(app);
        emptyHubSlots();
        testkit::freshRun();
        Global::clearLoadPattern();
        Global::enterFrameList.clear();
        rt::Files::main().clearFaults();
        installApp();
    }
    void TearDown() override {
        loader.reset();
        Global::resetVar();
        utils::Func::gc();
        fs::remove_all(app);
    }

    [[nodiscard]] int find(const std::string& part, int from = 0) const {
        const auto& traces = h.traces();
        for (int i = std::max(from, 0); i < static_cast<int>(traces.size()); ++i)
            if (traces[static_cast<std::size_t>(i)].find(part) != std::string::npos) return i;
        return -1;
    }
    [[nodiscard]] rt::Ptr<data::MobileLoaderBase> menuApp() const {
        return std::dynamic_pointer_cast<data::MobileLoaderBase>(Global::baseContainer());
    }

    rt::testing::Harness h;
    rt::Ptr<rt::PackageLoader> loader;
    fs::path app;
};

TEST_F(MenuPlay, MenuModuleDescriptionLanguagePlayFirstSlideExitAndTheMenuAsItWasLeft) {
    std::string error;
    const auto script = rt::InputScript::load(LORVANE_SOURCE_DIR "/tests/play/menu.txt", error);
    ASSERT_TRUE(script) << error;
    loader = rt::TopLevel::start(h.stagePtr(), app, "MobileLoader.pkg");

    // What each screenshot of the script must show: stage points and colours of the shipped art.
    struct Probe {
        const char* shot;
        double x, y;
        std::uint32_t colour;
        const char* what;
    };
    const Probe probes[] = {
        {"menu-1-description.png", 400, 468, 0x43A047, "the description box's Play"},
    };
    std::vector<std::string> shots;
    std::string languageAtPlay;
    for (const rt::InputStep& step : script->steps) {
        h.advance(step.at - h.now());
        switch (step.kind) {
            case rt::InputStep::Kind::Click: h.click(step.x, step.y); break;
            case rt::InputStep::Kind::Screenshot: {
                ASSERT_TRUE(h.writePng((app / step.text).string())) << step.text;
                shots.push_back(step.text);
                for (const Probe& p : probes) {
                    if (step.text == p.shot) {
                        EXPECT_EQ(h.colorAt(p.x, p.y), p.colour) << p.what;
                    }
                }
                if (step.text == "menu-3-first-slide.png") languageAtPlay = Config::languageCode;
                break;
            }
            default: FAIL() << "the script uses clicks and screenshots only (line " << step.line << ")";
        }
    }
    EXPECT_EQ(shots.size(), 3u);
    EXPECT_TRUE(Global::module()) << "the module runs";
    EXPECT_EQ(Global::slideControl()->getCurrentSlideName(), "intro") << "its first slide";

    // Leaving the module, as the control panel's confirmed Exit does.
    h.advance(9500 - h.now());
    utils::Func::handleExit();
    h.advance(500);
    ASSERT_TRUE(h.writePng((app / "menu-4-menu-again.png").string()));
    EXPECT_EQ(h.colorAt(60, 200), 0xFB8C00u) << "the menu's first card shows again";

    // The story in the traces, in order.
    int at = 0;
    for (const char* beat : {"Module [ME_04_03] selected.", "-- Sets moduleName:ME_04_03", "btnSetUp on handleClick.",
                             "Module [ME_04_03] selected.", "-- Module is running standalone.",
                             "-- Start loading processes:", "Loading successful!",
                             "[WorkFlow] -- Run item 1 of 5: [animation] LS_A1", "Exit by run on RarudErevev...",
                             "[Global] -- Reset public variables.", "[Global] -- Initialize global data."}) {
        const int next = find(beat, at);
        ASSERT_GE(next, at) << beat;
        at = next + 1;
    }
    EXPECT_EQ(languageAtPlay, "CA") << "the module runs with the spelling chosen on the menu";

    // The menu as it was left: the six-module page, Canadian spelling, the description box closed, the
    // module's card marked only when every test star was won.
    auto menu = menuApp();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->btnContainer()->parent(), menu);
    EXPECT_EQ(menu->containerMc()->language(), 0);
    EXPECT_FALSE(menu->desMc()->visible());
    EXPECT_EQ(Global::moduleName(), "");
    auto card = menu->containerMc()->clickItem();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), MODULE);
}

}  // namespace
TEST_F(MenuPlay, LeavingBySelfReflectionsDoorStillMarksTheModuleDone) {
    // The module begins on its self-reflection slide; its test stars count as won on an earlier slide.
    std::ofstream(app / "Script" / (std::string(MODULE) + ".xml"), std::ios::binary) << R"(<module>
  <lang/>
  <audio><item>ME_04_03_000</item></audio>
  <slide avatar="None" specialModule="true" numCounter="2">
    <reflect screen_label="reflect">
      <flow type="animation" name="SelfReflection" hideBefore="false" hideAfter="false"/>
      <flow type="staticSpeech" name="srMoveSlider" hideAfter="true"/>
    </reflect>
    <end screen_label="end">
      <flow type="speech" name="ME_04_03_005" hideAfter="false"/>
    </end>
  </slide>
</module>)";
    loader = rt::TopLevel::start(h.stagePtr(), app, "MobileLoader.pkg");
    // The card "Reading Temperatures", then Play (tests/play/menu.txt).
    h.advance(1000);
    h.click(400, 417);
    h.advance(500);
    h.click(400, 468);
    auto panel = [] { return Global::controlPanel<display::ControlPanel>(); };
    for (int i = 0; i < 300 && !(Global::module() && panel() && panel()->directlyExit()); ++i) h.advance(100);
    ASSERT_TRUE(Global::module());
    ASSERT_EQ(Global::slideControl()->getCurrentSlideName(), "reflect");
    ASSERT_TRUE(panel()->directlyExit()) << "the slider's hand has shown it: the door leaves at once";
    utils::Func::incrementTrackingItem(TrackingDataItem::TEST_STAR_GET, 2);

    h.advance(1000);
    h.click(763, 568);  // the student panel's Exit door, where the arrow points
    h.advance(1000);
    EXPECT_FALSE(Global::module()) << "left without the summary and the goodbye";
    EXPECT_EQ(find("[WorkFlow] -- Run item 1 of 2: [speech] ME_04_03_005"), -1);
    auto menu = menuApp();
    ASSERT_TRUE(menu);
    auto card = menu->containerMc()->clickItem();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), MODULE);
    EXPECT_EQ(card->currentFrame(), 2) << "the card's done mark";
}

}  // namespace lorvane::testing
