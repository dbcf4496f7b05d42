/*
 * Clicks speakers and a close button the way a user would, then checks which sounds are held and
 * what has become of the display list. Each speaker sits in a holder clip, because the holder's id
 * and name take part in the choice of sound. Playback is seen from two sides: the audio keys tell
 * what is held at this moment, the recorded events tell what has started so far.
 */
#include "src/display/Speaker.hpp"

#include <gtest/gtest.h>

#include "runtime/event/MouseEvent.hpp"
#include "src/display/CloseBtn.hpp"
#include "src/utils/Func.hpp"
#include "tests/src/display/WordBoxFixture.hpp"

namespace lorvane::testing {
namespace {

using display::CloseBtn;
using display::Speaker;

class SpeakerTest : public WordBoxFixture {
protected:
    /// A speaker of the package inside a holder clip on the module root.
    rt::Ptr<Speaker> speakerIn(const rt::Ptr<rt::Clip>& holder, const std::string& name = "") {
        auto speaker = instance<Speaker>(Speaker::CLASS);
        if (!name.empty()) speaker->setName(name);
        holder->addChild(speaker);
        // A holder that already has a parent stays where it is, so a caller may place it elsewhere
        // first.
        if (!holder->parent()) root->addChild(holder);
        return speaker;
    }
    /// The sounds that started, with their times.
    std::vector<std::string> started() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very front, so this is a
        // prefix test.
        for (const auto& e : events)
            if (e.rfind("start@", 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(SpeakerTest, ASpeakerWithoutSoundPlaysTheSoundItsNameOrHolderGives) {
    struct Case {
        const char* speakerName;  // "": the runtime's name
        const char* holderId;     // nullptr: no id field
        const char* holderName;
        const char* plays;
    };
    // The rows go down the order of precedence: the speaker's own name wins over the id, the id
    // over the holder's name. An empty id counts as a missing one.
    const Case cases[] = {
        {"GE_02_07_004", "ME_04_08_006", "card", "GE_02_07_004"},
        {"", "ME_04_08_006", "card", "ME_04_08_006"},
        {"", "", "ME_04_08_007", "ME_04_08_007"},
        {"", nullptr, "ME_04_08_008", "ME_04_08_008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        addSound(c.plays, 200);
        auto holder = rt::make<rt::Clip>();
        holder->setName(c.holderName);
        if (c.holderId) holder->set("id", c.holderId);
        auto speaker = speakerIn(holder, c.speakerName);
        clickOn(*speaker);
        EXPECT_EQ(audio->keys(), (std::vector<std::string>{c.plays}));
        // The sound found stays, whatever the holder says later.
        holder->set("id", "other");
        // Without this stop the key of the first click could still be there and the second check
        // would prove nothing.
        audio->stopAllAudio(true);
        clickOn(*speaker);
        EXPECT_EQ(audio->keys(), (std::vector<std::string>{c.plays}));
        audio->stopAllAudio(true);
        // The next row puts its speaker in the same place, so this one has to go first.
        root->removeChild(holder);
    }
}

TEST_F(SpeakerTest, AListOfSoundsPlaysInTurnAndLeavingTheStageStopsIt) {
    addSound("GE_02_07_001", 300);
    addSound("GE_02_07_002", 300);
    auto speaker = speakerIn(rt::make<rt::Clip>());
    speaker->setAudio(rt::Value::list({"GE_02_07_001", "GE_02_07_002"}));
    clickOn(*speaker);
    // 400 ms is past the end of the first sound at 300 and before the end of the second at about
    // 600. The second is playing, yet the list is still held under its first id.
    h.advance(400);
    EXPECT_EQ(started().size(), 2u) << "both sounds, one after the other";
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"GE_02_07_001"})) << "one effect";

    speaker->parent()->removeChild(speaker);
    EXPECT_TRUE(audio->keys().empty());
    h.advance(1000);
    EXPECT_EQ(started().size(), 2u);
}

TEST_F(SpeakerTest, APressStopsAtTheSpeakerAndTabSkipsIt) {
    auto holder = rt::make<rt::Clip>();
    auto speaker = speakerIn(holder, "GE_02_07_004");
    int holderPresses = 0;
    holder->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::Callback::from([&] { ++holderPresses; }));
    const rt::Point p = middleOf(*speaker);
    h.press(p.x, p.y);
    h.release(p.x, p.y);
    EXPECT_EQ(holderPresses, 0);

    auto other = rt::make<rt::Clip>();
    other->graphics().beginFill(0);
    other->graphics().drawRect(0, 0, 10, 10);
    other->graphics().endFill();
    // Far enough right to lie clear of the speaker. The square covers x 300 to 310, so the press
    // at (305, 5) hits it and goes on to the holder.
    other->setX(300);
    holder->addChild(other);
    h.press(305, 5);
    EXPECT_EQ(holderPresses, 1) << "presses beside the speaker reach the holder";

    // Key 9 is Tab.
    h.key(9);
    EXPECT_NE(h.stage().focus(), speaker);
}

TEST_F(SpeakerTest, CloseWithAClickFunctionOnlyCallsItElseHidesItsHolderAndTheShade) {
    auto holder = rt::make<rt::Clip>();
    root->addChild(holder);
    auto close = instance<CloseBtn>(CloseBtn::CLASS);
    holder->addChild(close);
    auto shade = utils::Func::addShade(0.5, holder);
    ASSERT_EQ(shade->parent(), root);

    std::vector<std::string> clicks;
    close->setOnClickFunc1(rt::Callback::from([&](const rt::Args& a) {
        // A call without arguments is written down as "none", so the comparison also proves that
        // the click event is handed on.
        clicks.push_back(a.empty() ? "none" : a[0].as<rt::Event>()->type());
    }));
    clickOn(*close);
    EXPECT_EQ(clicks, (std::vector<std::string>{"click"}));
    EXPECT_TRUE(holder->visible());
    EXPECT_EQ(shade->parent(), root);

    // An empty callback takes the function away, which brings the button's own closing back.
    close->setOnClickFunc1({});
    clickOn(*close);
    EXPECT_FALSE(holder->visible());
    EXPECT_FALSE(shade->parent());
}

}  // namespace
}  // namespace lorvane::testing
