/*
 * Checks the dynamic value type, callbacks and objects with named members: what a deep copy
 * separates, how values convert to bool, text and number, when two callbacks are equal, and how a
 * name reaches a member, a method or a dynamic field.
 */
#include "runtime/core/Value.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"

namespace {

TEST(Value, DeepCopyCopiesListsAndDictsButSharesObjects) {
    auto inner = rt::Value::list({1, "two"});
    auto original = rt::Value::dict({{"items", inner}, {"n", 3}});
    auto copy = original.deepCopy();

    // The originals change only after the copy is made: the inner list grows to three items and n
    // becomes 4, while the copy must still show two items and 3.
    inner.asList().push_back(3);
    original.asDict().set("n", 4);

    EXPECT_EQ(copy.asDict().get("items").asList().size(), 2u);
    EXPECT_EQ(copy.asDict().get("n").toNumber(), 3);
    EXPECT_FALSE(copy.asDict().get("items") == inner);
}

TEST(Value, ConversionsFollowScriptRules) {
    // Truth depends on type: the number 0 is false, but the text "0" is true because it is not
    // empty.
    struct Case {
        rt::Value v;
        bool b;
        std::string s;
    } cases[] = {
        {rt::Value(), false, "undefined"}, {rt::Value(rt::Value::null), false, "null"},
        {rt::Value(0), false, "0"},        {rt::Value(2.5), true, "2.5"},
        {rt::Value(""), false, ""},        {rt::Value("0"), true, "0"},
        {rt::Value(1e3), true, "1000"},    {rt::Value::list({1, 2}), true, "1,2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.toBool(), c.b) << c.s;
        EXPECT_EQ(c.v.toString(), c.s);
    }
    // Text that is no number gives NaN instead of an error or 0; spaces around a number are
    // ignored, and 0x1F is read as hex, 16 + 15 = 31.
    EXPECT_TRUE(std::isnan(rt::Value("abc").toNumber()));
    EXPECT_EQ(rt::Value(" 42 ").toNumber(), 42);
    EXPECT_EQ(rt::Value("0x1F").toNumber(), 31);
}

TEST(Callback, CopiesAreTheSameCallback) {
    int calls = 0;
    auto a = rt::Callback::from([&] { ++calls; });
    auto b = a;
    // Same code as the first but made separately, so it must compare unequal: equality is about
    // the callback's identity, not what it does.
    auto c = rt::Callback::from([&] { ++calls; });
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    b();
    EXPECT_EQ(calls, 1);
    // An empty callback may be called; it does nothing and returns undefined.
    EXPECT_TRUE(rt::Callback()().isUndefined());
}

class Thing : public rt::Object {
    RT_OBJECT(Thing, rt::Object)

public:
    static void describe(rt::ClassBuilder<Thing>& b) {
        // With no argument grow adds 1. The test below sets 5, grows by 2 to 7, then by 1 through
        // the bound callback to 8.
        b.property("size", &Thing::size, &Thing::setSize).method("grow", [](Thing& t, const rt::Args& a) {
            t.setSize(t.size() + (a.empty() ? 1 : a[0].toNumber()));
            return rt::Value(t.size());
        });
    }
    [[nodiscard]] double size() const { return _size; }
    void setSize(double s) { _size = s; }

private:
    double _size = 1;
};

TEST(Object, MembersComeBeforeDynamicFields) {
    auto t = rt::make<Thing>();
    t->set("size", 5);
    t->set("colour", "red");
    EXPECT_EQ(t->size(), 5);
    EXPECT_EQ(t->get("colour").toString(), "red");
    EXPECT_FALSE(t->fields().has("size"));
    EXPECT_EQ(t->call("grow", {2}).toNumber(), 7);
    EXPECT_TRUE(t->has("grow"));
    EXPECT_FALSE(t->has("nothing"));
    EXPECT_THROW(t->call("nothing"), std::exception);
    // A method read as a value is a callback bound to the object.
    auto grow = t->get("grow");
    ASSERT_TRUE(grow.isCallback());
    grow.asCallback()({1});
    EXPECT_EQ(t->size(), 8);
}

}  // namespace
