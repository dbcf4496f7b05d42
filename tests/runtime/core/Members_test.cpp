/*
 * Checks how script-style access by name finds its target on an object, and how casts between
 * object classes answer. A small class with one field for each kind of value tests conversion on
 * set, a clip with deliberately clashing names tests the lookup order, and a row of mixed objects
 * compares the runtime's own cast with the language's.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"

namespace {

struct Settings : rt::Object {
    RT_OBJECT(Settings, rt::Object)

public:
    // This table ties each name to its C++ member; set and get by name go through it, so a member
    // left out here would be treated as a dynamic field.
    static void describe(rt::ClassBuilder<Settings>& b) {
        b.field("shown", &Settings::shown).field("count", &Settings::count).field("width", &Settings::width);
        b.field("title", &Settings::title).field("options", &Settings::options);
    }
    bool shown = false;
    int count = 0;
    double width = 0;
    std::string title;
    rt::Value options;
};

// Each value but the list and 12.5 is given in another type than its member's: "3" has to arrive
// as the number 3, and 7 as the text "7".
TEST(Members, AFieldReadsItsMemberAndConvertsWhatIsSetToTheMembersType) {
    auto s = rt::make<Settings>();
    s->set("shown", "true");
    s->set("count", "3");
    s->set("width", 12.5);
    s->set("title", 7);
    s->set("options", rt::Value::list({1, "two"}));
    EXPECT_TRUE(s->shown);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->width, 12.5);
    EXPECT_EQ(s->title, "7");
    ASSERT_TRUE(s->options.isList());
    EXPECT_EQ(s->options.asList().size(), 2u);
    s->count = 9;
    EXPECT_EQ(s->get("count").toNumber(), 9) << "read from the member, not from a copy";
    EXPECT_FALSE(s->fields().has("count")) << "a member, not a dynamic field";
}

TEST(Members, LookupOrderIsMembersThenNamedChildrenThenFields) {
    auto clip = rt::make<rt::Clip>();
    auto button = rt::make<rt::Shape>();
    button->setName("btnNext");
    auto namedLikeAMember = rt::make<rt::Shape>();
    namedLikeAMember->setName("alpha");
    clip->addChild(button);
    clip->addChild(namedLikeAMember);
    // Written straight into the dynamic fields, so that a field really exists behind the child of
    // the same name.
    clip->fields().set("btnNext", "a field");

    clip->set("alpha", 0.5);
    clip->set("needFlicker", true);

    EXPECT_EQ(clip->get("alpha").toNumber(), 0.5) << "an inherited member comes before a child of its name";
    // The set above must have reached the inherited member instead of creating a field that
    // shadows it.
    EXPECT_FALSE(clip->fields().has("alpha"));
    EXPECT_EQ(clip->get("btnNext").as<rt::Shape>(), button)
        << "a named child comes before a field of its name";
    EXPECT_TRUE(clip->get("needFlicker").toBool()) << "other names are dynamic fields";
    EXPECT_TRUE(clip->has("gotoAndStop"));
    EXPECT_TRUE(clip->has("addChild")) << "members of every base class";
    EXPECT_TRUE(clip->get("missing").isUndefined());
    EXPECT_THROW(clip->call("missing"), std::exception);
}

// A class of its own that declares no member table: it answers with its base class's.
class PlainClip : public rt::Clip {};

TEST(Members, ObjectCastAnswersAsADynamicCastDoes) {
    // The mix gives both hits and misses: Settings derives from Object directly, so all four raw
    // casts must give null for it, while PlainClip must still pass as a Clip.
    const rt::Ptr<rt::Object> objects[] = {rt::make<rt::Clip>(), rt::make<rt::Shape>(), rt::make<rt::Stage>(),
                                           rt::make<PlainClip>(), rt::make<Settings>(), rt::make<rt::Container>()};
    for (const auto& o : objects) {
        const std::string name = o->className();
        EXPECT_EQ(rt::objectCast<rt::Container>(o.get()), dynamic_cast<rt::Container*>(o.get())) << name;
        EXPECT_EQ(rt::objectCast<rt::Clip>(o.get()), dynamic_cast<rt::Clip*>(o.get())) << name;
        EXPECT_EQ(rt::objectCast<rt::Stage>(o.get()), dynamic_cast<rt::Stage*>(o.get())) << name;
        EXPECT_EQ(rt::objectCast<rt::DisplayObject>(o.get()), dynamic_cast<rt::DisplayObject*>(o.get())) << name;
        EXPECT_EQ(rt::objectPointerCast<rt::Clip>(o), std::dynamic_pointer_cast<rt::Clip>(o)) << name;
    }
    // The static_cast gives the null a pointer type; a bare nullptr has none to deduce the source
    // class from.
    EXPECT_EQ(rt::objectCast<rt::Clip>(static_cast<rt::Object*>(nullptr)), nullptr);
}

}  // namespace
