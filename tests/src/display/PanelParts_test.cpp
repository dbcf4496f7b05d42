/*
 * Runs the parts of the lesson's panel (volume, Help and its twin, Repeat, audio replay, the
 * teacher panel, the slide information) by pointer or touch and checks what they change on screen,
 * in the sound and in the press counts. The mouse tests share three slides started in SetUp; the
 * touch test starts its own, because its flags have to be set first. Time moves only through
 * h.advance, so each wait is chosen to fall before or after a fade, a sound or a slide-in. Several
 * tests change static state in Global, Config and GameDrag, which outlives the local objects of a
 * test.
 */
#include <gtest/gtest.h>

#include "runtime/audio/SoundMixer.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/display/AudioPanel.hpp"
#include "src/display/ButtonControlAudioReplay.hpp"
#include "src/display/ButtonControlBack.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ButtonControlHelp2.hpp"
#include "src/display/ButtonControlRepeat.hpp"
#include "src/display/ButtonControlVolumn.hpp"
#include "src/display/SlideInformation.hpp"
#include "src/display/TeacherPanel2.hpp"
#include "src/text/TextKaraoke.hpp"
#include "tests/src/display/PanelFixture.hpp"

namespace lorvane::testing {
namespace {

class PanelPartsTest : public PanelFixture {
protected:
    // Slide 0 and slide 2 hold a speech and slide 1 holds the game, so control->go(1) is the way
    // to the game slide. Press counts are kept per screen, S1 for slide 0 and S2 for slide 1.
    void SetUp() override {
        PanelFixture::SetUp();
        start({{"intro", {{"speech", "s1"}}}, {"go", {{"game", "G001"}}}, {"sum", {{"speech", "s3"}}}});
    }

