/*
 * Checks message boxes from opening to closing: what show() lays out, when the buttons start to
 * work, and what a click reports. show() adds a shade and the box to the base container and makes
 * the box the current one; by default the buttons wait for the sounds of spoken texts. A click
 * stops the audio, runs the callback while the box is still current, and then closes the box,
 * whereas the global clean-up closes open boxes without a result. Results and sound endings go
 * into the one `events` list, so its order shows the order of the steps.
 */
#include "src/display/MessageBox.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/event/MouseEvent.hpp"

#include "src/display/HelpMessageBox.hpp"
#include "src/events/DialogEvent.hpp"
#include "tests/src/display/DialogFixture.hpp"

namespace lorvane::testing {
namespace {

using display::ButtonCustom;
using display::DialogResult;
using display::MessageBox;
using display::MessageBoxButtons;
using display::MessageBoxIcon;

class MessageBoxTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // `q1` has both a text and a sound, `thanks` is given a text alone, and `long` a sound
        // alone.
        texts(R"(<item id="q1">How many cows?</item><item id="thanks">Thank you.</item>)");
        addSound("q1", 1000);
        addSound("long", 5000);
    }

    /// A callback that notes each result it is handed, and whether the box was still current then.
    rt::Value resultNote() {
        return rt::Value(rt::Callback([this](const rt::Args& args) {
            auto e = args.at(0).as<events::DialogEvent>();
            // The note ends in "open" while a box is still current, which shows that the callback
            // runs before the box closes.
            events.push_back("result " + e->result().value_or("?") + (MessageBox::messageBox() ? " open" : " closed"));
            return rt::Value();
        }));
    }

    [[nodiscard]] std::vector<std::string> labels(const MessageBox& box) const {
        std::vector<std::string> out;
        for (const auto& b : box.buttons()) out.push_back(b->name() + "=" + b->text());
        return out;
    }

    void clickButton(const MessageBox& box, const char* label) {
        const rt::Point at = centreOf(*box.button(label));
        // The click goes to the stage at the button's centre, so a cover on top or a button not
        // yet enabled has its effect, as with a real pointer.
        h.click(at.x, at.y);
    }
};

TEST_F(MessageBoxTest, DefaultsAreYesNoExclamationWithoutCaptionAboveTheCentre) {
    auto box = MessageBox::show(resultNote(), "Ready?");
    ASSERT_TRUE(box);
    EXPECT_EQ(MessageBox::messageBox(), box);
    EXPECT_EQ(box->name(), "messageBox");
    EXPECT_EQ(labels(*box), (std::vector<std::string>{"Yes=Yes", "No=No"}));
    EXPECT_EQ(std::static_pointer_cast<rt::Clip>(box->getChildByName("mcIcons"))->currentLabel(), "Exclamation");
    EXPECT_FALSE(box->captionField());
    EXPECT_FALSE(box->getChildByName("mcCaptionBG")->visible());
    EXPECT_EQ(box->messageField()->text(), "Ready?");
    EXPECT_EQ(box->messageField()->x(), 90);
    EXPECT_EQ(box->messageField()->y(), 50);
    // From the text's left edge at 90 to the box's right edge at 400, less 1.5 and 10: 298.5.
    EXPECT_DOUBLE_EQ(box->messageField()->fieldWidth(), 400 - 90 - 1.5 - 10);

    // 200 high: 30 above the centre by the default offset, 15 higher still for the hidden caption bar.
    EXPECT_EQ(box->x(), 200);
    // That makes 200 - 30 - 15 = 155.
    EXPECT_EQ(box->y(), (600 - 200) / 2 - 30 - 15);
    // Box, then its shade below it, both on top of the base container.
    ASSERT_EQ(base->numChildren(), 2);
    EXPECT_EQ(base->getChildAt(0)->name(), "messageBoxShade");
    EXPECT_EQ(base->getChildAt(1), box);
    EXPECT_DOUBLE_EQ(base->getChildAt(0)->alpha(), 0.5);
    // Without sounds the buttons work at once; the row sits 44 above the bottom, centred.
    for (const auto& b : box->buttons()) {
        EXPECT_TRUE(b->enabled());
        EXPECT_TRUE(b->visible());
        EXPECT_EQ(box->globalToLocal(b->localToGlobal({0, 0})).y, 200 - 44);
    }
    // A button's width takes in its active background, hidden or not.
    const double step = box->button("Yes")->width() + 15;
    EXPECT_EQ(box->button("No")->x(), step);
    // The row is measured from the left edge of Yes to the right edge of No; half of what is left
    // of 400 lies on each side.
    const double rowWidth = box->button("No")->getBounds(box.get()).right() - box->button("Yes")->getBounds(box.get()).x;
    EXPECT_DOUBLE_EQ(box->globalToLocal(box->button("Yes")->localToGlobal({0, 0})).x, (400 - rowWidth) / 2);
}

