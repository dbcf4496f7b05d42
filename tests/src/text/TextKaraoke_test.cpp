/*
 * Runs karaokes against a simulated clock and checks what a reader would see and hear: which
 * characters are coloured at a given millisecond, which sounds started or stopped, and when the
 * completion callback ran. Sounds and noted callbacks leave "name@time" entries in one shared log,
 * events, which ranAt and count read back. A test typically makes a field, starts a karaoke on it,
 * moves the clock on with h.advance and looks between the steps. The last test looks at the pixels
 * of a saved screenshot instead.
 */
#include "src/text/TextKaraoke.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Graphics.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {
namespace {

using text::TextKaraoke;

// Only the highlight test passes a colour, so BLUE has to equal the karaoke's own default for the
// other tests to hold.
constexpr std::uint32_t BLUE = 0x0000FF, BLACK = 0x000000;

class KaraokeTest : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        // In a raw string the \n of "br" stays a backslash and an n, so the break later seen in
        // the field comes from decoding, not from this source. "silent" gets a text here but no
        // sound below.
        texts(R"(<item id="a">Hello</item><item id="b">world</item><item id="br">Hello\n</item>
                 <item id="silent">No sound</item><item id="maths">3 &lt; 5 and 7 &gt; 2</item>)");
        // Lengths are in milliseconds. With a pause of 500 after each sound, "a" alone ends at
        // 1500, "b" at 2500 and "a|b" at 4000; the expected times below rest on these sums.
        addSound("a", 1000);
        addSound("b", 2000);
    }

    /// The time a noted callback ran, or -1.
    [[nodiscard]] long ranAt(const std::string& name) const {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test, and the "@" keeps a name from matching a longer one. The first entry wins when a
        // callback ran twice.
        for (const auto& e : events)
            if (e.rfind(name + "@", 0) == 0) return std::stol(e.substr(name.size() + 1));
        return -1;
    }
    [[nodiscard]] int count(const std::string& name) const {
        int n = 0;
        // Each comparison adds 0 or 1.
        for (const auto& e : events) n += e.rfind(name + "@", 0) == 0;
        return n;
    }
};

TEST_F(KaraokeTest, ColoursTheTextInStepWithItsSoundsAndRestoresIt) {
    auto field = stageField();
    auto k = TextKaraoke::play("a|b", field, rt::Value::dict({{"onComplete", note("done")}}));
    EXPECT_EQ(field->text(), "Hello world");
    EXPECT_EQ(colouredPrefix(*field, BLACK), 11);
    // Taken before any time passes, so the comparison at the end shows that the markup comes back
    // whole, not just the colour.
    const std::string plain = field->htmlText();
    // 1000 + 500 + 2000 + 500: the last sound has its pause too, which is why "done" comes at 4000
    // although the colouring is complete at 3500.
    EXPECT_EQ(k->param().asDict().get("soundLength").toNumber(), 4000);

    // 1000 + 500 + 2000 ms of colouring, one character to eleven at a steady rate.
    h.advance(1750);
    // Half of the 3500 ms gives 1 + 10 * 1750 / 3500 = 6 characters.
    EXPECT_NEAR(colouredPrefix(*field, BLUE), 6, 1);
    EXPECT_EQ(colourAt(*field, 10), BLACK);
    // The clock is now at 3550, inside the closing pause: the text is coloured in full, but the
    // callback has not run.
    h.advance(1800);
    EXPECT_EQ(colouredPrefix(*field, BLUE), 11);
    EXPECT_TRUE(k->param().asDict().get("tweenObjStart").isBool());
    EXPECT_FALSE(k->tweenObjStart());
    EXPECT_EQ(ranAt("done"), -1);
    h.advance(600);
    EXPECT_NEAR(ranAt("done"), 4000, 40);
    EXPECT_EQ(field->htmlText(), plain);

    // Sound b starts 500 ms after sound a ended.
    EXPECT_EQ(events.front(), "start@0");
    EXPECT_NE(std::find(events.begin(), events.end(), "complete@1000"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "start@1500"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "complete@3500"), events.end());
}

TEST_F(KaraokeTest, FillsTheFieldFromItsIds) {
    auto field = stageField();
    struct Case {
        rt::Value ids;
        const char* shown;
    };
    // Ids come as a string joined by "|" or as a list. An id without a text, like "nothing", is
    // left out and adds no second space.
    const Case cases[] = {
        {"br|b", "Hello\rworld"},  // no space after a text that ends with a line break
        {rt::Value::list({"a", "nothing", "b"}), "Hello world"},
        {"x|y", "x,y"},  // no id has a text: the ids themselves
        {"maths", "3 < 5 and 7 > 2"},
    };
    for (const Case& c : cases) {
        // noStart fills the field without starting the colouring, so one field can serve case
        // after case.
        auto k = TextKaraoke::play(c.ids, field, rt::Value::dict({{"noStart", true}}));
        EXPECT_EQ(field->text(), c.shown) << c.ids.toString();
        EXPECT_FALSE(k->tweenObjStart());
    }
    // "fill" "no" leaves the field alone.
    field->setText("kept");
    TextKaraoke::play("a", field, rt::Value::dict({{"fill", "no"}, {"noStart", true}}));
    EXPECT_EQ(field->text(), "kept");
}

