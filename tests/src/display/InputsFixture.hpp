#pragma once
// The input widgets made from editor-style art (tests/fixtures/inputs/Inputs.pkg) on a harness stage,
// with a base container holding a module root whose data store the widgets may use.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Global.hpp"
#include "src/display/InputWidgets.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "tests/src/ModuleRootStandIn.hpp"

namespace lorvane::testing::inputs {

/// The module root: the box keeps its pages in its data store.
using ActivityRoot = store::ActivityRoot;

class InputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Global::resetVar();
        Global::touchscreenType = "none";
        Global::softKeyboardSlot().install(nullptr);
        Global::softKeyboardSlot().forget();
        text::TextFieldCommon::trimExcessManager().gc();
        display::InputWidgets::install();

        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/inputs");
        domain = rt::make<rt::ClassDomain>();
        auto loader = rt::make<rt::PackageLoader>();
        loader->load("Inputs.pkg", domain);
        h.advance(0);
        ASSERT_TRUE(domain->hasDefinition("test.Dialog")) << "the fixture package loads";

        base = rt::make<rt::Container>();
        root = rt::make<ActivityRoot>();
        base->addChild(root);
        h.stage().addChild(base);
        Global::setBaseContainer(base);
        Global::setModule(root);
    }

    void TearDown() override {
        Global::resetVar();
        Global::touchscreenType.clear();
        Global::softKeyboardSlot().install(nullptr);
        Global::softKeyboardSlot().forget();
        text::TextFieldCommon::trimExcessManager().gc();
    }

    /// A new instance of a symbol of the fixture package.
    template <class T>
    rt::Ptr<T> make(const std::string& symbol) {
        auto object = std::dynamic_pointer_cast<T>(domain->instantiate(symbol));
        EXPECT_TRUE(object) << symbol;
        return object;
    }

    /// Clicks the middle of an object on the stage.
    void tap(const rt::DisplayObject& object) {
        const rt::Rectangle r = object.getBounds(&h.stage());
        h.click(r.x + r.width / 2, r.y + r.height / 2);
    }

    rt::testing::Harness h;
    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::Container> base;
    rt::Ptr<ActivityRoot> root;
};

}  // namespace lorvane::testing::inputs