TEST_F(MessageBoxTest, ACaptionShowsItsBarAndCentresTheBoxByItsHeight) {
    auto box = MessageBox::show({}, "Cannot load.", "Warning", MessageBoxButtons::OK, MessageBoxIcon::ERROR,
                                rt::Value::dict({{"offsetY", 0}, {"shadeAlpha", 0.8}}));
    ASSERT_TRUE(box->captionField());
    EXPECT_EQ(box->captionField()->text(), "Warning");
    EXPECT_TRUE(box->getChildByName("mcCaptionBG")->visible());
    EXPECT_DOUBLE_EQ(box->captionField()->fieldWidth(), 398.5);
    EXPECT_DOUBLE_EQ(box->captionField()->fieldHeight(), 35.5);
    EXPECT_FALSE(box->captionField()->mouseEnabled());
    // With a caption and an offset of 0 nothing is taken off: (600 - 200) / 2 = 200.
    EXPECT_EQ(box->y(), 200);
    EXPECT_DOUBLE_EQ(box->shade()->alpha(), 0.8);
    EXPECT_EQ(std::static_pointer_cast<rt::Clip>(box->getChildByName("mcIcons"))->currentLabel(), "Error");
    // The texts lie just below the icons.
    EXPECT_LT(box->getChildIndex(box->messageField().get()), box->getChildIndex(box->getChildByName("mcIcons").get()));
    EXPECT_EQ(labels(*box), (std::vector<std::string>{"OK=OK"}));
}

TEST_F(MessageBoxTest, ButtonSetsMakeTheirButtonsEachAtTheMinimumWidth) {
    struct Case {
        const char* set;
        std::vector<std::string> buttons;
    };
    // An unknown set such as "Maybe" makes a box without buttons rather than failing.
    const Case cases[] = {
        {MessageBoxButtons::OK_CANCEL, {"OK=OK", "Cancel=Cancel"}},
        {MessageBoxButtons::YES_NO_CANCEL, {"Yes=Yes", "No=No", "Cancel=Cancel"}},
        {MessageBoxButtons::RETRY_CANCEL, {"Retry=Retry", "Cancel=Cancel"}},
        {MessageBoxButtons::CONTINUE, {"Continue=Continue"}},
        {"Maybe", {}},
    };
    for (const Case& c : cases) {
        auto box = MessageBox::show({}, "?", "", c.set);
        EXPECT_EQ(labels(*box), c.buttons) << c.set;
        for (const auto& b : box->buttons()) {
            // The short labels fit within 82, so the label and its background stay at that least
            // width.
            EXPECT_EQ(b->label()->fieldWidth(), 82) << c.set;
            EXPECT_EQ(b->getChildByName("mcDefaultBG")->width(), 82) << c.set;
        }
        MessageBox::gc();
    }
}

TEST_F(MessageBoxTest, SpokenTextsHoldTheButtonsUntilTheirSoundsEnd) {
    struct Case {
        const char* name;
        rt::Value options;
        bool enabledAtOnce, visibleAtOnce;
    };
    // By default the buttons are shown but disabled; hideButtonPrior also hides them, and
    // enableButtonPrior lets them work during the sound.
    const Case cases[] = {
        {"default", {}, false, true},
        {"hidden before", rt::Value::dict({{"hideButtonPrior", true}}), false, false},
        {"enabled before", rt::Value::dict({{"enableButtonPrior", true}}), true, true},
    };
    for (const Case& c : cases) {
        events.clear();
        // The list mixes a plain string, an id and a number; the number adds nothing to the
        // message, and the id adds its text and its sound.
        auto box = MessageBox::show(resultNote(), rt::Value::list({"Look! ", MessageBox::id("q1"), 7}), "",
                                    MessageBoxButtons::OK, MessageBoxIcon::QUESTION, c.options);
        EXPECT_EQ(box->messageField()->text(), "Look! How many cows?") << c.name;
        EXPECT_EQ(box->sounds(), std::vector<std::string>{"q1"}) << c.name;
        auto ok = box->button("OK");
        EXPECT_EQ(ok->enabled(), c.enabledAtOnce) << c.name;
        EXPECT_EQ(ok->visible(), c.visibleAtOnce) << c.name;
        h.advance(1000);
        // A click on a button that works at once would close the box, so this is tried just where
        // the button waits.
        if (!c.enabledAtOnce) {
            clickButton(*box, "OK");
            // Only results are counted, as sounds also write to `events`.
            EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("result", 0) == 0; }), 0)
                << c.name << ": a waiting button takes no click";
        }
        EXPECT_EQ(ok->enabled(), c.enabledAtOnce) << c.name << ": the sound still plays";
        h.advance(1000);
        // The second step of 1000 takes the time past the end of the sound, and all three cases
        // end alike.
        EXPECT_TRUE(ok->enabled()) << c.name;
        EXPECT_TRUE(ok->visible()) << c.name;
        MessageBox::gc();
    }
}

