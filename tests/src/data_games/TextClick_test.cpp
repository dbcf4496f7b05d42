// Key-word links held in a field's HTML: normalising, start indices, taps, reset, counting, the hint.
#include "src/data/games/TextClick.hpp"

#include <gtest/gtest.h>

#include "runtime/event/TextEvent.hpp"
#include "src/utils/Func.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {
namespace {

using data::games::TextClick;
using data::games::TextErrorSelect;

// The text between the event tags is not what the learner sees: each link shows its event text up
// to the "|". The suffix keeps two links with the same word apart, so "ten|2" shows as "ten".
constexpr const char* TEXT =
    R"(<item id="keys">Find [event=ten]TEN[/event], [event=ten|2]tn[/event] and [event=five]five[/event].</item>)";

// Works on a real text field under an activity root. The root is set as the global module because
// the hint puts its mask there.
class TextClickTest : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        texts(TEXT);
        root = rt::make<ActivityRoot>();
        h.stage().addChild(root);
        Global::setModule(root);
        field = stageField();
        root->addChild(field);
    }
    void TearDown() override {
        // TextClick is used through static calls, so what it holds is dropped here, before the
        // module and the field's surroundings go.
        TextClick::gc();
        Global::setModule(nullptr);
        NarrationFixture::TearDown();
    }

    std::vector<TextClick::LinkRecord> initKeys(const rt::Value& options = {}) {
        auto records = TextClick::init("keys", field, onLink, options);
        EXPECT_TRUE(records);
        // A failed init has been reported by the line above and gives an empty list here, so check
        // the size before indexing where that matters.
        return records.value_or(std::vector<TextClick::LinkRecord>{});
    }
    /// A tap on the first character of the link that starts at `index`, as a learner's pointer does it.
    void tap(const std::string& eventText, int index) {
        // The character's box is in the field's own coordinates, so the field's position is added,
        // and 2 more puts the pointer inside the box. The event itself carries just the link's
        // text, not the place that was tapped.
        const auto box = field->getCharBoundaries(index);
        ASSERT_TRUE(box);
        h.moveTo(field->x() + box->x + 2, field->y() + box->y + 2);
        auto event = rt::make<rt::TextEvent>(rt::TextEvent::LINK, true);
        event->text = eventText;
        field->dispatchEvent(event);
    }
    rt::Ptr<ActivityRoot> root;
    rt::Ptr<rt::TextField> field;
    std::vector<std::string> heard;
    // Hears the text event itself as first argument and notes its text, suffix included.
    rt::Callback onLink{[this](const rt::Args& args) {
        heard.push_back(args.at(0).as<rt::TextEvent>()->text);
        return rt::Value();
    }};
};

TEST_F(TextClickTest, InitShowsEveryKeyNotTappedAndFindsWhereEachLinkStarts) {
    const auto records = initKeys();
    EXPECT_EQ(field->text(), "Find ten, ten and five.");
    ASSERT_EQ(records.size(), 3u);
    // Indices count the characters shown, not the HTML: "Find " puts the first link at 5, "ten, "
    // the second at 10 and "ten and " the third at 18.
    const std::vector<std::pair<std::string, int>> want = {{"ten", 5}, {"ten|2", 10}, {"five", 18}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(records[i].eventText, want[i].first);
        EXPECT_EQ(records[i].startIndex, want[i].second) << want[i].first;
        EXPECT_EQ(records[i].target, TextClick::KEY_CLICK_NO);
        EXPECT_EQ(records[i].visibleLength, i == 2 ? 4 : 3);
    }
    EXPECT_EQ(TextClick::numUnclicked({field}), 3);
    EXPECT_EQ(field->htmlText().find(TextClick::TEXT_REPLACER), std::string::npos);
    // Without a field or without a callback there is no list at all, rather than an empty one.
    EXPECT_FALSE(TextClick::init("keys", nullptr, onLink));
    EXPECT_FALSE(TextClick::init("keys", field, rt::Callback()));
}

TEST_F(TextClickTest, ATapMarksEveryLinkOfTheKeyOrOnlyTheTappedOne) {
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "modifyAll" : "only the tapped one");
        // Each pass needs a new field, because the links marked in the first pass would stay
        // marked.
        field = stageField();
        heard.clear();
        const auto records = initKeys(rt::Value::dict({{"modifyAll", all}, {"changeAll", true}}));
        tap("ten|2", records[1].startIndex);
        EXPECT_EQ(heard, std::vector<std::string>{"ten|2"}) << "the callback after the recolouring";
        // Three links: marking both tens leaves one, marking only the tapped one leaves two.
        EXPECT_EQ(TextClick::numUnclicked({field}), all ? 1 : 2);
        EXPECT_EQ(colourAt(*field, records[1].startIndex), 0x0000FFu);
        EXPECT_EQ(colourAt(*field, records[0].startIndex), all ? 0x0000FFu : 0x000000u);
        EXPECT_EQ(colourAt(*field, records[2].startIndex), 0x000000u);
        // Recolouring rewrites the links' HTML but must not change the visible text, or the start
        // indices in the records would no longer fit.
        EXPECT_EQ(field->text(), "Find ten, ten and five.");
    }
}

