/*
 * Drives the queue that runs a slide's flow items one after another, from building it out of slide
 * XML to starting, stepping, cutting and clearing it. The operations mark and markNext record
 * their parameter in root->marks, so that list shows what ran and in which order. An operation
 * called with mark stays current until next is called, while markNext completes itself and lets
 * the following item run. Positions in the queue count from 1.
 */
#include "src/WorkFlow.hpp"

#include "runtime/core/Error.hpp"
#include "tests/src/LessonFixture.hpp"

namespace lorvane {
namespace {

using testing::LessonTest;

class WorkFlowTest : public LessonTest {
protected:
    rt::Ptr<WorkFlow> flow() { return Global::workFlow(); }
    // The slide has to be set first, because addSSF builds the queue from the slide element it is
    // given.
    void build(const std::string& items) {
        setSlides("<go>" + items + "</go>");
        flow()->addSSF(slide());
    }
};

TEST_F(WorkFlowTest, FlagRuleIsOnlyTheExactTextTrue) {
    EXPECT_TRUE(WorkFlow::bl("true"));
    for (const char* text : {"True", "TRUE", "yes", "1", ""}) EXPECT_FALSE(WorkFlow::bl(text)) << text;
    // Even a real boolean true is refused; the rule looks for text.
    EXPECT_FALSE(WorkFlow::bl(rt::Value(true)));
}

TEST_F(WorkFlowTest, FuncItemsRunInOrderAndCompleteThroughNext) {
    build(R"(<flow type="func" name="markNext" param="a"/><flow type="func" name="mark"/>
             <flow type="bogus" name="x"/><flow name="no type"/><flow type="func" name="markNext" param="c"/>)");
    // The item of unknown type and the item without a type are dropped, so five elements give
    // three items.
    ASSERT_EQ(flow()->length(), 3);
    EXPECT_TRUE(flow()->initFinish());
    flow()->start();
    // The first item completes itself, which runs the second in the same call; that one has no
    // parameter, is recorded as "-", and waits.
    EXPECT_EQ(root->marks, (std::vector<std::string>{"a", "-"}));
    flow()->next();
    EXPECT_EQ(root->marks, (std::vector<std::string>{"a", "-", "c"}));
    flow()->next();  // past the end: nothing
    EXPECT_EQ(root->marks.size(), 3u);
}

TEST_F(WorkFlowTest, SetIndexRepositionsTheNextCompletion) {
    build(R"(<flow type="func" name="mark" param="1"/><flow type="func" name="mark" param="2"/>
             <flow type="func" name="mark" param="3"/><flow type="func" name="mark" param="4"/>)");
    flow()->start();
    // Makes item 3 the current one, so completing it runs item 4. Index 0 stands before the first
    // item, so the next completion runs item 1.
    flow()->setIndex(3);
    flow()->next();
    EXPECT_EQ(root->marks.back(), "4");
    flow()->setIndex(0);
    flow()->next();
    EXPECT_EQ(root->marks.back(), "1");
    EXPECT_EQ(flow()->getIndex(), 0);
    // Valid positions are 1 to 4 here; 0 and 5 give null.
    EXPECT_EQ(flow()->getObjByIndex(0), nullptr);
    EXPECT_EQ(flow()->getObjByIndex(5), nullptr);
    EXPECT_EQ(flow()->getObjByIndex(4)->attribute("param"), "4");
}

TEST_F(WorkFlowTest, RemoveKeepsTheFirstItems) {
    build(R"(<flow type="func" name="mark"/><flow type="func" name="mark"/><flow type="func" name="mark"/>
             <flow type="func" name="mark"/><flow type="func" name="mark"/>)");
    // The argument is the number of items to keep, not a position to delete: 5 become 2, and 7 is
    // more than there are, so nothing changes.
    flow()->remove(2);
    EXPECT_EQ(flow()->length(), 2);
    flow()->remove(7);
    EXPECT_EQ(flow()->length(), 2);
}

TEST_F(WorkFlowTest, StartBeforeTheBuildRunsOnTheFirstFrameAfterIt) {
    setSlides(R"(<go><flow type="func" name="mark" param="x"/></go>)");
    // Nothing is built yet, so the start is remembered instead of failing. The build itself still
    // runs nothing; the first item waits for the next frame.
    flow()->start();
    harness.advanceFrames(2);
    EXPECT_TRUE(root->marks.empty());
    flow()->addSSF(slide());
    EXPECT_TRUE(root->marks.empty());
    harness.advanceFrames(1);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"x"}));

    flow()->clear();
    flow()->start();
    flow()->clear();  // cancels the wait
    flow()->addSSF(slide());
    harness.advanceFrames(2);
    EXPECT_EQ(root->marks.size(), 1u);
}

TEST_F(WorkFlowTest, MissingOperationIsLeftOutLoudlyAndTheRestIsBuilt) {
    setSlides(R"(<go><flow type="func" name="mark"/><flow type="func" name="noSuchOperation"/><flow type="func" name="markNext"/></go>)");
    flow()->addSSF(slide());
    EXPECT_TRUE(flow()->initFinish());
    EXPECT_EQ(flow()->length(), 2);
    bool loud = false;
    for (const auto& t : harness.traces()) loud = loud || t.find("[noSuchOperation]") != std::string::npos;
    EXPECT_TRUE(loud);
}

TEST_F(WorkFlowTest, EmptyBuiltQueueCannotStartAndWrongTypesAreRefused) {
    build("");
    // A queue that was built but is empty throws on start, unlike one that is not built yet, which
    // waits.
    EXPECT_THROW(flow()->start(), rt::Error);
    EXPECT_THROW(flow()->add(rt::Value(), "func"), rt::Error);
    EXPECT_THROW(flow()->add(rt::Value(rt::Ptr<rt::Object>(root)), "wrong"), rt::Error);
    // The refused objects must not have been queued before the exception was thrown.
    EXPECT_EQ(flow()->length(), 0);
}

}  // namespace
}  // namespace lorvane
