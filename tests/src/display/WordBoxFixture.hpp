#pragma once
// The narration fixture with the word box's package loaded into the app's class domain (the word box,
// its speaker and close button, a lamp picture), the word box installed, and a module root on the
// stage that link words open their boxes on.
#include <gtest/gtest.h>

#include <string>

#include "runtime/display/Graphics.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/display/PopUpBoxMc.hpp"
#include "src/text/FillText.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {

class WordBoxFixture : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/wordbox");
        rt::ClassDomain::resetMain();
        display::PopUpBoxMc::install();
        auto loader = rt::make<rt::PackageLoader>();
        bool loaded = false;
        loader->loadInfo()->addEventListener(rt::Event::COMPLETE, rt::Callback::from([&loaded] { loaded = true; }));
        loader->load("Data/WordBox.pkg", rt::ClassDomain::main());
        for (int turn = 0; turn < 10 && !loaded; ++turn) h.advance(0);
        ASSERT_TRUE(loaded) << "the word box package loads";

        base = rt::make<rt::Container>();
        root = rt::make<ActivityRoot>();
        root->graphics().beginFill(0xDDEEFF);
        root->graphics().drawRect(0, 0, 800, 600);
        root->graphics().endFill();
        base->addChild(root);
        h.stage().addChild(base);
        Global::setBaseContainer(base);
        Global::setModule(root);
        h.clearTraces();
    }

    void TearDown() override {
        text::FillText::popUpBoxFactory = nullptr;
        rt::ClassDomain::resetMain();
        NarrationFixture::TearDown();
    }

    /// A new instance of a class of the package.
    template <class T>
    rt::Ptr<T> instance(const std::string& className) {
        return std::dynamic_pointer_cast<T>(rt::ClassDomain::main()->instantiate(className));
    }

    /// The stage point at the middle of `object`.
    static rt::Point middleOf(const rt::DisplayObject& object) {
        const rt::Rectangle b = object.getBounds(object.stage().get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    void clickOn(const rt::DisplayObject& object) {
        const rt::Point p = middleOf(object);
        h.click(p.x, p.y);
    }

    /// Where a test's picture of the stage goes: <build>/<name>.png.
    static std::string screenshotPath(const std::string& name) {
        return std::string(LORVANE_BINARY_DIR) + "/" + name + ".png";
    }

    rt::Ptr<rt::Container> base;
    rt::Ptr<ActivityRoot> root;
};

}  // namespace lorvane::testing
