#pragma once
// A clean lesson for each test: a headless stage on the virtual clock (traces captured), the hub
// emptied with the work flow and the slide control installed, a base container on the stage holding a
// module root of the test class `TestRoot`, and slides built from XML text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/SlideControl.hpp"
#include "tests/src/HubFixture.hpp"

namespace lorvane::testing {

/// A module root with operations for func items: `mark` records its argument and leaves the item
/// open, `markNext` records and completes it.
class TestRoot : public activities::ActivityRoot {
    RT_OBJECT(TestRoot, activities::ActivityRoot)

public:
    static void describe(rt::ClassBuilder<TestRoot>& b) {
        b.method("mark", [](TestRoot& o, const rt::Args& a) {
             o.marks.push_back(a.empty() ? "-" : a[0].toString());
             return rt::Value();
         })
            .method("markNext", [](TestRoot& o, const rt::Args& a) {
                o.marks.push_back(a.empty() ? "-" : a[0].toString());
                Global::workFlow()->next();
                return rt::Value();
            });
    }
    std::vector<std::string> marks;
};

class LessonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Global::resetVar();
        Global::clearLoadPattern();
        Global::bankCommon.reset();
        Global::disableTime = 0;
        Global::runStandalone = true;
        Global::enterFrameList.clear();
        Global::transitions.reset();
        emptyHubSlots();
        WorkFlow::install();
        utils::SlideControl::install();
        base = rt::make<rt::Clip>();
        harness.stage().addChild(base);
        Global::setBaseContainer(base);
        Global::initialize();
        root = rt::make<TestRoot>();
        base->addChild(root);
        Global::setModule(root);
        harness.clearTraces();
    }

    void TearDown() override {
        if (auto flow = Global::workFlowSlot().made()) std::static_pointer_cast<WorkFlow>(flow)->clear();
        Global::resetVar();
        utils::Func::gc();
    }

    /// The slide list of `slides` (the children of a `slide` element, as XML text), as the load
    /// sequence builds it but without generated slides and items.
    void setSlides(const std::string& slides, bool loaded = true) {
        std::string error;
        document = load::XmlNode::parse("<slide>" + slides + "</slide>", error);
        ASSERT_TRUE(document) << error;
        Global::moduleSlide().clear();
        for (const auto& node : document.children()) Global::moduleSlide().push_back(rt::make<load::SlideObject>(node, loaded));
    }
    /// The element of slide `index`.
    [[nodiscard]] load::XmlNode slide(int index = 0) const {
        return Global::moduleSlide()[static_cast<std::size_t>(index)]->node();
    }
    [[nodiscard]] bool traced(const std::string& text) const { return harness.traced(text); }

    rt::testing::Harness harness;
    rt::Ptr<rt::Clip> base;
    rt::Ptr<TestRoot> root;
    load::XmlNode document;
};

}  // namespace lorvane::testing