TEST_F(MessageBoxTest, AnIdEntryWithoutSoundShowsItsTextAndTheButtonsWorkAtOnce) {
    const rt::Value silent = MessageBox::id("thanks", rt::Value::dict({{"playSound", false}, {"fillText", "no"}}));
    EXPECT_FALSE(silent.asDict().get("playSound").toBool());
    EXPECT_TRUE(silent.asDict().get("fillText").toBool()) << "a flag that is no yes-no value counts as true";
    auto box = MessageBox::show({}, silent, "", MessageBoxButtons::OK);
    EXPECT_EQ(box->messageField()->text(), "Thank you.");
    EXPECT_TRUE(box->sounds().empty());
    // With no sound in the list there is nothing to wait for.
    EXPECT_TRUE(box->button("OK")->enabled());
    // An id whose text does not exist adds nothing.
    auto unknown = MessageBox::id("nope", rt::Value::dict({{"playSound", false}}));
    EXPECT_EQ(MessageBox::show({}, rt::Value::list({"A", unknown, "B"}))->messageField()->text(), "AB");
    // The load-error warning breaks its message in two.
    EXPECT_EQ(MessageBox::show({}, "Cannot load the module.\nClick OK to exit.")->messageField()->numLines(), 2);
}

TEST_F(MessageBoxTest, ALongMessageGrowsTheTextBackgroundAndTheRowFollows) {
    std::string message;
    for (int i = 0; i < 12; ++i) message += "The cows walk slowly across the green field. ";
    auto box = MessageBox::show({}, message, "", MessageBoxButtons::OK);
    const double messageHeight = box->messageField()->fieldHeight();
    // The message must be higher than 96, or 40 + 20 + 44 added to it would still fit into 200 and
    // the box would not grow.
    ASSERT_GT(40 + messageHeight + 20 + 44, 200);
    EXPECT_TRUE(h.traced(">> Enlarge the height of the message box background."));
    EXPECT_DOUBLE_EQ(box->getChildByName("mcTextBG")->height(), messageHeight + 84);
    // Another 30 lies above the background: a message 120 high gives 204 for the background, 234
    // for the box and 190 for the button row, which is below the message's end at 170.
    const double boxHeight = 30 + messageHeight + 84;
    EXPECT_DOUBLE_EQ(box->height(), boxHeight);
    EXPECT_DOUBLE_EQ(box->globalToLocal(box->button("OK")->localToGlobal({0, 0})).y, boxHeight - 44);
    // The row lies below the message.
    EXPECT_GT(boxHeight - 44, 50 + messageHeight);
}

