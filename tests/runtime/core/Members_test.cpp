#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"

namespace {

TEST(Members, LookupOrderIsMembersThenNamedChildrenThenFields) {
    auto clip = rt::make<rt::Clip>();
    auto button = rt::make<rt::Shape>();
    button->setName("btnNext");
    auto namedLikeAMember = rt::make<rt::Shape>();
    namedLikeAMember->setName("alpha");
    clip->addChild(button);
    clip->addChild(namedLikeAMember);
    clip->fields().set("btnNext", "a field");

    clip->set("alpha", 0.5);
    clip->set("needFlicker", true);

    EXPECT_EQ(clip->get("alpha").toNumber(), 0.5) << "an inherited member comes before a child of its name";
    EXPECT_FALSE(clip->fields().has("alpha"));
    EXPECT_EQ(clip->get("btnNext").as<rt::Shape>(), button)
        << "a named child comes before a field of its name";
    EXPECT_TRUE(clip->get("needFlicker").toBool()) << "other names are dynamic fields";
    EXPECT_TRUE(clip->has("gotoAndStop"));
    EXPECT_TRUE(clip->has("addChild")) << "members of every base class";
    EXPECT_TRUE(clip->get("missing").isUndefined());
    EXPECT_THROW(clip->call("missing"), std::exception);
}

}  // namespace
