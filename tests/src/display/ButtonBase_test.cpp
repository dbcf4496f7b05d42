/*
 * Drives buttons with a simulated mouse and finger and compares the traces their callbacks leave,
 * so the order of the callbacks is tested along with their running. The buttons come from a small
 * hand-made timeline with labelled frames, a hit area, a text and an over animation. Frames have
 * to advance once after a button is placed, as it becomes ready on its first frame. The touch
 * settings are global, so the fixture resets them around each test.
 */
#include "src/display/ButtonBase.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Shape.hpp"
#include "runtime/input/Multitouch.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/display/ButtonControl.hpp"

using lorvane::Global;
using lorvane::display::ButtonBase;
using lorvane::display::ButtonControl;

namespace {

/// A control button whose own default action runs when no main callback is set.
class ButtonControlReplay : public ButtonControl {
    RT_OBJECT(ButtonControlReplay, ButtonControl)

protected:
    // With a main callback set, the base class does the work; without one, the button's own action
    // runs instead. The base is not called in that second case, so its before and after callbacks
    // are not run from here.
    void handleClick(const rt::Ptr<rt::Event>& event) override {
        if (!clickFunc().isNil()) return ButtonControl::handleClick(event);
        rt::trace("default action");
    }
};

/// An editor-drawn button: art 60 x 40 at its registration point, a hit area 100 x 40, a label, and an
/// over animation `t` of 5 frames on the "_over" frame. `lead` unlabelled frames come before "_up".
std::shared_ptr<rt::Timeline> buttonTimeline(int lead = 0) {
    // Without lead frames the labels fall on 1, 2 and 3. With a lead of 1 there are four frames,
    // the first has no label, and the labels fall on 2, 3 and 4.
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = lead + 3;
    tl->labels = {{ButtonBase::UP, lead + 1}, {ButtonBase::OVER, lead + 2}, {ButtonBase::DOWN, lead + 3}};
    const int last = lead + 3;
    tl->children.push_back({"art", 1, last, [] {
                                auto s = rt::make<rt::Shape>();
                                s->graphics().beginFill(0x44aa44);
                                s->graphics().drawRect(0, 0, 60, 40);
                                return rt::Ptr<rt::DisplayObject>(s);
                            }, {}});
    // Wider than the art by 40, which gives the tests a strip from 60 to 100 where a pointer is on
    // the button but beside its picture.
    tl->children.push_back({ButtonBase::HIT, 1, last, [] {
                                auto c = rt::make<rt::Container>();
                                c->graphics().beginFill(0);
                                c->graphics().drawRect(0, 0, 100, 40);
                                return rt::Ptr<rt::DisplayObject>(c);
                            }, {}});
    tl->children.push_back({"txt", 1, last, [] {
                                auto t = rt::make<rt::TextField>();
                                t->setText("Next");
                                return rt::Ptr<rt::DisplayObject>(t);
                            }, {}});
    auto over = std::make_shared<rt::Timeline>();
    over->totalFrames = 5;
    // Present on the over frame alone, so the clip does not exist until the pointer is on the
    // button.
    tl->children.push_back({"t", lead + 2, lead + 2, [over] { return rt::Ptr<rt::DisplayObject>(rt::Clip::fromTimeline(over)); }, {}});
    return tl;
}

/// Made as the class domain makes a symbol: the object, its timeline's first children, then onCreate.
template <class T>
rt::Ptr<T> makeButton(std::shared_ptr<const rt::Timeline> timeline, const std::string& name = "btnNext") {
    // The name comes before onCreate, as it would for a symbol placed by the editor, and it later
    // appears in the button's click trace.
    auto button = std::make_shared<T>();
    button->setTimeline(std::move(timeline));
    button->setName(name);
    button->onCreate();
    return button;
}

class Buttons : public ::testing::Test {
protected:
    void SetUp() override { Global::touchscreenType = "none"; }
    // Both settings are static and would otherwise carry over into the next test.
    void TearDown() override {
        Global::touchscreenType = "none";
        rt::Multitouch::setInputMode(rt::Multitouch::InputMode::None);
    }
    /// A button on the stage at (100, 100), past its first frame, whose callbacks trace their names.
    template <class T = ButtonControl>
    rt::Ptr<T> placed(std::shared_ptr<const rt::Timeline> timeline = buttonTimeline()) {
        // The frame is advanced before the callbacks are set, so that nothing from the first frame
        // can get into the traces.
        auto b = makeButton<T>(std::move(timeline));
        b->setX(100);
        b->setY(100);
        h.stage().addChild(b);
        h.advanceFrames(1);
        b->setOnOverFunc(tracing("over"));
        b->setOnOutFunc(tracing("out"));
        // The click callback is given in its longer form, a function with a list of parameters.
        // The list arrives as the arguments, so the trace reads click ok.
        b->setOnClickFunc(rt::Value::dict({{"func", rt::Callback([](const rt::Args& a) -> rt::Value {
                                                 rt::trace("click " + a.at(0).toString());
                                                 return {};
                                             })},
                                           {"params", rt::Value::list({"ok"})}}));
        return b;
    }
    static rt::Value tracing(std::string text) {
        return rt::Callback::from([text] { rt::trace(text); });
    }
    // Three separate callbacks around the main action, named so that the traces show their order.
    static void setControlCallbacks(ButtonControl& b) {
        b.setClickBeforeFunc(tracing("before"));
        b.setClickFunc(tracing("main"));
        b.setClickAfterFunc(tracing("after"));
    }