TEST_F(MessageBoxTest, ClickingCancelStopsAudioReportsAndCloses) {
    auto box = MessageBox::show(resultNote(), "Leave?", "", MessageBoxButtons::OK_CANCEL);
    audio->playSound("long");
    h.advance(100);
    // Empties the list so that just the effects of the click are compared.
    events.clear();
    clickButton(*box, "Cancel");
    // The sound of 5000 was cut off after about 100, so its end is noted by the click, before the
    // result.
    EXPECT_EQ(events, (std::vector<std::string>{"complete@" + at(), "result Cancel open"}));
    EXPECT_FALSE(MessageBox::messageBox());
    EXPECT_FALSE(box->parent());
    EXPECT_EQ(base->numChildren(), 0);
    EXPECT_FALSE(box->isOpen());
    // A closed box reports nothing more.
    box->button("OK")->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
    // Still the two notes from the click on Cancel, although OK was sent a click directly.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(MessageBoxTest, TheShadeTakesThePointerMeantForWhatLiesBelow) {
    auto below = rt::make<rt::Container>();
    below->graphics().beginFill(0x000000);
    below->graphics().drawRect(0, 0, 800, 600);
    below->graphics().endFill();
    below->addEventListener(rt::MouseEvent::CLICK, note("below").asCallback());
    // Added before the box opens, so the shade comes to lie over it.
    base->addChild(below);
    MessageBox::show({}, "Wait", "", MessageBoxButtons::OK);
    // The box starts at x 200, so this point meets the shade and not the box.
    h.click(20, 20);
    EXPECT_TRUE(events.empty());
    MessageBox::gc();
    h.click(20, 20);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(MessageBoxTest, ASimulatedClickWorksOnAWaitingButton) {
    auto box = MessageBox::show(resultNote(), MessageBox::id("q1"), "", MessageBoxButtons::OK);
    ASSERT_FALSE(box->button("OK")->enabled());
    MessageBox::simulateClick("Cancel");
    EXPECT_TRUE(events.empty()) << "the box has no such button";
    // This works without the pointer, so the disabled state that holds back a real click does not
    // matter.
    MessageBox::simulateClick("OK");
    EXPECT_EQ(events, (std::vector<std::string>{"complete@" + at(), "result OK open"})) << "the voice stops first";
    EXPECT_FALSE(MessageBox::messageBox());
    MessageBox::simulateClick("OK");  // no box: nothing
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(MessageBoxTest, TheHandMovesToTheButtonInTwoSecondsThenClicksIt) {
    auto box = MessageBox::show(resultNote(), "Shall we?", "", MessageBoxButtons::YES_NO);
    const rt::Point target = centreOf(*box->button("No"));
    // The start lies below the stage, which is 600 high, so the hand comes in from outside.
    MessageBox::simulateClick("No", true, rt::Point{400, 620});
    auto hand = box->hand();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->name(), "messageBoxMouseHand");
    EXPECT_EQ(base->getChildAt(base->numChildren() - 1), hand);
    EXPECT_EQ(hand->y(), 620);
    h.advance(1000);
    // Halfway through the two seconds the hand is between its start and the button, and nothing
    // has been clicked.
    EXPECT_TRUE(events.empty());
    EXPECT_LT(hand->y(), 620);
    EXPECT_GT(hand->y(), target.y);
    // 2100 in all, just past the two seconds, so the click has happened.
    h.advance(1100);
    EXPECT_EQ(events, (std::vector<std::string>{"result No open"}));
    EXPECT_FALSE(hand->parent()) << "closing takes the hand away";
    EXPECT_FALSE(box->hand());
}

TEST_F(MessageBoxTest, TheGlobalCleanUpClosesEveryOpenBox) {
    auto first = MessageBox::show({}, "One", "", "none");
    auto second = MessageBox::show(resultNote(), "Two", "", MessageBoxButtons::OK);
    // A set called "none" makes no buttons, the same as an unknown name.
    EXPECT_TRUE(first->buttons().empty());
    EXPECT_EQ(MessageBox::messageBox(), second);
    first->close();
    EXPECT_EQ(MessageBox::messageBox(), second) << "closing an older box keeps the newest current";
    auto third = MessageBox::show({}, "Three");
    EXPECT_EQ(MessageBox::messageBox(), third);
    ASSERT_TRUE(Global::cleanUps.messageBox);
    // The second and third boxes are open here; both must go, together with their shades.
    Global::cleanUps.messageBox();
    EXPECT_FALSE(MessageBox::messageBox());
    EXPECT_EQ(base->numChildren(), 0);
    EXPECT_TRUE(events.empty()) << "a box closed by the clean-up reports nothing";
}

TEST_F(MessageBoxTest, ACallbackMayOpenTheNextBox) {
    rt::Ptr<MessageBox> next;
    // The callback runs while `first` is still open, so two boxes exist for a moment; closing the
    // first then has to leave the new one current.
    auto first = MessageBox::show(rt::Value(rt::Callback::from([&] { next = MessageBox::show({}, "Next"); })), "First",
                                  "", MessageBoxButtons::OK);
    clickButton(*first, "OK");
    ASSERT_TRUE(next);
    EXPECT_EQ(MessageBox::messageBox(), next);
    EXPECT_TRUE(next->parent());
    EXPECT_FALSE(first->parent());
}

TEST_F(MessageBoxTest, AScreenshotShowsTheBoxOverItsShade) {
    auto box = MessageBox::show({}, rt::Value::list({"Well done! ", MessageBox::id("thanks")}), "Saved",
                                MessageBoxButtons::YES_NO_CANCEL, MessageBoxIcon::INFORMATION);
    h.advance(3000);
    const std::string path = std::string(LORVANE_BINARY_DIR) + "/message_box.png";
    ASSERT_TRUE(h.writePng(path));
    // The shade whitens the stage; the icon shows the information colour.
    EXPECT_EQ(h.colorAt(10, 10), 0xFFFFFFu);
    // The point lies 25 inside the icon's corner at (20, 60), away from its edges.
    const rt::Point icon = box->localToGlobal({20 + 25, 60 + 25});
    EXPECT_EQ(h.colorAt(icon.x, icon.y), 0x33AA33u);
}

TEST(HelpMessageBox, ShowMakesANewBoxAndKeepsIt) {
    auto first = display::HelpMessageBox::show();
    auto second = display::HelpMessageBox::show();
    EXPECT_NE(first, second);
    EXPECT_EQ(display::HelpMessageBox::helpMessageBox, second);
    EXPECT_EQ(second->name(), "helpMessageBox");
    // The box is made and kept but not placed on the stage.
    EXPECT_FALSE(second->parent());
    // The static pointer would otherwise keep the box alive after the test.
    display::HelpMessageBox::helpMessageBox.reset();
}

}  // namespace
}  // namespace lorvane::testing