    // Frame 1 of "mu" is the normal icon and frame 2 the muted one. The clip is looked up anew at
    // each call, and the cast has to succeed, as its result is used unchecked.
    [[nodiscard]] int muFrame() const {
        return std::dynamic_pointer_cast<rt::Clip>(panel->btnVolumn()->vol()->getChildByName("mu"))->currentFrame();
    }
    /// What the mixer plays now, summed over the left channel's spectrum.
    static double loudness() {
        // The bins start at zero, and the loop stops at SPECTRUM_BINS, which leaves any later
        // entries of the array out of the sum.
        rt::SoundMixer::SpectrumArray bins{};
        rt::SoundMixer::computeSpectrum(bins);
        double sum = 0;
        for (int k = 0; k < rt::SoundMixer::SPECTRUM_BINS; ++k) sum += bins[static_cast<std::size_t>(k)];
        return sum;
    }
    /// A press on the volume bar at `y` points below its top.
    void pressBar(double y) {
        const auto& bar = panel->audioPanel()->overallSlide();
        // The bar's own coordinates are turned into stage coordinates first, so the tests can give
        // heights that don't depend on where the panel stands. Press and release share one point,
        // which makes this a press without a drag.
        const rt::Point at = bar->localToGlobal({10, y});
        h.press(at.x, at.y);
        h.release(at.x, at.y);
    }
};

TEST_F(PanelPartsTest, TheVolumeBarSetsMasterAndBackgroundVolume) {
    click(panel->btnVolumn());
    ASSERT_TRUE(panel->audioPanel()->visible());
    pressBar(60);  // the cover: 60 + half the thumb (12)
    // The cover ends at 60 + 6 = 66, which leaves 167 - 66 = 101 points, and 101 x 0.006 gives a
    // volume of 0.606.
    EXPECT_NEAR(audio->volume(), (167 - 66) * 0.006, 1e-9);
    EXPECT_NEAR(audio->bacVolume(), audio->volume(), 1e-9);
    EXPECT_EQ(muFrame(), 1);
    // The tone lasts 2000 ms and the test listens for about 400 ms, so the silence at the end
    // comes from the volume and not from the tone running out.
    addSound("tone", 2000);
    audio->playEffect("tone");
    h.advance(200);
    EXPECT_GT(loudness(), 0.1);
    EXPECT_NEAR(rt::SoundMixer::soundTransform().volume, audio->volume(), 1e-9);
    pressBar(166.9);  // the bottom edge
    // With half the thumb added the press reaches 172.9, beyond 167, where the formula would turn
    // negative. The volume has to stop at exactly 0.
    EXPECT_EQ(audio->volume(), 0);
    EXPECT_EQ(muFrame(), 2) << "the muted icon";
    h.advance(200);
    EXPECT_EQ(loudness(), 0) << "nothing is heard at volume 0";
}

TEST_F(PanelPartsTest, TheVolumePanelClosesOnAClickElsewhereAndReopensAsLeft) {
    click(panel->btnVolumn());
    pressBar(100);
    // The height is copied as a number before the panel closes, to compare with the thumb after it
    // opens again.
    const double thumbY = panel->audioPanel()->overallThumb()->y();
    const rt::Point edge = panel->audioPanel()->bg()->localToGlobal({5, 100});
    h.click(edge.x, edge.y);
    EXPECT_TRUE(panel->audioPanel()->visible()) << "a click on the panel keeps it open";
    h.click(400, 300);
    EXPECT_FALSE(panel->audioPanel()->visible());
    click(panel->btnVolumn());
    EXPECT_TRUE(panel->audioPanel()->visible());
    EXPECT_EQ(panel->audioPanel()->overallThumb()->y(), thumbY);
    click(panel->btnVolumn());
    EXPECT_FALSE(panel->audioPanel()->visible()) << "the button closes it again";
}

// The drag goes 300 points up in 6 steps from a thumb set about 120 points down the bar, so it
// ends far above the top. The thumb must stop at the bar's own y, and 167 x 0.006 = 1.002 must
// come out as 1.
TEST_F(PanelPartsTest, DraggingTheThumbAboveTheBarGivesFullVolume) {
    click(panel->btnVolumn());
    pressBar(120);
    const auto& thumb = panel->audioPanel()->overallThumb();
    const rt::Point from = thumb->localToGlobal({20, 6});
    h.drag(from.x, from.y, from.x, from.y - 300, 6);
    EXPECT_EQ(thumb->y(), panel->audioPanel()->overallSlide()->y());
    EXPECT_DOUBLE_EQ(audio->volume(), 1) << "167 x 0.006, clamped";
    EXPECT_EQ(muFrame(), 1);
}

TEST_F(PanelPartsTest, HelpShowsItsPictureForAWhileAndComesBackInGame) {
    control->go(1);
    auto help = panel->btnHelp();
    // Help is reset before it is shown, because without a reset show() brings up the twin instead
    // of the button itself.
    help->reset();
    help->show();
    panel->setInGame(true);
    int after = 0;
    help->setClickAfterFunc(rt::Value(rt::Callback::from([&after] { ++after; })));
    click(help);
    EXPECT_EQ(screenCount("S2", TrackingDataItem::BTN_HELP_PRESSED).toInt(), 1);
    EXPECT_FALSE(help->pairVisible());
    EXPECT_FALSE(panel->btnBack()->visible());
    EXPECT_EQ(help->backGround()->parent(), root);
    h.advance(5800);
    // At 5.8 s the 0.5 s fade in and the 5 s hold are over (5.5 s) but the fade out is still
    // running. At 6.3 s the picture must be gone, so the whole run ends between these two checks.
    EXPECT_EQ(help->backGround()->parent(), root) << "0.5 s in, 5 s held";
    h.advance(500);
    EXPECT_EQ(help->backGround()->parent(), nullptr);
    EXPECT_TRUE(help->visible());
    EXPECT_TRUE(panel->btnBack()->visible());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(help->clickAfterFunc().isNil(), false) << "the hooks stay until their users clear them";
}

TEST_F(PanelPartsTest, HelpShowsTheModulesOwnPictureWhenTheCommonAnimationsHaveOne) {
    // The common animations hold the help pictures of some modules (here of M2 alone).
    Global::bankCommon = std::make_shared<load::BankTable>();
    auto common = rt::make<load::Bank>();
    common->setItem("HelpPictures", rt::Value(domain->instantiate("test.Flat")));
    (*Global::bankCommon)[load::BankType::ANIMATION] = common;
    control->go(1);
    panel->setInGame(true);
    auto help = panel->btnHelp();
    // With no module picture chosen yet this is the art's own picture, kept to tell the two apart
    // in the loop.
    const auto artPicture = help->backGround();
    struct Case {
        const char* module;
        bool own;
    };
    // M2 comes twice, with M1 between, so the test sees the change from the module's picture to
    // the art's and also the change back.
    for (const Case& c : {Case{"M2", true}, Case{"M1", false}, Case{"M2", true}}) {
        SCOPED_TRACE(c.module);
        Global::clearModuleName();
        Global::setModuleName(c.module);
        help->reset();
        help->show();
        click(help);
        // The picture is held in its own pointer through the wait, so its parent can still be
        // asked for after it has been taken off the root.
        const auto shown = help->backGround();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->parent(), root);
        EXPECT_EQ(shown != artPicture, c.own);
        auto picture = std::dynamic_pointer_cast<rt::Container>(shown);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getChildByName("arrow") != nullptr, c.own) << "the arrow of M2's own picture";
        h.advance(6500);
        EXPECT_EQ(shown->parent(), nullptr) << "faded out and taken off as the art's";
    }
    Global::bankCommon.reset();
    Global::clearModuleName();
    Global::setModuleName(MODULE);
}

