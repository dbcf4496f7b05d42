#pragma once
// The narration fixture with the menu package of tests/fixtures/menu loaded into a fresh main domain:
// both module menus, the description box and the menu's buttons, in plain boxes. Points pressed below
// are the fixture's own (Data/MobileLoaderScreen.pkg): a clip button is 60 x 40 at the position its child gives.
#include <gtest/gtest.h>

#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/display/ButtonBase.hpp"
#include "src/display/MobileLoaderScreenBase.hpp"
#include "src/utils/Delay.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {

class MenuFixture : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        auto& registry = rt::ClassRegistry::main();
        registry.add<display::ButtonBase>("com.lorvane.display.ButtonBase");
        display::MobileLoaderScreenBase::registerClasses(registry);
        texts("<item id=\"information\">About this app</item>");
        loadPackage(LORVANE_SOURCE_DIR "/tests/fixtures/menu", "Data/MobileLoaderScreen.pkg");
        h.clearTraces();
    }

    void TearDown() override {
        utils::Delay::clearAllDelay();
        rt::ClassDomain::resetMain();
        NarrationFixture::TearDown();
    }

    /// Loads the package at `address` of the app folder `folder` into a fresh main domain.
    void loadPackage(const std::string& folder, const std::string& address) {
        rt::Files::main().setAppFolder(folder);
        rt::ClassDomain::resetMain();
        auto loader = rt::make<rt::PackageLoader>();
        bool loaded = false;
        loader->loadInfo()->addEventListener(rt::Event::COMPLETE, rt::Callback::from([&loaded] { loaded = true; }));
        loader->load(address, rt::ClassDomain::main());
        for (int turn = 0; turn < 10 && !loaded; ++turn) h.advance(0);
        ASSERT_TRUE(loaded) << address << " loads";
    }

    /// A new screen of the package's class `className`, on the stage.
    template <class T>
    rt::Ptr<T> screen(const std::string& className) {
        auto made = std::dynamic_pointer_cast<T>(rt::ClassDomain::main()->instantiate(className));
        if (made) h.stage().addChild(made);
        h.advanceFrames(1);
        return made;
    }

    /// The clip at the dotted `path` below `from`.
    static rt::Ptr<rt::Clip> clipAt(const rt::Ptr<rt::Container>& from, std::string_view path) {
        rt::Value at(from);
        while (!path.empty()) {
            const auto dot = path.find('.');
            auto object = at.as<rt::Object>();
            at = object ? object->get(path.substr(0, dot)) : rt::Value();
            path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        }
        return at.as<rt::Clip>();
    }

    /// Clicks the stage at the middle of `object`, as a finger would: whatever lies on top there takes it.
    void tap(const rt::Ptr<rt::DisplayObject>& object) {
        ASSERT_TRUE(object);
        const rt::Rectangle b = object->getBounds(nullptr);
        const rt::Point middle = object->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
        h.click(middle.x, middle.y);
    }
};

}  // namespace lorvane::testing