TEST_F(KaraokeTest, AMissingSoundColoursAtOnceAndEndsHalfASecondLater) {
    auto field = stageField();
    TextKaraoke::play("silent", field, rt::Value::dict({{"onComplete", note("done")}}));
    h.advanceFrames(1);
    EXPECT_EQ(colouredPrefix(*field, BLUE), field->length());
    h.advance(400);
    EXPECT_EQ(ranAt("done"), -1);
    h.advance(200);
    // The half second counts from the first frame, about 33 ms in: 33 + 500 = 533.
    EXPECT_NEAR(ranAt("done"), 533, 40);
    EXPECT_EQ(colouredPrefix(*field, BLACK), field->length());
}

TEST_F(KaraokeTest, AClickAfterTheEndReplaysAndCompletesAgain) {
    auto field = stageField(100, 100, 300);
    auto k = TextKaraoke::play("a", field,
                               rt::Value::dict({{"onComplete", note("done")}, {"clickFunc", note("clicked")}}));
    h.advance(300);
    h.click(130, 110);  // while it runs the field is deaf
    EXPECT_EQ(count("clicked"), 0);
    // 1800 ms in total, past the 1500 that "a" takes, so the next click meets a finished karaoke.
    h.advance(1500);
    EXPECT_EQ(count("done"), 1);

    h.click(130, 110);
    EXPECT_EQ(count("clicked"), 1);
    EXPECT_TRUE(k->tweenObjStart());
    h.advance(1600);
    EXPECT_EQ(count("done"), 2);
    EXPECT_EQ(colouredPrefix(*field, BLACK), 5);

    // click "no": the field never answers.
    auto deaf = TextKaraoke::play("b", stageField(100, 300, 300), rt::Value::dict({{"click", "no"}, {"clickFunc", note("deaf")}}));
    // "b" is over after 2500 ms, so the click is ignored because of "no" and not because the
    // karaoke still runs.
    h.advance(3000);
    h.click(130, 310);
    EXPECT_EQ(count("deaf"), 0);
}

TEST_F(KaraokeTest, StartingOneEndsTheOtherColouringOnTheStage) {
    auto first = stageField(20, 20), second = stageField(20, 200);
    // This field is not on the stage, so a karaoke starting there leaves its colouring alone.
    auto offStage = rt::make<rt::TextField>();
    auto hidden = TextKaraoke::play("b", offStage, rt::Value::dict({{"onComplete", note("hidden")}, {"isWeak", false}}));
    auto a = TextKaraoke::play("a", first, rt::Value::dict({{"onComplete", note("A")}}));
    const std::string plainA = a->originHtmlText();
    h.advance(500);
    // The checks below would prove little if this karaoke had not been running.
    ASSERT_TRUE(a->tweenObjStart());

    // Emptied so that the exact comparison covers just the hand-over from one karaoke to the next.
    events.clear();
    TextKaraoke::play("b", second, rt::Value::dict({{"onComplete", note("B")}}));
    EXPECT_EQ(first->htmlText(), plainA);
    EXPECT_FALSE(a->tweenObjStart());
    EXPECT_EQ(audio->getItem("a"), nullptr);
    // A's sound stopped and its callback ran; B's start asks every weak entry to stop (the off-stage
    // karaoke's strong one hears the request and plays on), then B's sound starts.
    EXPECT_EQ(events, (std::vector<std::string>{"complete@500", "A@500", "complete@500", "start@500"}));
    EXPECT_NE(audio->getItem("b"), nullptr);
    EXPECT_TRUE(hidden->tweenObjStart());
    EXPECT_EQ(count("hidden"), 0);
}

TEST_F(KaraokeTest, HighlightColourDefaultsToBlue) {
    auto field = stageField();
    // Both 0 and an empty value select the default, so black cannot be asked for by passing 0.
    for (const rt::Value& colour : {rt::Value(0), rt::Value()})
        EXPECT_EQ(TextKaraoke::play("a", field, rt::Value::dict({{"color", colour}, {"noStart", true}}))->textFormat().color, BLUE);
    EXPECT_EQ(TextKaraoke::play("a", field, rt::Value::dict({{"color", 0xB41313}, {"noStart", true}}))->textFormat().color,
              0xB41313u);
}