// Help and its twin take turns: the twin shows before a reset and after errShow(), and Help itself
// shows after a reset. A click on the twin runs Help's click function and counts as a Help press.
// gc() hides both, sets the panel's arrHelpObj to null and drops the click function.
TEST_F(PanelPartsTest, TheTwinStandsInForHelpAndPassesItsClicksOn) {
    auto help = panel->btnHelp();
    auto twin = help->btnHelp2();
    help->show();
    EXPECT_TRUE(twin->visible()) << "before any reset the twin shows";
    EXPECT_FALSE(help->visible());
    int runs = 0;
    help->setClickFunc(rt::Value(rt::Callback::from([&runs] { ++runs; })));
    click(twin);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screenCount("S1", TrackingDataItem::BTN_HELP_PRESSED).toInt(), 1);
    help->reset();
    EXPECT_TRUE(help->visible());
    EXPECT_FALSE(twin->visible());
    help->errShow();
    EXPECT_TRUE(twin->visible());
    panel->setArrHelpObj(rt::Value::dict({{"obj", rt::Value::list()}}));
    help->gc();
    EXPECT_FALSE(help->pairVisible());
    EXPECT_TRUE(panel->arrHelpObj().isNull());
    EXPECT_TRUE(help->clickFunc().isNil());
}

TEST_F(PanelPartsTest, ASlideChangeDuringHelpTakesThePictureOff) {
    auto help = panel->btnHelp();
    help->reset();
    help->show();
    click(help);
    // One second in, the picture is fully shown and being held, so the slide change cuts the run
    // short in the middle.
    h.advance(1000);
    control->go(1);
    EXPECT_EQ(help->backGround()->parent(), nullptr);
    // The wait goes past the roughly 6 s that the full run would take, so a step left over from it
    // would show up here.
    h.advance(8000);
    EXPECT_EQ(help->backGround()->parent(), nullptr);
    EXPECT_FALSE(panel->btnBack()->visible() && Global::idSldObj() == 0);
}

TEST_F(PanelPartsTest, HelpOnTheFirstSlideLeavesBackHidden) {
    auto help = panel->btnHelp();
    help->reset();
    help->show();
    click(help);
    h.advance(7000);
    EXPECT_FALSE(panel->btnBack()->visible());
    EXPECT_FALSE(help->visible()) << "outside a game Help stays hidden";
}

// The shade flag is up while the 400 ms sound plays and down by the time 1000 ms have passed. The
// same click is made outside and inside a game, since only in a game does the button come back
// afterwards.
TEST_F(PanelPartsTest, RepeatPlaysItsSoundsBehindTheShade) {
    addSound("again", 400);
    panel->btnRepeat()->setAudio(rt::Value::list({"again"}));
    EXPECT_TRUE(panel->btnRepeat()->visible());
    click(panel->btnRepeat());
    EXPECT_FALSE(panel->btnRepeat()->visible());
    EXPECT_TRUE(utils::Func::addShadeFlag);
    h.advance(1000);
    EXPECT_FALSE(utils::Func::addShadeFlag);
    EXPECT_FALSE(panel->btnRepeat()->visible()) << "outside a game it stays hidden";
    panel->setInGame(true);
    panel->btnRepeat()->show();
    click(panel->btnRepeat());
    h.advance(1000);
    EXPECT_TRUE(panel->btnRepeat()->visible());
}

