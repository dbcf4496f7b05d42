/*
 * Gives the dialog tests a stage on which message boxes can open. Set-up loads the dialog symbols
 * into a new domain made from the main one, makes that domain the main one for Global, and puts an
 * empty base container on the stage, to which the boxes and their shades are then added.
 */
#pragma once
// The narration fixture with the dialog symbols of tests/fixtures/dialogs loaded into a fresh main
// domain, and a base container on the stage.
#include <gtest/gtest.h>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/time/Loop.hpp"
#include "src/display/MessageBox.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {

class DialogFixture : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        display::MessageBox::install();
        rt::Files::main().setAppFolder(std::filesystem::path(LORVANE_SOURCE_DIR) / "tests/fixtures/dialogs");
        domain = rt::make<rt::ClassDomain>(rt::ClassDomain::main());
        _loader = rt::make<rt::PackageLoader>();
        _loader->load("Dialogs.pkg", domain);
        // Loading ends in a later turn of the loop, so time moves on in steps of 10, at most 20 of
        // them, until the message box symbol is there.
        for (int i = 0; i < 20 && !domain->hasDefinition(display::MessageBox::CLASS); ++i) h.advance(10);
        ASSERT_TRUE(domain->hasDefinition(display::MessageBox::CLASS)) << "the dialog package loads";
        Global::setMainDomain(domain);
        base = rt::make<rt::Container>();
        h.stage().addChild(base);
        Global::setBaseContainer(base);
        // Drops whatever set-up noted, so each test starts with an empty list.
        events.clear();
    }

    void TearDown() override {
        display::MessageBox::gc();
        Global::cleanUps = {};
        NarrationFixture::TearDown();
    }

    /// The centre of `object` on the stage.
    static rt::Point centreOf(const rt::DisplayObject& object) {
        const rt::Rectangle b = object.getBounds(nullptr);
        return object.localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::Container> base;

private:
    rt::Ptr<rt::PackageLoader> _loader;
};

}  // namespace lorvane::testing