TEST_F(KaraokeTest, ClearStopsWithoutTheCallbackAndGcRemovesEveryKaraoke) {
    auto field = stageField(100, 100, 300);
    auto k = TextKaraoke::play("a|b", field, rt::Value::dict({{"onComplete", note("done")}}));
    h.advance(500);
    // Sound and colour are checked with no time advanced: clear takes effect at once, in the
    // middle of sound "a".
    k->clear();
    EXPECT_EQ(audio->getItem("a"), nullptr);
    EXPECT_EQ(colouredPrefix(*field, BLACK), 11);
    h.advance(5000);
    EXPECT_EQ(count("done"), 0);

    k->replay();
    TextKaraoke::gc();
    EXPECT_TRUE(k->isRemove());
    EXPECT_FALSE(k->tweenObjStart());
    // Once gc has marked the karaoke removed, neither replay nor a click starts it. The 5000 ms
    // outlast a full run, so a late callback would show.
    k->replay();
    h.click(130, 110);
    h.advance(5000);
    EXPECT_FALSE(k->tweenObjStart());
    EXPECT_EQ(count("done"), 0);
}

TEST_F(KaraokeTest, TheSharedKaraokeIsSetUpOnASpeechClip) {
    auto clip = rt::make<rt::Clip>();
    // The name carries the ids, split at "$".
    clip->setName("a$b");
    auto txtHit = rt::make<rt::Clip>();
    txtHit->setName("txtHit");
    txtHit->graphics().beginFill(0);
    txtHit->graphics().drawRect(0, 0, 10, 10);
    txtHit->graphics().endFill();
    auto txt = rt::make<rt::TextField>();
    txt->setName("txt");
    txt->setWidth(400);
    txt->setHeight(60);
    txt->setText("Hello world");
    clip->addChild(txtHit);
    clip->addChild(txt);
    // A third child on top tells "directly above txt" from "topmost". txtHit itself starts below
    // txt.
    clip->addChild(rt::make<rt::Clip>());
    h.stage().addChild(clip);

    Global::speechKaraObj(rt::Value::dict({{"speech", rt::Value(clip)}, {"isReplay", false}}));
    auto shared = Global::speechKaraoke();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->id(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shared->type(), txt);
    EXPECT_EQ(shared->hit(), txtHit);
    EXPECT_EQ(clip->getChildIndex(txtHit.get()), clip->getChildIndex(txt.get()) + 1);
    EXPECT_DOUBLE_EQ(txtHit->width(), txt->width());
    EXPECT_FALSE(shared->tweenObjStart());

    // After a slide change's clean-up the next set-up brings it back.
    TextKaraoke::gc();
    // arr replaces the ids taken from the name: only "b" sounds, ending at 2000 + 500 = 2500,
    // while the field keeps its whole text.
    Global::speechKaraObj(rt::Value::dict({{"speech", rt::Value(clip)}, {"func", note("spoken")}, {"arr", rt::Value::list({"b"})}}));
    EXPECT_TRUE(shared->tweenObjStart());
    EXPECT_EQ(txt->text(), "Hello world");
    h.advance(1000);
    EXPECT_GT(colouredPrefix(*txt, BLUE), 0);
    h.advance(1600);
    EXPECT_NEAR(ranAt("spoken"), 2500, 40);
    EXPECT_EQ(colouredPrefix(*txt, BLACK), 11);
}

TEST_F(KaraokeTest, AScreenshotHalfWayShowsTheColouredAndThePlainPart) {
    auto field = stageField(40, 200, 720, 48);
    TextKaraoke::play("a|b", field);
    h.advance(1750);
    const std::string path = std::string(LORVANE_BINARY_DIR) + "/karaoke_half_way.png";
    ASSERT_TRUE(h.writePng(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses make this a vector; without them the line would declare a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto shot = rt::BitmapData::decodePng(bytes);
    ASSERT_TRUE(shot);

    // Counts the pixels of a character's box that are mostly blue, or dark.
    const auto inBox = [&](int index, auto&& test) {
        const auto box = field->getCharBoundaries(index);
        int n = 0;
        // The box is relative to the field, so the field's position is added; the picture's x is a
        // further 133.5 to the right.
        for (int y = static_cast<int>(field->y() + box->y); y < field->y() + box->bottom(); ++y)
            for (int x = static_cast<int>(field->x() + box->x + 133.5); x < field->x() + box->right() + 133.5; ++x) {
                const std::uint32_t p = shot->getPixel(x, y);
                n += test((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        return n;
    };
    // Blue needs b above 160 and dark needs b below 80, so no pixel counts as both, and blended
    // edge pixels may count as neither.
    const auto blue = [](unsigned r, unsigned g, unsigned b) { return b > 160 && r < 90 && g < 90; };
    const auto dark = [](unsigned r, unsigned g, unsigned b) { return r < 80 && g < 80 && b < 80; };
    EXPECT_GT(inBox(0, blue), 20);     // "H"
    EXPECT_EQ(inBox(0, dark), 0);
    EXPECT_GT(inBox(10, dark), 20);    // "d"
    EXPECT_EQ(inBox(10, blue), 0);
}

}  // namespace
}  // namespace lorvane::testing
