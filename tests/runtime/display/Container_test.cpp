#include "runtime/display/Container.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/display/Shape.hpp"

namespace {

// However a child leaves its parent (taken out, moved, or the parent gone while the child is kept), it is
// no longer that parent's, and it joins another as any child does.
TEST(Container, AChildIsNoLongerItsParentsOnceItLeftOrTheParentWent) {
    struct Case {
        std::string how;
        std::function<void(rt::Ptr<rt::Container>&, const rt::Ptr<rt::DisplayObject>&)> leave;
    };
    const Case cases[] = {
        {"taken out", [](rt::Ptr<rt::Container>& box, const rt::Ptr<rt::DisplayObject>& c) { box->removeChild(c); }},
        {"all taken out", [](rt::Ptr<rt::Container>& box, const rt::Ptr<rt::DisplayObject>&) { box->removeChildren(); }},
        {"moved", [](rt::Ptr<rt::Container>&, const rt::Ptr<rt::DisplayObject>& c) { rt::make<rt::Container>()->addChild(c); }},
        {"parent gone", [](rt::Ptr<rt::Container>& box, const rt::Ptr<rt::DisplayObject>&) { box.reset(); }},
    };
    for (const Case& c : cases) {
        auto box = rt::make<rt::Container>();
        const rt::Container* was = box.get();
        auto child = box->addChild(rt::make<rt::Shape>());
        ASSERT_TRUE(child->isChildOf(was)) << c.how;
        c.leave(box, child);
        EXPECT_FALSE(child->isChildOf(was)) << c.how;
        auto next = rt::make<rt::Container>();
        next->addChild(child);
        EXPECT_TRUE(child->isChildOf(next.get())) << c.how;
        EXPECT_EQ(child->parent(), next) << c.how;
        EXPECT_EQ(next->numChildren(), 1) << c.how;
    }
}

}  // namespace
