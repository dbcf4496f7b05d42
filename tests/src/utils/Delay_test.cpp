#include "src/utils/Delay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/time/Loop.hpp"

using lorvane::utils::Delay;

namespace {

class DelaySlots : public ::testing::Test {
public:
    void SetUp() override { rt::Loop::main().reset(); }
    void TearDown() override {
        Delay::clearAllDelay();
        rt::Loop::main().reset();
    }
    rt::Callback logs(std::string text) {
        return rt::Callback::from([this, text] { log.push_back(text + "@" + std::to_string(int(rt::Loop::main().now()))); });
    }
    static rt::Ptr<rt::DisplayObject> hidden() {
        auto o = rt::make<rt::DisplayObject>();
        o->setVisible(false);
        return o;
    }
    std::vector<std::string> log;
};

TEST_F(DelaySlots, LastRequestOfAKindWins) {
    struct Case {
        const char* name;
        std::vector<std::string> expected;
        void (*requests)(DelaySlots&);
    };
    const Case cases[] = {
        {"two timed calls within the delay: only the second, 500 ms after it",
         {"second@700"},
         [](DelaySlots& t) {
             Delay::timeInterval(t.logs("first"));
             rt::Loop::main().advance(200);
             Delay::timeInterval(t.logs("second"));
         }},
        {"the two kinds are independent",
         {"call@300", "shown@500"},
         [](DelaySlots& t) {
             Delay::displayObject(hidden(), t.logs("shown"));
             Delay::timeInterval(t.logs("call"), 300);
         }},
        {"a null show request leaves the pending one",
         {"shown@500"},
         [](DelaySlots& t) {
             Delay::displayObject(hidden(), t.logs("shown"));
             Delay::displayObject(rt::Value::null, t.logs("never"));
         }},
        {"a later show request replaces it",
         {"later@600"},
         [](DelaySlots& t) {
             Delay::displayObject(hidden(), t.logs("earlier"));
             rt::Loop::main().advance(100);
             Delay::displayObject(hidden(), t.logs("later"));
         }},
        {"clearAllDelay before the tick: nothing",
         {},
         [](DelaySlots& t) {
             Delay::displayObject(hidden(), t.logs("shown"));
             Delay::timeInterval(t.logs("call"));
             Delay::clearAllDelay();
         }},
        {"a notifier may make the next request of its kind",
         {"first@500", "again@1000"},
         [](DelaySlots& t) {
             Delay::timeInterval(rt::Callback::from([&t] {
                 t.logs("first")();
                 Delay::timeInterval(t.logs("again"));
             }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Loop::main().reset();
        log.clear();
        c.requests(*this);
        rt::Loop::main().advance(2000);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(DelaySlots, ZeroDelayCallsAtTheNextTickNeverInside) {
    Delay::timeInterval(logs("call"), 0);
    EXPECT_TRUE(log.empty());
    rt::Loop::main().advance(0);
    EXPECT_EQ(log, std::vector<std::string>{"call@0"});
}

TEST_F(DelaySlots, ShowRequestShowsTheDisplayObjectsOfItsListThenNotifies) {
    auto a = hidden();
    auto b = hidden();
    bool visibleAtNotice = false;
    Delay::displayObject(rt::Value::list({a, "a text", b}), rt::Callback::from([&] { visibleAtNotice = a->visible() && b->visible(); }));
    rt::Loop::main().advance(499);
    EXPECT_FALSE(a->visible());
    rt::Loop::main().advance(1);
    EXPECT_TRUE(visibleAtNotice);
}

}  // namespace