TEST_F(PanelPartsTest, AudioReplayReadsTheLastSpeechWithoutMovingOn) {
    addSound("say", 300);
    text::TextKaraoke::install();
    auto field = rt::make<rt::TextField>();
    root->addChild(field);
    int completions = 0;
    auto karaoke = Global::speechKaraoke();
    karaoke->setUpSpeech(field, nullptr, {"say"}, rt::Value(rt::Callback::from([&completions] { ++completions; })));
    panel->btnAudioReplay()->show();
    click(panel->btnAudioReplay());
    h.advance(2000);
    ASSERT_FALSE(events.empty()) << "the speech was read again";
    // rfind with position 0 matches at the start of the string alone, so this accepts a start
    // event with whatever time follows "start@".
    EXPECT_EQ(events.front().rfind("start@", 0), 0u);
    EXPECT_EQ(completions, 0) << "without its completion";
}

TEST_F(PanelPartsTest, TheTeacherPanelSlidesInOnPointerOver) {
    // SetUp has already started the slides, so the slide is initiated once more after the flag is
    // set.
    Config::teacherMode = true;
    panel->initiateSlide({0});
    auto teacher = panel->teacherPanel();
    ASSERT_TRUE(teacher->visible());
    // The closed panel stands 82 points to the left of its open place at x = 0. Pointing near the
    // left edge brings it in, and 200 ms are enough for the slide either way.
    EXPECT_EQ(teacher->x(), -82);
    h.moveTo(5, 200);
    h.advance(200);
    EXPECT_EQ(teacher->x(), 0);
    h.moveTo(400, 300);
    h.advance(200);
    EXPECT_EQ(teacher->x(), -82);
    EXPECT_EQ(teacher->y(), 133);

    data::games::GameDrag::teacherEvent = false;  // a drag item is held
    h.moveTo(5, 200);
    h.advance(200);
    EXPECT_EQ(teacher->x(), -82);
    control->go(1);
    EXPECT_TRUE(data::games::GameDrag::teacherEvent) << "every slide starts with it set";
}

TEST_F(PanelPartsTest, SlideInformationNamesTheSlideAndItem) {
    auto info = Global::slideInformation<display::SlideInformation>();
    ASSERT_TRUE(info);
    // "intro" comes from the current slide and "G001" from the dictionary passed in. They needn't
    // belong together: G001 is the game of the slide "go".
    info->refresh(rt::Value::dict({{"name", "G001"}}));
    EXPECT_EQ(info->slide_txt()->text(), "intro : G001");
    EXPECT_EQ(info->slide_txt()->parent(), nullptr) << "the debug switch is off";
    info->gc();
    EXPECT_EQ(info->slide_txt()->text(), "");
}

}  // namespace
}  // namespace lorvane::testing

namespace lorvane::testing {
namespace {

// It has no SetUp of its own, so the test can set the touch type and teacher mode before it calls
// start().
class TeacherTouchTest : public PanelFixture {};

TEST_F(TeacherTouchTest, AFingerDragsTheTeacherPanelOpenAndATapElsewhereClosesIt) {
    Global::touchscreenType = "finger";
    Config::teacherMode = true;
    start({{"intro", {{"speech", "s1"}}}, {"sum", {{"speech", "s2"}}}});
    auto teacher = panel->teacherPanel();
    auto& input = h.input();
    // On the Test button (the module has no "act" slide: its click changes nothing).
    input.touchBegin(1, {-40, 285});
    input.touchMove(1, {-20, 285});
    input.touchMove(1, {10, 285});
    // The two moves are 20 and 30 points, but the panel has moved by the second alone: -82 + 30 =
    // -52, where both together would give -32.
    EXPECT_EQ(teacher->x(), -52) << "moved right by the last step";
    input.touchEnd(1, {10, 285});
    h.advance(200);
    EXPECT_EQ(teacher->x(), 0) << "the last move went right: open";

    input.touchBegin(2, {40, 285});
    input.touchEnd(2, {40, 285});
    h.advance(200);
    EXPECT_EQ(teacher->x(), 0) << "a touch without a move repeats the last decision";

    input.touchBegin(3, {400, 300});
    input.touchEnd(3, {400, 300});
    h.advance(200);
    EXPECT_EQ(teacher->x(), -82) << "a tap elsewhere closes it";
    // The first touch began and ended on the Test button, so this also shows that the dragging led
    // to no other slide.
    EXPECT_EQ(Global::idSldObj(), 0);
}

}  // namespace
}  // namespace lorvane::testing