TEST_F(TextClickTest, ASecondInitKeepsTheFirstCallbackAndTheShadeBlocksTaps) {
    const auto records = initKeys();
    std::vector<std::string> second;
    // Same field, new callback: the tap further down reaches the first callback once and this one
    // not at all.
    TextClick::init("keys", field, rt::Callback([&](const rt::Args&) {
                        second.push_back("x");
                        return rt::Value();
                    }));
    utils::Func::addShade();
    tap("five", records[2].startIndex);
    EXPECT_TRUE(heard.empty());
    // A tap under the shade is dropped altogether: it neither calls back nor marks the link, so
    // the same tap works once the shade is gone.
    EXPECT_EQ(TextClick::numUnclicked({field}), 3);
    utils::Func::removeShade();
    tap("five", records[2].startIndex);
    EXPECT_EQ(heard, std::vector<std::string>{"five"});
    EXPECT_TRUE(second.empty());
}

TEST_F(TextClickTest, ResetPutsBackOnlyTheGivenKey) {
    const auto records = initKeys();
    tap("ten", records[0].startIndex);
    tap("five", records[2].startIndex);
    // Two taps are enough for three links, since without options a tap on ten marks its second
    // link too.
    EXPECT_EQ(TextClick::numUnclicked({field}), 0);
    TextClick::resetClicked({field}, rt::Value::dict({{"key", "five"}}));
    // The key limits the reset to five; both tens stay blue. The call without a key puts back all
    // three.
    EXPECT_EQ(TextClick::numUnclicked({field}), 1);
    EXPECT_EQ(colourAt(*field, records[0].startIndex), 0x0000FFu);
    TextClick::resetClicked({field});
    EXPECT_EQ(TextClick::numUnclicked({field}), 3);
    EXPECT_EQ(colourAt(*field, records[0].startIndex), 0x000000u);
    // An empty list of fields is accepted.
    TextClick::resetClicked({});
}

TEST_F(TextClickTest, TheHintBlinksTheFirstKeyLeftBehindTheMask) {
    const auto records = initKeys();
    tap("ten", records[0].startIndex);
    int completed = 0;
    TextClick::blinkUnclicked({field},
                              rt::Value::dict({{"onComplete", rt::Callback([&](const rt::Args& args) {
                                                    // Adds the parameter instead of counting calls, so
                                                    // the final 7 shows both that the parameter arrived
                                                    // and that the callback ran once.
                                                    completed += args.at(0).toInt();
                                                    return rt::Value();
                                                })},
                                               {"onCompleteParams", rt::Value::list({7})}}));
    EXPECT_EQ(TextClick::MASK()->parent(), root) << "nothing can be tapped while the hint blinks";
    h.advance(250);
    // The blink switches between white and the link's own black: white at 250 ms, black again at
    // 450 ms, and over by 1250 ms. The link already found keeps its blue.
    EXPECT_EQ(colourAt(*field, records[2].startIndex), 0xFFFFFFu);
    EXPECT_EQ(colourAt(*field, records[0].startIndex), 0x0000FFu);
    h.advance(200);
    EXPECT_EQ(colourAt(*field, records[2].startIndex), 0x000000u);
    h.advance(800);
    EXPECT_EQ(completed, 7);
    EXPECT_FALSE(TextClick::MASK()->parent());
    // The hint does not count as a tap, so five is still left to find.
    EXPECT_EQ(TextClick::numUnclicked({field}), 1);

    tap("five", records[2].startIndex);
    completed = 0;
    TextClick::blinkUnclicked({field}, rt::Value::dict({{"onComplete", rt::Callback([&](const rt::Args&) {
                                                             ++completed;
                                                             return rt::Value();
                                                         })}}));
    EXPECT_FALSE(TextClick::MASK()->parent()) << "every link tapped: no hint";
    h.advance(1500);
    // With no link left the completion callback is not called either, so a caller must not wait
    // for it.
    EXPECT_EQ(completed, 0);
}

TEST_F(TextClickTest, AKeyWithAnApostropheAndTheBlackTwin) {
    // Both keys hold characters that are escaped in HTML, so finding a link again depends on
    // comparing the same form on both sides.
    texts(R"(<item id="apos">It [event=don't]x[/event] or [event=a&amp;b]y[/event]</item>)");
    std::vector<std::string> got;
    const auto records = TextErrorSelect::init("apos", field, rt::Callback([&](const rt::Args& args) {
                                                   // This callback gets the key as text, where
                                                   // TextClick's own gets the event.
                                                   got.push_back(args.at(0).toString());
                                                   return rt::Value();
                                               }));
    ASSERT_TRUE(records);
    EXPECT_EQ(field->text(), "It don't or a&b");
    EXPECT_FALSE(field->mouseEnabled());
    for (const auto& record : *records) {
        auto event = rt::make<rt::TextEvent>(rt::TextEvent::LINK, true);
        event->text = record.eventText;
        // The field takes no mouse input here, so the events are sent to it directly, without a
        // pointer.
        field->dispatchEvent(event);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"don't", "a&b"}));
    EXPECT_EQ(TextClick::numUnclicked({field}), 0) << "both found through their escaped forms";
    // The link counts as clicked but keeps its black colour, unlike a tapped link of TextClick,
    // which turns blue.
    EXPECT_EQ(colourAt(*field, (*records)[0].startIndex), 0x000000u);
}

}  // namespace
}  // namespace lorvane::testing
