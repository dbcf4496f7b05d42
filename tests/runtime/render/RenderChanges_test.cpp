// Drawing only what changed between frames gives the same picture as drawing the whole stage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/BlurFilter.hpp"
#include "runtime/display/ColorMatrixFilter.hpp"
#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"

namespace rt::test {
namespace {

// The 6 wide outline is centred on the edge, so the blob paints 3 beyond its width and height on
// every side.
Ptr<Shape> blob(double x, double y, std::uint32_t color, double w = 90, double h = 60) {
    auto s = make<Shape>();
    s->graphics().lineStyle(6, 0x224466);
    s->graphics().beginFill(color);
    s->graphics().drawRoundRect(0, 0, w, h, 18);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// Has no outline, so it paints exactly size by size from (x, y), which makes its edges easy to
// place as a mask.
Ptr<Shape> square(double x, double y, double size, std::uint32_t color) {
    auto s = make<Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// A slide where, frame by frame, things move, turn, fade, change colour, filters, masks, text, pixels
// and drawing order, come and go, while others stand still under and over them.
struct ChangingSlide {
    // Held by reference, so the stage has to outlive the slide; the tests declare the harness
    // first for that reason.
    Stage& stage;
    Ptr<Shape> mover = blob(-120, 40, 0xff8800);
    Ptr<Shape> turner = blob(300, 60, 0x33aa33);
    Ptr<Shape> fader = blob(520, 40, 0x3366ff);
    Ptr<Shape> tinted = blob(700, 60, 0xcc33cc);
    Ptr<Shape> glowing = blob(60, 200, 0xffee00);
    Ptr<Shape> blurred = blob(220, 200, 0x00cccc);
    Ptr<Shape> innerShadowed = blob(380, 190, 0xeeeeee, 140, 90);
    Ptr<Shape> crossing = square(330, 230, 30, 0xaa0000);
    Ptr<Container> masked = make<Container>();
    Ptr<Shape> maskShape = square(0, 0, 50, 0x000000);
    Ptr<Shape> curtainMask = make<Shape>();
    Ptr<Container> curtained = make<Container>();
    Ptr<TextField> text = make<TextField>();
    // Shared with the picture below. Changing a pixel here touches no property of the Bitmap that
    // shows it, yet the change has to be noticed.
    Ptr<BitmapData> pixels = make<BitmapData>(40, 30, true, 0xff223344);
    Ptr<Bitmap> picture = make<Bitmap>(pixels);
    Ptr<Shape> multiplied = blob(600, 330, 0x88ff88);
    Ptr<Shape> line = make<Shape>();
    Ptr<Shape> below = square(820, 400, 70, 0x0000aa);
    Ptr<Shape> above = square(850, 420, 70, 0xaa00aa);
    // Crosses the corner of the visible area (where the picture's edge may fall inside a pixel).
    Ptr<Shape> cornered = square(-150, -20, 40, 0x008800);
    // Oldest first: newcomers are added at the back and leave from the front.
    std::vector<Ptr<Shape>> comers;

    explicit ChangingSlide(Stage& s) : stage(s) {
        stage.addChild(blob(-130, 0, 0xf0f0d0, 1060, 590));  // a still background
        for (const auto& o : {mover, turner, fader, tinted, glowing, blurred, innerShadowed, crossing})
            stage.addChild(o);
        // The filters stay on objects that otherwise may not change, so changes near them have to
        // reckon with paint outside or inside the shape that depends on neighbouring pixels.
        glowing->setFilters({make<GlowFilter>(0xff0000, 1, 12, 12, 2)});
        blurred->setFilters({make<BlurFilter>(6, 6, 2)});
        innerShadowed->setFilters({make<DropShadowFilter>(10, 45, 0x000000, 0.8, 8, 8, 1, 1, true)});

        masked->addChild(blob(0, 0, 0xff0066, 160, 100));
        masked->setX(40);
        masked->setY(330);
        stage.addChild(masked);
        stage.addChild(maskShape);
        maskShape->setY(340);
        // This mask is a sibling on the stage and moves in stage coordinates, unlike the curtain's
        // mask further down.
        masked->setMask(maskShape);

        curtained->addChild(blob(0, 0, 0x66ff00, 160, 100));
        curtained->setX(240);
        curtained->setY(330);
        // Swaps red and blue and keeps green and alpha: 0x66ff00 comes out as 0x00ff66.
        curtained->setFilters({make<ColorMatrixFilter>(
            ColorMatrixFilter::Matrix4x5{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0})});
        curtainMask->graphics().beginFill(0);
        curtainMask->graphics().drawEllipse(0, 0, 80, 80);
        curtainMask->graphics().endFill();
        // Here the mask is a child of the very object it masks, so its x counts from the curtain's
        // origin and the filter and the mask apply to one group.
        curtained->addChild(curtainMask);
        curtained->setMask(curtainMask);

        stage.addChild(curtained);
        text->setWidth(260);
        text->setHeight(40);
        text->setX(420);
        text->setY(470);
        stage.addChild(text);
        picture->setX(-100);
        picture->setY(480);
        // A data pixel covers 2.5 units, so the edges between pixels do not all fall on whole
        // units.
        picture->setScaleX(2.5);
        picture->setScaleY(2.5);
        stage.addChild(picture);
        multiplied->setBlendMode(BlendMode::Multiply);
        stage.addChild(multiplied);
        // Thickness 0 asks for a hairline, whose bounds have no height of their own although it
        // paints pixels.
        line->graphics().lineStyle(0, 0x000000);
        line->graphics().moveTo(0, 0);
        line->graphics().lineTo(200, 0);
        line->setX(-60);
        stage.addChild(line);
        stage.addChild(below);
        stage.addChild(above);
        stage.addChild(cornered);
    }

    // One bit for each kind of change, so that they can be combined. EVERYTHING is the sum of the
    // sixteen bits above it and has to grow with a new one.
    enum Change : unsigned {
        MOVE = 1,
        TURN = 2,
        FADE = 4,
        TINT = 8,
        GLOW = 16,
        BLUR = 32,
        CROSS_SHADOW = 64,
        MASK = 128,
        TEXT = 256,
        PIXELS = 512,
        BLEND = 1024,
        HAIRLINE = 2048,
        ORDER = 4096,
        COME_AND_GO = 8192,
        HIDE = 16384,
        CORNER = 32768,
        EVERYTHING = 65535,
    };

    // Most properties are worked out from the frame number alone, but the written pixels, the
    // drawing order and the comers build on earlier calls, so frames have to be stepped in order
    // from 0.
    void step(int frame, unsigned changes) {
        if (changes & MOVE) mover->setX(-120 + 13.5 * frame);
        if (changes & TURN) turner->setRotation(7.3 * frame);
        if (changes & FADE) fader->setAlpha(1 - frame / 40.0);
        if (changes & TINT) {
            ColorTransform ct;
            // Runs from 0.5 up to about 0.93 and starts again after seven frames, while the blue
            // offset keeps climbing by 3.
            ct.redMultiplier = 0.5 + 0.5 * ((frame % 7) / 7.0);
            ct.blueOffset = frame * 3;
            tinted->setColorTransform(ct);
        }
        // Makes a new filter with a blur of 6 to 14, so the area the glow reaches grows for nine
        // frames and then shrinks at once.
        if (changes & GLOW) glowing->setFilters({make<GlowFilter>(0xff0000, 1, 6 + frame % 9, 6 + frame % 9, 2)});
        if (changes & BLUR) blurred->setY(200 + 2.5 * frame);
        if (changes & CROSS_SHADOW) crossing->setX(360 + 4.25 * frame);  // through the inner shadow, which stays
        if (changes & MASK) {
            maskShape->setX(40 + 3.7 * frame);
            curtainMask->setX(1.9 * frame);
        }
        if (changes & TEXT) {
            const char* words[] = {"Ça", "déjà", "été", "naïve", "Øre"};
            text->setText(std::string(words[frame % 5]) + " " + std::to_string(frame));
        }
        // Adds 8 to green per frame. Frame 3 writes 0xffff1800 at (3, 21), and frame 15 reaches
        // 0x78, so nothing carries into red.
        if (changes & PIXELS) pixels->setPixel32(frame % 40, (frame * 7) % 30, 0xffff0000 + frame * 0x0800);
        if (changes & BLEND) multiplied->setX(600 - 6.1 * frame);
        if (changes & HAIRLINE) line->setY(300.5 + frame);
        // Swaps on frames 1, 5, 9 and 13, so the order goes back and forth. The two squares
        // overlap in 40 by 50 units, the one place where it shows.
        if ((changes & ORDER) && frame % 4 == 1) stage.swapChildren(below, above);
        if (changes & COME_AND_GO) {
            // Arrives on frames 0, 3, 6 and so on, at child index 3 to 7, which is among the first
            // objects and not on top. The grey climbs to 0xeeeeee at most before it starts over.
            if (frame % 3 == 0) {
                auto comer = square(-40 + 29 * frame, 560, 18, 0x111111 * (1 + frame % 14));
                stage.addChildAt(comer, 3 + frame % 5);
                comers.push_back(comer);
            }
            // Frames 4, 9 and 14 remove the oldest comer. On frame 9 one arrives and another
            // leaves in the same step.
            if (frame % 5 == 4 && !comers.empty()) {
                stage.removeChild(comers.front());
                comers.erase(comers.begin());
            }
        }
        // Hidden on frames 2, 5, 8 and so on. With GLOW also set, the filter is replaced while the
        // object is hidden.
        if (changes & HIDE) glowing->setVisible(frame % 3 != 2);
        if (changes & CORNER) {
            cornered->setX(-150 + 3.1 * frame);
            cornered->setY(-20 + 2.3 * frame);
        }
    }
};

// The pixels where two pictures of one size differ, and the first of them.
struct Difference {
    // With a count of 0 the position stays at -1, -1.
    int count = 0;
    int x = -1, y = -1;
};

// Takes the size from the first renderer, so both need the same one. Pixels have to match in all
// 32 bits, with no tolerance.
Difference compare(const StageRenderer& a, const StageRenderer& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(a.pixels() + std::ptrdiff_t(y) * a.stride());
        const auto* rb = reinterpret_cast<const std::uint32_t*>(b.pixels() + std::ptrdiff_t(y) * b.stride());
        // Equal rows are skipped whole; they are the usual case, and the windows run up to 1920 by
        // 1080.
        if (std::memcmp(ra, rb, std::size_t(a.width()) * 4) == 0) continue;
        // The count goes up just for differing pixels, and its old value 0 marks the first, which
        // is the leftmost one in the topmost differing row.
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x] && d.count++ == 0) {
                d.x = x;
                d.y = y;
            }
    }
    return d;
}

// Adds up the areas one by one, so rectangles that overlapped would count twice.
double areaOf(const std::vector<Rectangle>& rects) {
    double a = 0;
    for (const auto& r : rects) a += r.width * r.height;
    return a;
}

TEST(RenderChanges, EveryFrameOfAChangingSlideMatchesAWholeRedraw) {
    struct Case {
        const char* what;
        unsigned changes;
        int width, height;
    };
    using S = ChangingSlide;
    // Each kind of change runs alone first, so that a failure names its cause, and then together.
    // The other window sizes scale the stage or leave bars beside it, which moves edges to other
    // places within a pixel.
    const Case cases[] = {
        {"moving", S::MOVE, 1067, 600},
        {"turning", S::TURN, 1067, 600},
        {"fading", S::FADE, 1067, 600},
        {"tinted", S::TINT, 1067, 600},
        {"glow changing", S::GLOW, 1067, 600},
        {"blurred and moving", S::BLUR, 1067, 600},
        {"crossing an inner shadow", S::CROSS_SHADOW, 1067, 600},
        {"masks moving", S::MASK, 1067, 600},
        {"text changing", S::TEXT, 1067, 600},
        {"pixels changing", S::PIXELS, 1067, 600},
        {"multiplied and moving", S::BLEND, 1067, 600},
        {"a hairline moving", S::HAIRLINE, 1067, 600},
        {"drawing order changing", S::ORDER, 1067, 600},
        {"objects coming and going", S::COME_AND_GO, 1067, 600},
        {"shown and hidden", S::HIDE, 1067, 600},
        {"everything", S::EVERYTHING, 1067, 600},
        {"everything", S::EVERYTHING, 1920, 1080},
        {"a blurred object moving, letterboxed", S::BLUR, 900, 700},
        {"crossing an inner shadow, scaled", S::CROSS_SHADOW, 1600, 900},
        {"across the corner", S::CORNER, 1067, 600},
        {"across the corner, letterboxed", S::CORNER, 1067, 700},
        {"across the corner, letterboxed", S::CORNER, 900, 700},
    };
    for (const Case& c : cases) {
        // A new stage and slide per case, since a step leaves its changes behind.
        testing::Harness h;
        ChangingSlide slide(h.stage());
        // The first renderer carries its picture from frame to frame, while the second draws
        // everything anew and serves as the reference.
        StageRenderer changes(c.width, c.height), whole(c.width, c.height);
        for (int frame = 0; frame < 16; ++frame) {
            slide.step(frame, c.changes);
            h.advanceFrames(1);
            changes.renderChanges(h.stage());
            whole.render(h.stage());
            const Difference d = compare(changes, whole);
            // Stops at the first differing frame: a wrong pixel would stay in the carried picture
            // and be reported again in later frames.
            ASSERT_EQ(d.count, 0) << c.what << " at " << c.width << " x " << c.height << ", frame " << frame
                                  << ": first at " << d.x << ", " << d.y;
        }
    }
}

// Pulses that repeat frame after frame (each pulse a new shape) over still things, which now and then
// change too: what lay below a pulse last time must not be taken for what lies there now.
TEST(RenderChanges, PulsesOverThingsThatChangeNowAndThen) {
    // Drawn around its own origin, so scaling grows it in place. Line and fill are both
    // see-through, which lets anything wrong below it show.
    const auto pulse = [](double x, double y) {
        auto s = make<Shape>();
        s->graphics().lineStyle(4, 0x884400, 0.7);
        s->graphics().beginFill(0xffcc00, 0.5);
        s->graphics().drawCircle(0, 0, 30);
        s->graphics().endFill();
        s->setX(x);
        s->setY(y);
        return s;
    };
    struct Case {
        const char* what;
        // Puts the whole scene into a masked container instead of straight onto the stage.
        bool held;
        // Replaces the pulse with a new shape every six frames; otherwise one shape is scaled back
        // to its start.
        bool renewed;
        int width, height;
    };
    const Case cases[] = {
        {"on the stage", false, true, 1067, 600},
        {"in a masked holder", true, true, 1067, 600},
        {"in a masked holder, each pulse one shape", true, false, 1067, 600},
        {"in a masked holder, the picture's edges inside pixels", true, true, 1920, 1080},
    };
    for (const Case& c : cases) {
        testing::Harness h;
        // Points at the stage or at the masked container. It owns neither.
        Container* holder = &h.stage();
        Ptr<Container> held = make<Container>();
        Ptr<Shape> holderMask = make<Shape>();
        holderMask->graphics().beginFill(0);
        holderMask->graphics().drawRect(-100, 0, 1000, 600);
        holderMask->graphics().endFill();
        if (c.held) {
            // (Something on the stage under the holder too.)
            h.stage().addChild(blob(330, 230, 0x202020, 140, 140));
            h.stage().addChild(held);
            h.stage().addChild(holderMask);
            held->setMask(holderMask);
            holder = held.get();
        }
        // From here on this name means the holder, which may be the container, while h.stage() is
        // still the real stage.
        Container& stage = *holder;
        // Everything below the first pulse lies within its widest circle.
        auto ground = blob(250, 180, 0xd0e0f0, 300, 240);
        // Partly transparent, so that what lies under the holder also shows through.
        ground->setAlpha(0.7);
        auto dot = blob(385, 285, 0x884488, 20, 16);
        auto pixels = make<BitmapData>(30, 20, true, 0xff336699);
        auto picture = make<Bitmap>(pixels);
        picture->setX(370);
        picture->setY(270);
        picture->setScaleX(2);
        picture->setScaleY(2);
        auto framed = make<Container>();
        framed->addChild(blob(0, 0, 0xff0066, 60, 40));
        framed->setX(360);
        framed->setY(300);
        // (On whole pixels of the window: the mask is drawn as a clip.)
        auto frame = square(360.5, 300, 30, 0);
        framed->setMask(frame);
        // (Under the other pulse: what lies below a filtered group is never kept.)
        auto glowing = blob(140, 470, 0x66cc66, 20, 14);
        glowing->setFilters({make<GlowFilter>(0x0000ff, 1, 8, 8, 2)});
        auto hairline = make<Shape>();
        hairline->graphics().lineStyle(0, 0x000000);
        hairline->graphics().moveTo(0, 0);
        hairline->graphics().lineTo(60, 0);
        hairline->setX(370);
        hairline->setY(310.5);
        for (const Ptr<DisplayObject>& o : std::initializer_list<Ptr<DisplayObject>>{
                 ground, dot, picture, framed, frame, glowing, hairline})
            stage.addChild(o);
        Ptr<Shape> pulses[] = {pulse(400, 300), pulse(150, 480)};
        // (Each in a box of its own, which draws nothing itself.)
        for (const auto& p : pulses) {
            // Swapping a pulse inside its box leaves the holder's own child list alone, so the
            // pulse keeps its place above the other objects.
            auto box = make<Container>();
            box->addChild(p);
            stage.addChild(box);
        }
        // Set by the event of frame 20 and used by those of frames 24 and 36, so these have to
        // stay in that order.
        Ptr<Shape> comer;

        struct Event {
            int frame;
            const char* what;
            std::function<void()> step;
        };
        // Events on frames 12, 18, 24 and 36 fall where a pulse starts over; 8, 10, 16, 20 and 32
        // come while it is growing.
        const Event events[] = {
            {8, "a dot below tinted",
             [&] {
                 ColorTransform ct;
                 ct.greenMultiplier = 0.6;
                 dot->setColorTransform(ct);
             }},
            {10, "the ground tinted (more than the pulse's area)",
             [&] {
                 ColorTransform ct;
                 ct.blueOffset = -40;
                 ground->setColorTransform(ct);
             }},
            {12, "a pixel of the picture", [&] { pixels->setPixel32(7, 6, 0xffff0000); }},
            {16, "the frame of a masked object moved", [&] { frame->setX(frame->x() + 10); }},
            {18, "a hairline moved", [&] { hairline->setY(hairline->y() + 3); }},
            {20, "an object come below",
             [&] {
                 comer = square(380, 280, 30, 0x222288);
                 // Index 1 puts it under the dot, and the swap on frame 24 then reverses the two.
                 stage.addChildAt(comer, 1);
             }},
            {24, "two below swapped", [&] { stage.swapChildren(comer, dot); }},
            {32, "a glow below changed", [&] { glowing->setFilters({make<GlowFilter>(0xff00ff, 1, 12, 12, 2)}); }},
            {36, "an object below gone", [&] { stage.removeChild(comer); }},
        };
        StageRenderer changes(c.width, c.height), whole(c.width, c.height);
        const char* last = "no change below";
        // Runs on well past the last event on frame 36, so that pulses also repeat over things
        // that have come to rest.
        for (int f = 0; f < 56; ++f) {
            for (int i = 0; i < 2; ++i) {
                // A pulse grows for six frames, and the next one is a new shape; the first rests a while.
                auto& p = pulses[i];
                if (f % 6 == 0 && c.renewed) {
                    // The box is fetched first, because a removed pulse no longer has a parent.
                    // The new pulse takes its position from the old one, and the reference p puts
                    // it back into the array.
                    const Ptr<Container> box = p->parent();
                    box->removeChild(p);
                    p = pulse(p->x(), p->y());
                    box->addChild(p);
                }
                // Goes from 1 to 2.25 in steps of 0.25. The outer radius of 32, line included,
                // then reaches 72.
                p->setScaleX(1 + 0.25 * (f % 6));
                p->setScaleY(1 + 0.25 * (f % 6));
                // The first pulse is hidden on frames 45 to 47 and returns on 48, a multiple of
                // six, at its smallest size.
                p->setVisible(i == 1 || f < 45 || f > 47);
            }
            // Events come after the pulses have moved and before the drawing, so both changes land
            // in one drawn frame.
            for (const Event& e : events)
                if (e.frame == f) {
                    e.step();
                    last = e.what;
                }
            h.advanceFrames(1);
            changes.renderChanges(h.stage());
            whole.render(h.stage());
            const Difference d = compare(changes, whole);
            ASSERT_EQ(d.count, 0) << c.what << ", frame " << f << ", last " << last << ": first at " << d.x << ", "
                                  << d.y;
        }
    }
}

TEST(RenderChanges, DrawsNothingWhenNothingChangedAndLittleForALittleChange) {
    testing::Harness h;
    ChangingSlide slide(h.stage());
    StageRenderer renderer(1067, 600);
    const auto first = renderer.renderChanges(h.stage());
    ASSERT_EQ(first.size(), 1u);
    // A new renderer has no earlier picture to build on, so its first call reports the whole
    // surface as one rectangle.
    EXPECT_EQ(areaOf(first), 1067.0 * 600);
    EXPECT_TRUE(renderer.renderChanges(h.stage()).empty());
    // Set again to what they are: nothing to draw.
    slide.mover->setX(slide.mover->x());
    // Setting a property to its present value must not count as a change.
    slide.fader->setAlpha(slide.fader->alpha());
    slide.turner->setRotation(slide.turner->rotation());
    EXPECT_TRUE(renderer.renderChanges(h.stage()).empty());

    slide.mover->setX(slide.mover->x() + 2);
    const auto moved = renderer.renderChanges(h.stage());
    ASSERT_EQ(moved.size(), 1u);
    const Rectangle expected = renderer.stageToSurface().applyBounds(slide.mover->getBounds(&h.stage()));
    // The bounds are taken after the move, so the old place begins 2 further left, and the one
    // rectangle has to cover both.
    EXPECT_LE(moved[0].x, expected.x - 2);
    EXPECT_GE(moved[0].right(), expected.right());
    // With its line the blob is 96 by 66, and 98 by 66 with the move. The limit of 130 by 90
    // leaves room for a margin but is far below the whole surface.
    EXPECT_LT(areaOf(moved), 130.0 * 90) << "the blob, its line and its old place";

    // A still object under a filter: a change over it draws the group whole, not a part of it.
    slide.crossing->setX(400);
    const auto crossed = renderer.renderChanges(h.stage());
    ASSERT_EQ(crossed.size(), 1u);
    const Rectangle shadowed = renderer.stageToSurface().applyBounds(slide.innerShadowed->getBounds(&h.stage()));
    EXPECT_LE(crossed[0].x, shadowed.x);
    EXPECT_GE(crossed[0].right(), shadowed.right());
}

}  // namespace
}  // namespace rt::test
