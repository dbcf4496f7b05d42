#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"

namespace {

TEST(Members, LookupOrderIsMembersThenNamedChildrenThenFields) {
    auto clip = rt::make<rt::Clip>();
    auto child = rt::make<rt::Shape>();
    child->setName("btnNext");
    auto decoy = rt::make<rt::Shape>();
    decoy->setName("alpha");
    clip->addChild(child);
    clip->addChild(decoy);

    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"alpha", "member: inherited from the display object, before the child of that name"},
        {"btnNext", "named child, before the field of that name"},
        {"needFlicker", "dynamic field"},
    };
    clip->fields().set("btnNext", "a field");
    clip->set("needFlicker", true);
    clip->set("alpha", 0.5);

    EXPECT_EQ(clip->get("alpha").toNumber(), 0.5) << cases[0].expected;
    EXPECT_FALSE(clip->fields().has("alpha"));
    EXPECT_EQ(clip->get("btnNext").as<rt::Shape>(), child) << cases[1].expected;
    EXPECT_TRUE(clip->get("needFlicker").toBool()) << cases[2].expected;
    for (const auto& c : cases) EXPECT_TRUE(clip->has(c.name)) << c.name;
    EXPECT_TRUE(clip->has("gotoAndStop"));
    EXPECT_TRUE(clip->has("addChild")) << "inherited from the container";
    EXPECT_TRUE(clip->get("missing").isUndefined());
    EXPECT_THROW(clip->call("missing"), std::exception);
}

}  // namespace
