// The shipped modules' screens as their packages draw them: the goodbye (the speech clips of the
// speeches symbol's frame "end", placed where the lesson places them) and the game screen fill the
// visible area (1067 x 600, centred on the 800-wide stage), and each module has a help picture.
#include <gtest/gtest.h>

#include <string>

#include "runtime/display/BitmapData.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/AppSetup.hpp"
#include "src/data/SpeechesRoot.hpp"

namespace lorvane {
namespace {

constexpr const char* MODULES[] = {"AL_03_01", "GE_02_07", "DA_01_02", "NO_02_01", "ME_04_03", "ME_04_08"};

class ShippedScreens : public ::testing::Test {
protected:
    void SetUp() override {
        installApp();
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/content");
        // The common symbols that module packages nest (the game buttons), as in a lesson.
        _common = rt::ClassDomain::main();
        _common = load("Data/Common.pkg", "com.lorvane.data.games.BtnDone2");
    }

    /// The package at `address` of content/, loaded into a domain of its own under the common one.
    rt::Ptr<rt::ClassDomain> load(const std::string& address, const std::string& awaited) {
        auto domain = rt::make<rt::ClassDomain>(_common);
        _loaders.push_back(rt::make<rt::PackageLoader>());
        _loaders.back()->load(address, domain);
        for (int i = 0; i < 200 && !domain->hasDefinition(awaited); ++i) h.advance(10);
        EXPECT_TRUE(domain->hasDefinition(awaited)) << address;
        return domain;
    }

    /// The points of a 20-point grid over the visible area that `object` (drawn in stage points) leaves
    /// unpainted, or, with `opaque`, not fully covered; at most a few, as "(x, y)".
    static std::string gaps(const rt::DisplayObject& object, bool opaque = true) {
        rt::BitmapData picture(1067, 600, true, 0);
        picture.draw(object, rt::Matrix::translation(133.5, 0));
        std::string out;
        int found = 0;
        for (int y = 0; y < 600; y += 20)
            for (int x = 0; x < 1067; x += 20) {
                const std::uint32_t alpha = picture.getPixel32(x, y) >> 24;
                if ((opaque ? alpha == 255 : alpha > 0) || ++found > 4) continue;
                out += "(" + std::to_string(x - 133.5).substr(0, 6) + ", " + std::to_string(y) + ") ";
            }
        return out;
    }

    rt::testing::Harness h;

private:
    rt::Ptr<rt::ClassDomain> _common;
    std::vector<rt::Ptr<rt::PackageLoader>> _loaders;
};

TEST_F(ShippedScreens, EveryGoodbyeAndGameScreenFillsTheVisibleArea) {
    for (const std::string module : MODULES) {
        SCOPED_TRACE(module);
        const std::string speechesClass = "com.lorvane.data.speeches." + module + "_Speeches";
        auto speechesDomain = load("Data/Speeches/" + module + "_Speeches.pkg", speechesClass);
        auto speeches = std::dynamic_pointer_cast<data::SpeechesRoot>(speechesDomain->instantiate(speechesClass));
        ASSERT_TRUE(speeches);
        const auto end = speeches->speechesFrame().find("end");
        ASSERT_NE(end, speeches->speechesFrame().end());
        auto goodbye = rt::make<rt::Container>();
        h.stage().addChild(goodbye);
        for (const auto& clip : end->second.clips) goodbye->addChild(clip);
        EXPECT_EQ(gaps(*goodbye), "") << "the goodbye";
        EXPECT_GE(end->second.clips.size(), 1u);
        h.stage().removeChild(goodbye);

        const std::string gameClass = "com.lorvane.data.games." + module + "_G001";
        auto gameDomain = load("Data/Games/" + module + "_G001.pkg", gameClass);
        // The game clip's first child is its scenery.
        auto game = std::dynamic_pointer_cast<rt::Container>(gameDomain->instantiate(gameClass));
        ASSERT_TRUE(game && game->numChildren() > 0);
        EXPECT_EQ(gaps(*game->getChildAt(0)), "") << "the game screen's scenery";
    }
}

TEST_F(ShippedScreens, EveryModuleHasAHelpPictureOfItsOwn) {
    auto domain = load("Data/HelpPictures.pkg", std::string("art.HelpPicture_") + MODULES[0]);
    for (const std::string module : MODULES) {
        SCOPED_TRACE(module);
        auto picture = std::dynamic_pointer_cast<rt::Container>(domain->instantiate("art.HelpPicture_" + module));
        ASSERT_TRUE(picture);
        EXPECT_EQ(gaps(*picture, false), "") << "its veil";
        EXPECT_GE(picture->numChildren(), 2) << "the drawing and the hand";
    }
}

TEST_F(ShippedScreens, TheThermometersUnitIsClearOfTheStarCounter) {
    auto domain = load("Data/Games/ME_04_03_G001.pkg", "com.lorvane.data.games.ME_04_03_G001");
    auto game = std::dynamic_pointer_cast<rt::Container>(domain->instantiate("com.lorvane.data.games.ME_04_03_G001"));
    ASSERT_TRUE(game);
    auto thermometer = std::dynamic_pointer_cast<rt::Container>(game->getChildByName("thermometer"));
    ASSERT_TRUE(thermometer);
    auto unit = thermometer->getChildByName("unit");
    ASSERT_TRUE(unit);
    // The module's five star slots: 36 points and a gap of 10 each, leftwards from the stage's right
    // edge, 10 points below its top.
    const rt::Rectangle stars{800 - 5 * 46, 10, 5 * 46, 36};
    const rt::Rectangle box = unit->getBounds(game.get());
    EXPECT_FALSE(box.intersects(stars)) << box.x << ", " << box.y << ", " << box.width << " x " << box.height;
}

}  // namespace
}  // namespace lorvane
