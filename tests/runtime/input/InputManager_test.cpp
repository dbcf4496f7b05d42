/*
 * Drives the input layer through a test harness and checks which events reach which objects, and
 * in what order. A test puts named sprites on the harness's stage, attaches an EventLog or its own
 * listeners, simulates mouse, touch or keyboard input, and compares the lines heard. The log
 * records just the types it was told to listen for, so an event missing from an expected list may
 * simply not have been asked for. Time and frames move when the harness is told to advance, which
 * matters for double clicks and for hover under a still pointer.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "runtime/event/FocusEvent.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/input/Multitouch.hpp"
#include "runtime/testing/Harness.hpp"
#include "tests/runtime/input/InputFixture.hpp"

namespace rt::test {
namespace {

using Lines = std::vector<std::string>;

// The order within these lists has no effect on the results, as the log keeps the order in which
// events arrive.
const std::vector<std::string> POINTER = {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                                          MouseEvent::RELEASE_OUTSIDE, MouseEvent::DOUBLE_CLICK};
const std::vector<std::string> HOVER = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER,
                                        MouseEvent::ROLL_OUT};

// "parent" at (100, 50) on the stage holding "child", a 40 x 40 square stretched twice as wide.
std::pair<Ptr<Container>, Ptr<Container>> scaledChildIn(Stage& stage) {
    auto parent = make<Container>();
    parent->setName("parent");
    parent->setX(100);
    parent->setY(50);
    auto child = sprite("child", 0, 0, 40, 40);
    // The child covers 100 to 180 across and 50 to 90 down on the stage. Stage point (120, 60) is
    // (20, 10) in the parent and, halved across, (10, 10) in the child; the tests below lean on
    // these numbers.
    child->setScaleX(2);
    parent->addChild(child);
    stage.addChild(parent);
    return {parent, child};
}

TEST(InputManager, ClickNeedsPressAndReleaseOnTheSameObject) {
    testing::Harness h;
    auto a = sprite("a", 0, 0, 50, 50), b = sprite("b", 100, 0, 50, 50);
    h.stage().addChild(a);
    h.stage().addChild(b);
    EventLog log;
    log.listen(a, POINTER);
    log.listen(b, POINTER);

    h.click(10, 10);
    EXPECT_EQ(log.lines(), (Lines{"mouseDown@a", "mouseUp@a", "click@a"}));
    log.clear();
    // Waits long enough that the next press does not pair up with the click before it as a double
    // click.
    h.advance(1000);
    h.press(10, 10);
    h.release(110, 10);
    // Released over b, so neither object gets a click: b hears the mouseUp and a, where the press
    // began, hears releaseOutside.
    EXPECT_EQ(log.lines(), (Lines{"mouseDown@a", "mouseUp@b", "releaseOutside@a"}));
    log.clear();
    h.advance(1000);
    h.click(110, 10);
    // 200 ms is short enough for a double click. It comes in addition to the second click and
    // after it.
    h.advance(200);
    h.click(110, 10);
    EXPECT_EQ(log.lines(), (Lines{"mouseDown@b", "mouseUp@b", "click@b", "mouseDown@b", "mouseUp@b", "click@b", "doubleClick@b"}));
}

TEST(InputManager, EventsCarryTargetLocalAndStagePointsAndBubble) {
    testing::Harness h;
    auto [parent, child] = scaledChildIn(h.stage());
    Ptr<MouseEvent> seen;
    parent->addEventListener(MouseEvent::MOUSE_DOWN, listener<MouseEvent>([&](MouseEvent& e) {
        // Holding the shared pointer keeps the event for the checks after the dispatch has ended.
        seen = std::static_pointer_cast<MouseEvent>(e.shared_from_this());
    }));
    h.press(120, 60);
    ASSERT_TRUE(seen);
    // The listener sits on the parent, but the target and the local point are the child's.
    EXPECT_EQ(seen->target().get(), child.get());
    EXPECT_DOUBLE_EQ(seen->localX, 10);
    EXPECT_DOUBLE_EQ(seen->localY, 10);
    EXPECT_DOUBLE_EQ(seen->stageX, 120);
    EXPECT_TRUE(seen->buttonDown);
    // mouseX and mouseY are worked out in the space of the object asked: (120 - 100) / 2 = 10 for
    // the child and 60 - 50 = 10 for the parent.
    EXPECT_DOUBLE_EQ(child->mouseX(), 10);
    EXPECT_DOUBLE_EQ(parent->mouseY(), 10);

    // Moves bubble to the stage, also over nothing; the wheel's delta is the listeners' to change.
    int stageMoves = 0;
    h.stage().addEventListener(MouseEvent::MOUSE_MOVE, listener<MouseEvent>([&](MouseEvent&) { ++stageMoves; }));
    h.moveTo(130, 60);
    h.moveTo(700, 500);
    EXPECT_EQ(stageMoves, 2);
    int delta = 0;
    // The child's listener runs first and the parent gets the same event, so it sees 3 doubled to
    // 6.
    child->addEventListener(MouseEvent::MOUSE_WHEEL, listener<MouseEvent>([](MouseEvent& e) { e.delta *= 2; }));
    parent->addEventListener(MouseEvent::MOUSE_WHEEL, listener<MouseEvent>([&](MouseEvent& e) { delta = e.delta; }));
    h.input().mouseWheel({120, 60}, 3);
    EXPECT_EQ(delta, 6);
}

// An event built by hand may carry just a stage point or just a local one. The other is filled in
// on dispatch, and the local point is worked out again for each object on the way up, so the
// parent reads 20,10 where the child read 10,10.
TEST(InputManager, EventsMadeByCodeGetTheMissingPointAtEachObjectTheyReach) {
    testing::Harness h;
    auto [parent, child] = scaledChildIn(h.stage());
    Lines heard;
    auto record = listener<MouseEvent>([&](MouseEvent& e) {
        auto at = std::dynamic_pointer_cast<DisplayObject>(e.currentTarget());
        heard.push_back(at->name() + " " + numberToString(e.localX) + "," + numberToString(e.localY) + " " +
                        numberToString(e.stageX) + "," + numberToString(e.stageY));
    });
    for (const auto& o : std::vector<Ptr<DisplayObject>>{child, parent})
        for (const auto* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP})
            o->addEventListener(type, record);
    const Lines expected{"child 10,10 120,60", "parent 20,10 120,60"};

    struct Case {
        const char* type;
        bool stagePoint;  // else only the local point is set
    };
    for (const Case c : {Case{MouseEvent::MOUSE_DOWN, true}, Case{MouseEvent::MOUSE_MOVE, false},
                         Case{MouseEvent::MOUSE_UP, true}}) {
        SCOPED_TRACE(c.type);
        auto e = make<MouseEvent>(c.type);
        if (c.stagePoint) {
            e->stageX = 120;
            e->stageY = 60;
        } else {
            // A local point is taken in the space of the object dispatching: 10 * 2 + 100 = 120
            // and 10 + 50 = 60 on the stage.
            e->localX = 10;
            e->localY = 10;
        }
        heard.clear();
        child->dispatchEvent(e);
        EXPECT_EQ(heard, expected);
        heard.clear();
        child->dispatchEvent(e);  // sent again as a copy, it still lands on the same stage point
        EXPECT_EQ(heard, expected);
    }
    // What the input layer sends keeps its local point in the target's space.
    h.moveTo(120, 60);
    // The recorder listens for moves too, so the lines from moveTo have to go before the press is
    // checked.
    heard.clear();
    h.press(120, 60);
    EXPECT_EQ(heard, (Lines{"child 10,10 120,60", "parent 10,10 120,60"}));
}

// Over and out bubble, so the group hears them with the child as target. Roll events do not
// bubble; they are sent to the objects entered or left, from the outermost inwards on entering and
// from the innermost outwards on leaving. Everything about the old object comes before anything
// about the new one.
TEST(InputManager, OverOutAndRollFollowThePointer) {
    testing::Harness h;
    auto group = make<Container>();
    group->setName("group");
    auto left = sprite("left", 0, 0, 50, 50), right = sprite("right", 50, 0, 50, 50);
    group->addChild(left);
    group->addChild(right);
    h.stage().addChild(group);
    auto other = sprite("other", 200, 0, 50, 50);
    h.stage().addChild(other);
    EventLog log;
    for (const auto& o : {std::static_pointer_cast<EventDispatcher>(group), std::static_pointer_cast<EventDispatcher>(left),
                          std::static_pointer_cast<EventDispatcher>(right), std::static_pointer_cast<EventDispatcher>(other)})
        log.listen(o, HOVER);

    h.moveTo(10, 10);
    EXPECT_EQ(log.lines(), (Lines{"mouseOver@left", "mouseOver@group<-left", "rollOver@group", "rollOver@left"}));
    log.clear();
    h.moveTo(60, 10);  // within the group: no roll on it
    EXPECT_EQ(log.lines(), (Lines{"mouseOut@left", "mouseOut@group<-left", "rollOut@left", "mouseOver@right",
                                  "mouseOver@group<-right", "rollOver@right"}));
    log.clear();
    h.moveTo(210, 10);
    EXPECT_EQ(log.lines(), (Lines{"mouseOut@right", "mouseOut@group<-right", "rollOut@right", "rollOut@group",
                                  "mouseOver@other", "rollOver@other"}));
    log.clear();
    int leaves = 0;
    h.stage().addEventListener(Event::MOUSE_LEAVE, Callback::from([&] { ++leaves; }));
    // Leaving the stage ends the hover on `other` just as moving off it would, and the stage hears
    // MOUSE_LEAVE once.
    h.input().mouseLeave();
    EXPECT_EQ(log.lines(), (Lines{"mouseOut@other", "rollOut@other"}));
    EXPECT_EQ(leaves, 1);
}

TEST(InputManager, SomethingPutOverTheStillPointerEndsItsOver) {
    testing::Harness h;
    auto button = sprite("button", 0, 0, 100, 100);
    h.stage().addChild(button);
    EventLog log;
    log.listen(button, HOVER);
    h.moveTo(50, 50);
    log.clear();
    auto shade = sprite("shade", 0, 0, 800, 600);
    h.stage().addChild(shade);
    // The pointer has not moved, so it takes a frame for the input layer to notice what now lies
    // under it. The same holds after the shade is removed.
    h.advanceFrames(1);
    EXPECT_EQ(log.lines(), (Lines{"mouseOut@button", "rollOut@button"}));
    EXPECT_EQ(h.input().objectUnderPointer(), shade);
    h.stage().removeChild(shade);
    h.advanceFrames(1);
    EXPECT_EQ(h.input().objectUnderPointer(), button);
}

TEST(InputManager, TouchPointsAndTheLiftedFinger) {
    testing::Harness h;
    // The mode is set on the class, not on this harness, so it has to be chosen before the touches
    // and is put back to None further down.
    Multitouch::setInputMode(Multitouch::InputMode::TouchPoint);
    auto pad = sprite("pad", 0, 0, 100, 100);
    h.stage().addChild(pad);
    EventLog log;
    log.listen(pad, {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP,
                     TouchEvent::TOUCH_OVER, TouchEvent::TOUCH_OUT, TouchEvent::TOUCH_ROLL_OVER, TouchEvent::TOUCH_ROLL_OUT,
                     MouseEvent::MOUSE_DOWN, MouseEvent::CLICK, MouseEvent::MOUSE_OUT});
    int seenId = -1;
    pad->addEventListener(TouchEvent::TOUCH_BEGIN, listener<TouchEvent>([&](TouchEvent& e) { seenId = e.touchPointID; }));

    h.input().touchBegin(7, {10, 10});
    h.input().touchMove(7, {20, 10});
    h.input().touchEnd(7, {20, 10});
    EXPECT_EQ(seenId, 7);
    // The first finger doubles as the mouse, with touchBegin ahead of mouseDown. Sliding 10 pixels
    // within the pad still counts as a tap. Lifting the finger leaves no pointer behind, hence the
    // out events at the end, with the click before mouseOut.
    EXPECT_EQ(log.lines(), (Lines{"touchOver@pad", "touchRollOver@pad", "touchBegin@pad", "mouseDown@pad", "touchMove@pad",
                                  "touchEnd@pad", "touchTap@pad", "touchOut@pad", "touchRollOut@pad", "click@pad",
                                  "mouseOut@pad"}));

    // A second finger sends touch events only; the first stays the mouse.
    log.clear();
    h.input().touchBegin(1, {10, 10});
    h.input().touchBegin(2, {30, 30});
    h.input().touchEnd(2, {30, 30});
    EXPECT_EQ(seenId, 2);
    EXPECT_EQ(log.lines(), (Lines{"touchOver@pad", "touchRollOver@pad", "touchBegin@pad", "mouseDown@pad", "touchOver@pad",
                                  "touchRollOver@pad", "touchBegin@pad", "touchEnd@pad", "touchTap@pad", "touchOut@pad",
                                  "touchRollOut@pad"}));
    // Lifts the finger that acts as the mouse, so that the next touch can take that part.
    h.input().touchEnd(1, {10, 10});

    // Outside the touch-point mode a finger is only the mouse.
    log.clear();
    Multitouch::setInputMode(Multitouch::InputMode::None);
    h.input().touchBegin(8, {10, 10});
    h.input().touchEnd(8, {10, 10});
    EXPECT_EQ(log.lines(), (Lines{"mouseDown@pad", "click@pad", "mouseOut@pad"}));
}

// One label for each button state. The face is there from frame 1 to frame 3, so the button has
// something to hit whichever state it shows.
std::shared_ptr<Timeline> buttonTimeline() {
    auto tl = std::make_shared<Timeline>();
    tl->totalFrames = 3;
    tl->labels = {{"_up", 1}, {"_over", 2}, {"_down", 3}};
    tl->children.push_back({"face", 1, 3, [] { return rect("face", 0, 0, 100, 40); }, {}});
    return tl;
}

// The frame depends on both the pointer and the press. Dragging off a pressed button shows _up,
// coming back with the press still held shows _down again, and releasing over it gives _over.
// Disabling stops the frame changes and the hand cursor but not the dispatch of events.
TEST(InputManager, ButtonModeShowsFramesAndTheHandUntilDisabled) {
    testing::Harness h;
    auto button = Clip::fromTimeline(buttonTimeline());
    button->setButtonMode(true);
    h.stage().addChild(button);
    EXPECT_EQ(button->currentFrame(), 1);
    h.moveTo(10, 10);
    EXPECT_EQ(button->currentLabel(), "_over");
    EXPECT_EQ(Mouse::cursor(), Mouse::Cursor::Hand);
    h.press(10, 10);
    EXPECT_EQ(button->currentLabel(), "_down");
    h.moveTo(300, 300);
    EXPECT_EQ(button->currentLabel(), "_up");
    EXPECT_EQ(Mouse::cursor(), Mouse::Cursor::Arrow);
    h.moveTo(10, 10);
    EXPECT_EQ(button->currentLabel(), "_down");
    h.release(10, 10);
    EXPECT_EQ(button->currentLabel(), "_over");

    button->setEnabled(false);
    h.moveTo(300, 300);
    h.moveTo(10, 10);
    EXPECT_EQ(button->currentLabel(), "_over");  // frozen where it was
    EXPECT_EQ(Mouse::cursor(), Mouse::Cursor::Arrow);
    // A click made up by code still reaches a disabled button's listeners.
    int clicks = 0;
    button->addEventListener(MouseEvent::CLICK, Callback::from([&] { ++clicks; }));
    // Dispatched straight on the button, so the input layer and the enabled state play no part.
    button->dispatchEvent(make<MouseEvent>(MouseEvent::CLICK));
    EXPECT_EQ(clicks, 1);

    // The cursor's state belongs to the class, so show() also undoes the hide for whatever runs
    // next.
    Mouse::hide();
    EXPECT_TRUE(Mouse::hidden());
    Mouse::show();
    EXPECT_FALSE(Mouse::hidden());
}

TEST(InputManager, KeysAndTextGoToTheFocusAndTheStage) {
    testing::Harness h;
    auto field = sprite("field", 0, 0, 100, 20);
    auto other = sprite("other", 0, 100, 100, 20);
    h.stage().addChild(field);
    h.stage().addChild(other);
    EventLog log;
    log.listen(field, {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP, FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT,
                       TextEvent::TEXT_INPUT});
    log.listen(h.stagePtr(), {KeyboardEvent::KEY_DOWN});
    // The log reads names as events arrive, so naming the stage after listen() is early enough.
    h.stage().setName("stage");

    // With nothing focused, the key goes to the stage itself.
    h.key(65, 'a');
    EXPECT_EQ(log.lines(), (Lines{"keyDown@stage"}));
    log.clear();
    h.click(10, 10);  // a press focuses what it lands on
    EXPECT_EQ(h.stage().focus(), field);
    unsigned code = 0, ch = 0;
    field->addEventListener(KeyboardEvent::KEY_DOWN, listener<KeyboardEvent>([&](KeyboardEvent& e) {
        code = e.keyCode;
        ch = e.charCode;
    }));
    h.key(66, 'b');
    // Two characters typed in one call arrive as a single textInput.
    h.type("hé");
    EXPECT_EQ(code, 66u);
    EXPECT_EQ(ch, unsigned('b'));
    EXPECT_EQ(log.lines(), (Lines{"focusIn@field", "keyDown@field", "keyDown@stage<-field", "keyUp@field", "textInput@field"}));
    log.clear();
    h.stage().setFocus(other);
    // `other` gains the focus, but the log does not listen there, so no focusIn line shows up.
    EXPECT_EQ(log.lines(), (Lines{"focusOut@field"}));

    // Tab walks the tab-enabled objects; it can be turned off.
    field->set("tabEnabled", true);
    other->set("tabEnabled", true);
    // Key 9 is Tab. The focus is on `other`, the last of the two, so the walk wraps round to
    // `field`.
    h.key(9);
    EXPECT_EQ(h.stage().focus(), field);
    // Tab's focus shows a yellow rectangle around the object, unless turned off.
    EXPECT_EQ(h.colorAt(50, 21), 0xffff00u);
    h.stage().setStageFocusRect(false);
    EXPECT_NE(h.colorAt(50, 21), 0xffff00u);
    h.input().setTabFocus(false);
    h.key(9);
    EXPECT_EQ(h.stage().focus(), field);
}

TEST(InputManager, DraggingFollowsThePointerAndUpdateAfterEventDrawsAtOnce) {
    testing::Harness h;
    auto piece = sprite("piece", 0, 0, 40, 40);
    piece->setX(100);
    piece->setY(100);
    h.stage().addChild(piece);
    int draws = 0;
    h.stage().setRenderHook([&] { ++draws; });
    // The listeners that DragFollow adds point back to it, so it needs a name and must live as
    // long as pointer events are sent.
    DragFollow follow(h.stage(), piece, [](MouseEvent& e) { e.updateAfterEvent(); });
    // The press lands 10 in from the piece's corner on both axes and that offset is kept: 410 - 10
    // = 400 and 310 - 10 = 300.
    h.drag(110, 110, 410, 310, 3);
    EXPECT_DOUBLE_EQ(piece->x(), 400);
    EXPECT_DOUBLE_EQ(piece->y(), 300);
    EXPECT_EQ(draws, 3);  // one per move, between frames
    // The piece now covers 400 to 440 by 300 to 340 in the fixture's default colour, and its old
    // place shows the white background again.
    EXPECT_EQ(h.colorAt(420, 320), 0x3366ccu);
    EXPECT_EQ(h.colorAt(120, 120), 0xffffffu);
    h.writePng(LORVANE_BINARY_DIR "/drag.png");
}

}  // namespace
}  // namespace rt::test