    rt::testing::Harness h;
};

// The same button is used in three ways. With a mouse the out waits until the pointer moves away,
// so it is last. A finger leaves no pointer behind, so the out follows the click at once, ahead of
// the control callbacks, and must not come a second time.
TEST_F(Buttons, CallbackOrderWithAMouseAndOnAFingerTouchScreen) {
    struct Case {
        const char* name;
        const char* touchscreen;
        rt::Multitouch::InputMode mode;
        bool finger;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"mouse: the out comes only when the pointer leaves", "none", rt::Multitouch::InputMode::None, false,
         {"over", "click ok", "btnNext on handleClick.", "before", "main", "after", "out"}},
        {"finger tap: the out right after the click, once", "finger", rt::Multitouch::InputMode::None, true,
         {"over", "click ok", "out", "btnNext on handleClick.", "before", "main", "after"}},
        {"finger tap in the touch-point mode", "finger", rt::Multitouch::InputMode::TouchPoint, true,
         {"over", "click ok", "out", "btnNext on handleClick.", "before", "main", "after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global::touchscreenType = c.touchscreen;
        rt::Multitouch::setInputMode(c.mode);
        auto b = placed();
        setControlCallbacks(*b);
        h.clearTraces();
        if (c.finger) {
            // The button stands at 100, so 180 is 80 within it: past the art's 60 and inside the
            // hit area's 100.
            h.input().touchBegin(1, {180, 120});  // on the hit area, beside the art
            h.input().touchEnd(1, {180, 120});
            EXPECT_EQ(b->currentFrameLabel(), ButtonBase::UP);
        } else {
            h.moveTo(180, 120);
            h.click(180, 120);
            EXPECT_EQ(b->currentFrameLabel(), ButtonBase::OVER);
            h.moveTo(500, 500);
        }
        // A frame more, so that a late second out would show up in the list.
        h.advanceFrames(1);
        EXPECT_EQ(h.traces(), c.expected);
        EXPECT_EQ(b->currentFrameLabel(), ButtonBase::UP);
        // The next case puts its button at the same place, so this one must be gone or both would
        // lie under the pointer.
        h.stage().removeChild(b);
    }
}

// Disabling takes effect at once, even with the pointer on the button, and showing a hidden button
// must not enable it by the way.
TEST_F(Buttons, DisabledShowsUpAndTakesNoPointer) {
    auto b = placed();
    h.moveTo(150, 120);
    EXPECT_EQ(b->currentFrameLabel(), ButtonBase::OVER);
    b->disable();
    EXPECT_EQ(b->currentFrameLabel(), ButtonBase::UP);
    h.clearTraces();
    // A click, a leave and a return: none of them may leave a trace while the button is disabled.
    h.click(150, 120);
    h.moveTo(500, 500);
    h.moveTo(150, 120);
    EXPECT_TRUE(h.traces().empty());
    EXPECT_FALSE(b->buttonMode());

    // Hidden and shown again, it stays disabled; enabled, it works again.
    b->hide();
    b->show();
    EXPECT_TRUE(b->visible());
    EXPECT_FALSE(b->mouseEnabled());
    // The same hide and show, now from the enabled state, must bring back a button that works.
    b->enable();
    b->hide();
    b->show();
    h.moveTo(500, 500);
    h.clearTraces();
    h.click(150, 120);
    EXPECT_TRUE(h.traced("click ok"));
}

// The click callback disables the button before the tap is over, and the out must still run or the
// button would be left as if touched. The click trace is missing from the list because this
// callback replaces the one that wrote it.
TEST_F(Buttons, TapOutRunsEvenWhenTheClickDisabledTheButton) {
    Global::touchscreenType = "finger";
    auto b = placed<ButtonBase>();
    b->setOnClickFunc(rt::Callback::from([&b] { b->disable(); }));
    h.clearTraces();
    h.input().touchBegin(1, {150, 120});
    h.input().touchEnd(1, {150, 120});
    EXPECT_EQ(h.traces(), (std::vector<std::string>{"over", "out"}));
}

TEST_F(Buttons, FramesBeforeAndAtTheFirstFrame) {
    // "_up" on frame 2: disabling before the first frame changes no frame; the first frame shows "_up".
    auto b = makeButton<ButtonBase>(buttonTimeline(1));
    // On the stage but before its first frame, the button is not ready and keeps to frame 1, which
    // has no label here. Its disabled state is kept, and the first frame then moves it to the up
    // label on frame 2.
    h.stage().addChild(b);
    b->disable();
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_FALSE(b->ready());
    h.advanceFrames(1);
    EXPECT_TRUE(b->ready());
    EXPECT_EQ(b->currentFrameLabel(), ButtonBase::UP);
    // Three frames would be enough to run through the rest of the timeline, so staying on up shows
    // that the button has stopped there.
    h.advanceFrames(3);
    EXPECT_EQ(b->currentFrameLabel(), ButtonBase::UP);

    // A button of one frame stays on frame 1, ready, enabled or disabled.
    auto single = makeButton<ButtonBase>(std::make_shared<rt::Timeline>(), "btnOne");
    // This timeline has no labels at all, so enabling and disabling must cope with having no frame
    // to go to.
    h.stage().addChild(single);
    h.advanceFrames(1);
    single->disable();
    single->enable();
    EXPECT_TRUE(single->ready());
    EXPECT_EQ(single->currentFrame(), 1);
}

TEST_F(Buttons, HitAreaTakesThePointerAndTheOverAnimationPlaysOnce) {
    auto b = placed();
    auto hit = b->getChildByName(ButtonBase::HIT);
    ASSERT_TRUE(hit);
    // Invisible, yet it still decides where the pointer counts as being on the button.
    EXPECT_FALSE(hit->visible());
    EXPECT_EQ(b->hitArea(), hit);
    EXPECT_FALSE(b->mouseChildren());

    h.moveTo(190, 110);  // outside the art, inside the hit area
    EXPECT_EQ(b->currentFrameLabel(), ButtonBase::OVER);
    auto t = std::dynamic_pointer_cast<rt::Clip>(b->getChildByName("t"));
    ASSERT_TRUE(t);
    // Ten frames are twice the animation's length, so a looping clip would still be playing; this
    // one rests on its last frame.
    h.advanceFrames(10);
    EXPECT_EQ(t->currentFrame(), 5);
    EXPECT_FALSE(t->isPlaying());
}

// The timeline gives the label its text alone; font, weight and alignment are put on by the
// button, which must leave the text as it was.
TEST_F(Buttons, LabelIsBoldCentredInTheDefaultFont) {
    auto b = placed();
    auto label = std::dynamic_pointer_cast<rt::TextField>(b->getChildByName("txt"));
    ASSERT_TRUE(label);
    const rt::TextFormat format = label->getTextFormat();
    EXPECT_EQ(format.font, std::string(Global::FONT_DEFAULT));
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.align, rt::TextAlign::Center);
    EXPECT_EQ(label->text(), "Next");
}

TEST_F(Buttons, MainCallbackTakesTheButtonOverAndGcGivesItBack) {
    auto b = placed<ButtonControlReplay>();
    setControlCallbacks(*b);
    h.clearTraces();
    h.click(150, 120);
    EXPECT_EQ(h.traces(), (std::vector<std::string>{"over", "click ok", "btnNext on handleClick.", "before", "main", "after"}));

    // Cleaning up removes the three control callbacks but not the plain click callback, so click
    // ok still comes. The over is missing from the second list because the pointer has not left
    // the button since the first click.
    b->gc();
    EXPECT_TRUE(b->clickBeforeFunc().isNil());
    EXPECT_TRUE(b->clickFunc().isNil());
    EXPECT_TRUE(b->clickAfterFunc().isNil());
    h.clearTraces();
    h.click(150, 120);
    EXPECT_EQ(h.traces(), (std::vector<std::string>{"click ok", "btnNext on handleClick.", "default action"}));
}

TEST_F(Buttons, CallbacksAndStateByName) {
    auto b = placed();
    // Goes through the names that scripts use instead of the C++ methods. Setting buttonEnabled
    // has to reach the same state that enabled reports, and a callback set by name must run like
    // one set directly.
    b->set("clickFunc", tracing("main by name"));
    b->set("buttonEnabled", false);
    EXPECT_FALSE(b->enabled());
    b->call("enable");
    h.clearTraces();
    h.click(150, 120);
    EXPECT_TRUE(h.traced("main by name"));
    EXPECT_TRUE(b->get("clickFunc").isCallback());
}

}  // namespace
