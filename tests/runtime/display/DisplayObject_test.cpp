#include "runtime/display/DisplayObject.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Shape.hpp"

namespace {

// An object reads plain looks until they are set; once set (however late, on a shape or a clip), they read
// back as set, filters as copies, and another object that was never given any keeps its own plain ones.
// Clearing them, or moving a mask elsewhere, leaves nothing of them behind.
TEST(DisplayObject, LooksSetLateReadAsSetClearAgainAndStayTheObjectsOwn) {
    const std::function<rt::Ptr<rt::DisplayObject>()> makers[] = {
        [] { return rt::make<rt::Shape>(); },
        [] { return rt::make<rt::Clip>(); },
    };
    for (const auto& make : makers) {
        auto a = make(), untouched = make(), first = make(), second = make();
        const auto plain = [](const rt::DisplayObject& o) {
            return o.colorTransform() == rt::ColorTransform{} && o.filterList().empty() && !o.mask() && !o.isMask();
        };
        ASSERT_TRUE(plain(*a));

        rt::ColorTransform tint;
        tint.setColor(0xc0ffee);
        a->setColorTransform(tint);
        auto glow = std::make_shared<rt::GlowFilter>();
        glow->color = 0xff8800;
        a->setFilters({glow});
        a->setMask(first);
        EXPECT_EQ(a->colorTransform().color(), 0xc0ffeeu);
        ASSERT_EQ(a->filters().size(), 1u);
        EXPECT_NE(a->filters()[0], glow) << "a copy";
        EXPECT_EQ(std::static_pointer_cast<rt::GlowFilter>(a->filterList()[0])->color, 0xff8800u);
        EXPECT_EQ(a->mask(), first);
        EXPECT_TRUE(first->isMask());
        EXPECT_FALSE(a->isMask());
        EXPECT_TRUE(plain(*untouched)) << "nothing set on one object shows on another";

        a->setMask(second);
        EXPECT_FALSE(first->isMask()) << "the old mask masks nothing now";
        EXPECT_TRUE(second->isMask());
        a->setMask(nullptr);
        a->setFilters({});
        a->setColorTransform({});
        EXPECT_FALSE(second->isMask());
        EXPECT_TRUE(plain(*a));
        EXPECT_TRUE(plain(*first) && plain(*second) && plain(*untouched));
    }
}

}  // namespace
