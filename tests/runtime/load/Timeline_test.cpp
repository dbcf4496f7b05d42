/*
 * Loads small packages written into a temporary app folder, makes clips of their symbols and
 * checks frames, actions, colours, masks and drawn pixels as the playhead moves. The file access,
 * the loop and the main class domain are shared by the whole process, so these tests create the
 * temporary folder first, which resets them, and then the harness; at the end the harness goes
 * first and the folder last. Frames advance either through the harness, with the clip on its
 * stage, or by direct gotos. The path parser is tested by itself without any of this, and the last
 * test reads the demo package from the source tree.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/SvgPath.hpp"
#include "runtime/testing/Harness.hpp"
#include "tests/runtime/load/TempAppFolder.hpp"

namespace rt {
namespace {

// A clip of symbol `className` from the package at `address`, loaded into the main domain.
Ptr<Clip> loadClip(testing::Harness& harness, const char* address, const char* className) {
    // The harness is advanced by 0 between the load and the lookup of the class, so callers get a
    // clip with no frame played. The result is null if the class does not make a Clip, which is
    // why callers assert it before use.
    auto loader = make<PackageLoader>();
    loader->load(address, ClassDomain::main());
    harness.advance(0);
    return std::dynamic_pointer_cast<Clip>(ClassDomain::main()->instantiate(className));
}

TEST(PackageTimeline, KeysLabelsAndActionsDriveTheClip) {
    testing::TempAppFolder app("timeline");
    testing::Harness harness;
    app.write("Anim.pkg", R"(<package>
  <symbol class="t.Anim" frames="10">
    <label frame="5" name="mid"/>
    <child name="star" frames="1-10" x="0" y="7">
      <shape><path d="M0 0 h10 v10 h-10 z" fill="#ffcc00"/></shape>
      <key frame="10" x="90" tween="linear"/>
    </child>
    <child name="late" frames="4-6"><shape><ellipse cx="0" cy="0" r="5" fill="#0000ff"/></shape></child>
    <action frame="3" event="reached3">dispatch</action>
    <action frame="7" to="mid">gotoAndStop</action>
  </symbol>
</package>)");
    auto clip = loadClip(harness, "Anim.pkg", "t.Anim");
    ASSERT_TRUE(clip);
    int reached = 0;
    // Added before the clip goes on the stage and frames run, so the event of frame 3 cannot be
    // missed.
    clip->addEventListener("reached3", listener<Event>([&](Event&) { ++reached; }));
    harness.stage().addChild(clip);

    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    auto star = clip->getChildByName("star");
    ASSERT_TRUE(std::dynamic_pointer_cast<Shape>(star));
    EXPECT_EQ(star->y(), 7);
    // Its span is 4-6, so on frame 1 the child does not exist yet.
    EXPECT_FALSE(clip->getChildByName("late"));

    harness.advanceFrames(5);  // the first stage frame leaves a new clip on its frame 1; then frame 5
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->currentLabel(), "mid");
    // The tween runs from x 0 on frame 1 to x 90 on frame 10, so frame 5 is 4/9 of the way: 90 * 4
    // / 9 = 40.
    EXPECT_DOUBLE_EQ(star->x(), 40);
    EXPECT_EQ(star->y(), 7) << "a key keeps what it leaves out";
    EXPECT_TRUE(clip->getChildByName("late"));
    // Frame 3 was passed on the way to 5, and its action ran once.
    EXPECT_EQ(reached, 1);

    harness.advanceFrames(2);  // frame 7 jumps back to "mid" and stops
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->isPlaying());
    // The star is a 10 by 10 square at (40, 7), so this point, (45, 12), is its middle.
    EXPECT_EQ(harness.colorAt(star->x() + 5, 12), 0xffcc00u);
}

// Each kind of action a package writes does its step when the playhead enters its frame; a later action
// of the same frame replaces the earlier one.
TEST(PackageTimeline, EachKindOfActionDoesItsStepOnEnteringItsFrame) {
    testing::TempAppFolder app("actions");
    testing::Harness harness;
    // The file name, the class and the label hold the whole case. Frame 5 has the same action
    // twice, and frame 8 has two that differ only in stopping or playing on, with the playing one
    // written later.
    app.write("Étapes.pkg", R"(<package><symbol class="a.Étapes" frames="9">
    <label frame="2" name="retour"/>
    <action frame="8" to="retour">gotoAndStop</action>
    <action frame="2">play</action>
    <action frame="3">stop</action>
    <action frame="5" to="7">gotoAndPlay</action>
    <action frame="5" to="7">gotoAndPlay</action>
    <action frame="6">stop</action>
    <action frame="9" to="1">gotoAndStop</action>
    <action frame="8" to="retour">gotoAndPlay</action>
</symbol></package>)");
    auto clip = loadClip(harness, "Étapes.pkg", "a.Étapes");
    ASSERT_TRUE(clip);
    harness.stage().addChild(clip);
    harness.advanceFrames(3);  // frame 1 (new), 2 (play), 3 (stop)
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    // The stop on frame 3 holds until the clip is told to play again.
    clip->play();
    harness.advanceFrames(2);  // 4, then 5 goes to frame 7 by number and plays on
    // The jump from 5 to 7 passes over frame 6, whose stop would have left the clip standing.
    EXPECT_EQ(clip->currentFrame(), 7);
    EXPECT_TRUE(clip->isPlaying());
    harness.advanceFrames(1);  // 8: the later action of the frame goes to the label and plays
    EXPECT_EQ(clip->currentFrame(), 2);
    // Both actions of frame 8 lead to frame 2, so only the playing state tells that the later one
    // ran.
    EXPECT_TRUE(clip->isPlaying());
    clip->gotoAndStop(9);  // a goto runs the frame's action at once
    // Frame 9's own action sends the clip on to frame 1, so the goto does not end on the frame it
    // was given.
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    // The action is known although the playhead never entered frame 6; frame 4 has none in the
    // package.
    EXPECT_TRUE(clip->hasFrameAction(6));
    EXPECT_FALSE(clip->hasFrameAction(4));
}

TEST(PackageTimeline, ColoursOfLaterKeysTweenAndJump) {
    testing::TempAppFolder app("colours");
    testing::Harness harness;
    app.write("Fade.pkg", R"(<package><symbol class="c.Fade" frames="9">
  <child name="tweened" frames="1-9"><shape><rect w="10" h="10" fill="#ffffff"/></shape>
    <key frame="5" tween="linear"><color redMultiplier="0" redOffset="200"/></key>
    <key frame="9"><color tint="#0000ff"/></key>
  </child>
  <child name="plain" frames="1-9"><shape><rect w="10" h="10" fill="#ffffff"/></shape><key frame="5" x="3"/></child>
</symbol></package>)");
    auto clip = loadClip(harness, "Fade.pkg", "c.Fade");
    ASSERT_TRUE(clip);
    // Both children span all nine frames, so these pointers stay valid for the gotos below.
    auto tweened = clip->getChildByName("tweened");
    auto plain = clip->getChildByName("plain");
    ColorTransform own;
    // A colour set from code and not by the package; it must survive the gotos below, including
    // those past the plain child's key on frame 5.
    own.blueOffset = 9;
    plain->setColorTransform(own);

    ColorTransform blue;
    blue.setColor(0x0000ff);
    const struct {
        // Frame 3 is halfway between the untouched colour of frame 1 and the key of frame 5, so
        // the multiplier goes from 1 to 0.5 and the offset from 0 to 100. Frame 8 still has the
        // values of frame 5, because the key of frame 9 has no tween.
        int frame;
        double redMultiplier, redOffset;
    } cases[] = {{1, 1, 0}, {3, 0.5, 100}, {5, 0, 200}, {8, 0, 200}};
    for (const auto& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_DOUBLE_EQ(tweened->colorTransform().redMultiplier, c.redMultiplier) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(tweened->colorTransform().redOffset, c.redOffset) << "frame " << c.frame;
    }
    clip->gotoAndStop(9);
    EXPECT_EQ(tweened->colorTransform(), blue) << "a key without a tween jumps to its colour";
    EXPECT_EQ(plain->colorTransform(), own) << "a child whose keys have no colour keeps its own";
}

TEST(PackageTimeline, GradientStrokesAreDrawnAsGradients) {
    testing::TempAppFolder app("strokes");
    testing::Harness harness;
    app.write("Stroke.pkg", R"(<package><symbol class="s.Stroke">
  <child><shape><path d="M10 20 H110" strokeWidth="10">
    <linear for="stroke" x1="10" y1="0" x2="110" y2="0"><stop offset="0" color="#ff0000"/><stop offset="1" color="#0000ff"/></linear>
  </path></shape></child>
</symbol></package>)");
    auto clip = loadClip(harness, "Stroke.pkg", "s.Stroke");
    ASSERT_TRUE(clip);
    harness.stage().addChild(clip);
    // The stroke runs along y 20 from x 10 to 110. Both points lie about 2 units inside its ends,
    // near 2% and 98% of the gradient, so one channel is close to full and the other close to
    // none.
    const std::uint32_t left = harness.colorAt(12, 20), right = harness.colorAt(108, 20);
    // The shift binds tighter than `&`, so this takes the red byte, and the line below takes the
    // blue one. The wide limits leave room for smoothing and rounding.
    EXPECT_GT(left >> 16 & 0xff, 200u) << std::hex << left;
    EXPECT_LT(left & 0xff, 50u) << std::hex << left;
    EXPECT_GT(right & 0xff, 200u) << std::hex << right;
    EXPECT_LT(right >> 16 & 0xff, 50u) << std::hex << right;
}

TEST(PackageTimeline, MasksFindEachOtherOnWhateverFrameTheyJoin) {
    testing::TempAppFolder app("masks");
    testing::Harness harness;
    // The package covers both orders of joining: `m` is there a frame before `pic`, which names
    // it, while `m2` comes a frame after `late`. In the list each mask stands after the child that
    // uses it.
    app.write("Masks.pkg", R"(<package><symbol class="m.Masks" frames="3">
  <child name="pic" frames="2-3" mask="m"><shape><rect w="10" h="10" fill="#ff0000"/></shape></child>
  <child name="m" frames="1-3"><shape><rect w="5" h="5" fill="#000000"/></shape></child>
  <child name="late" frames="2-3" mask="m2"><shape><rect w="10" h="10" fill="#00ff00"/></shape></child>
  <child name="m2" frames="3"><shape><rect w="5" h="5" fill="#000000"/></shape></child>
</symbol></package>)");
    auto clip = loadClip(harness, "Masks.pkg", "m.Masks");
    ASSERT_TRUE(clip);
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("pic")->mask(), clip->getChildByName("m")) << "the mask was there first";
    // Its mask `m2` starts on frame 3, so until then the child is simply unmasked.
    EXPECT_FALSE(clip->getChildByName("late")->mask());
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->getChildByName("late")->mask(), clip->getChildByName("m2")) << "the mask came later";
    // Both made again when their spans are entered again: the new ones find each other, in a second clip too.
    auto second = loadClip(harness, "Masks.pkg", "m.Masks");
    // Frame 1 lies outside the spans of `pic`, `late` and `m2`, so all three leave. Going straight
    // to 3 brings them back in a single step. Each child is compared with the mask of its own
    // clip, so a link to the other clip's mask would fail.
    for (const auto& c : {clip, second}) {
        c->gotoAndStop(1);
        c->gotoAndStop(3);
        EXPECT_EQ(c->getChildByName("late")->mask(), c->getChildByName("m2"));
        EXPECT_EQ(c->getChildByName("pic")->mask(), c->getChildByName("m"));
    }
}

TEST(SvgPath, ReadsEveryCommandIntoAbsoluteSteps) {
    using Op = PathCommand::Op;
    struct Case {
        // `S` and `T` become plain cubic and quadratic steps, and more pairs after `M` become
        // lines. Arc flags need no separators: `0 1110 0` is rotation 0, flags 1 and 1, then the
        // end (10, 0). After an error the steps read before it stay in the output, as the lone
        // Move in the error cases shows.
        std::string d;
        std::vector<Op> ops;
        double endX, endY;
        std::string error;
    } cases[] = {
        {"M10 20 L30 40", {Op::Move, Op::Line}, 30, 40, ""},
        {"m10,20 l5-5 h5 v5 z", {Op::Move, Op::Line, Op::Line, Op::Line, Op::Close}, 10, 20, ""},
        {"M0 0 10 0 10 10", {Op::Move, Op::Line, Op::Line}, 10, 10, ""},
        {"M0 0 C1 1 2 2 3 3 S5 5 6 6", {Op::Move, Op::Cubic, Op::Cubic}, 6, 6, ""},
        {"M0 0 Q5 5 10 0 T20 0", {Op::Move, Op::Quad, Op::Quad}, 20, 0, ""},
        {"M0 0 A10 10 0 0 1 20 0", {Op::Move, Op::Cubic, Op::Cubic}, 20, 0, ""},
        {"M0 0 a5 5 0 1110 0", {Op::Move, Op::Cubic, Op::Cubic}, 10, 0, ""},
        {"M0 0 X1 1", {Op::Move}, 0, 0, "unknown path command 'X'"},
        {"10 10", {}, 0, 0, "path data must start with a command"},
        {"M0 0 L5", {Op::Move}, 0, 0, "bad numbers for path command 'L' at 6"},
        // Numbers that are not finite are no path data; radii whose ellipse overflows give a line.
        {"M0 0 A nan 10 0 0 1 20 0", {Op::Move}, 0, 0, "\"nan\" is no number, for path command 'A' at 6"},
        {"M0 0 L-inf 5", {Op::Move}, 0, 0, "\"-inf\" is no number, for path command 'L' at 6"},
        {"M0 0 A1e-200 1e200 0 0 1 20 0", {Op::Move, Op::Line}, 20, 0, ""},
        {"M0 0 A5 5 1e308 0 1 20 0", {Op::Move, Op::Line}, 20, 0, ""},
        // Any white space (and commas, repeated or not) separates; a NUL between commands commands nothing.
        {"M0\t0\nL1\v1\f2\r2,,3 , 3", {Op::Move, Op::Line, Op::Line, Op::Line}, 3, 3, ""},
        {std::string("M0 0\0L1 1", 9), {Op::Move, Op::Line}, 1, 1, ""},
        {"M0 0 \xc3\xa9", {Op::Move}, 0, 0, "unknown path command '\xc3'"},
        {"M.5.5-.5-1e1", {Op::Move, Op::Line}, -0.5, -10, ""},
    };
    for (const auto& c : cases) {
        std::vector<PathCommand> out;
        EXPECT_EQ(parseSvgPath(c.d, out), c.error) << c.d;
        std::vector<Op> ops;
        for (const auto& p : out) ops.push_back(p.op);
        EXPECT_EQ(ops, c.ops) << c.d;
        // The end is compared only for paths without an error, and not after a Close, which has no
        // point of its own to compare.
        if (c.error.empty() && !out.empty() && out.back().op != Op::Close) {
            const auto& last = out.back();
            // The end point comes after the control points: a cubic has two of them, so its end is
            // at 4 and 5, a quadratic has one, so 2 and 3, and lines and moves start at 0.
            const int n = last.op == Op::Cubic ? 4 : last.op == Op::Quad ? 2 : 0;
            EXPECT_NEAR(last.v[n], c.endX, 1e-9) << c.d;
            EXPECT_NEAR(last.v[n + 1], c.endY, 1e-9) << c.d;
        }
    }
    // A smooth curve mirrors the control point before it.
    std::vector<PathCommand> out;
    // The first curve ends at (10, 0) with its last control point at (10, 10). Mirrored through
    // the end that is (2 * 10 - 10, 2 * 0 - 10) = (10, -10), the first control point of the `S`
    // step.
    ASSERT_EQ(parseSvgPath("M0 0 C0 10 10 10 10 0 S20 -10 20 0", out), "");
    EXPECT_DOUBLE_EQ(out[2].v[0], 10);
    EXPECT_DOUBLE_EQ(out[2].v[1], -10);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// The preview's demo package: an SVG image that moves, a nested symbol, text and gradient shapes.
TEST(PackageTimeline, DemoPackageDrawsItsArtAtEachFrame) {
    testing::Harness harness;
    // Uses the demo folder in the source tree in place of a temporary one; the test only reads
    // from it.
    Files::main().setAppFolder(std::string(LORVANE_SOURCE_DIR) + "/tools/preview/demo");
    auto loader = make<PackageLoader>();
    loader->load("Demo.pkg", ClassDomain::main());
    harness.advance(0);
    // The scene comes from the loader itself, so the test needs no class name from the package.
    auto scene = std::dynamic_pointer_cast<Clip>(loader->content());
    ASSERT_TRUE(scene);
    // Colours are read from the stage, so the scene must be on it before the first check.
    harness.stage().addChild(scene);

    scene->gotoAndStop("start");
    EXPECT_EQ(harness.colorAt(100, 120), 0xffd43bu) << "the sun's face at its first place";
    EXPECT_EQ(harness.colorAt(400, 420), 0xff6b9du) << "the star";
    EXPECT_EQ(harness.colorAt(400, 580), 0x7bd389u) << "the hill";
    auto title = scene->getChildByName("title");
    ASSERT_TRUE(title);
    // Only a width above zero is asked for, so the check does not depend on how wide the title's
    // font draws it.
    EXPECT_GT(title->getBounds(nullptr).width, 0);

    scene->gotoAndStop("end");
    EXPECT_EQ(scene->currentFrame(), 24);
    // The same point as at the start, so a sun that stayed behind, or was not cleared from its old
    // place, would be noticed.
    EXPECT_NE(harness.colorAt(100, 120), 0xffd43bu) << "the sun has moved on";
    EXPECT_DOUBLE_EQ(scene->getChildByName("sun")->x(), 640);
    // The app folder is shared by the process, so it is moved off the demo folder before another
    // test uses it.
    Files::main().setAppFolder(std::filesystem::current_path());
}

}  // namespace
}  // namespace rt
