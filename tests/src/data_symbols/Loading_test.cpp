/*
 * Builds a loading symbol by hand from plain containers and checks what its two text setters do to
 * them. The title goes to a fixed left edge and to a height chosen by its reported line count,
 * while the tip text also sets a small animation going again. The children are found by name, so
 * the helper names and adds them before it calls onCreate.
 */
#include "src/data/symbols/Loading.hpp"

#include <gtest/gtest.h>


namespace lorvane::data::symbols {
namespace {

/// A loading symbol with the children the editor gives it; its title reports `lines` lines.
rt::Ptr<Loading> makeLoading(int lines) {
    auto loading = std::make_shared<Loading>();
    auto title = rt::make<rt::Container>();
    title->setName("title_txt");
    title->setY(7);
    title->set("numLines", lines);
    loading->addChild(title);
    auto content = rt::make<rt::Container>();
    content->setName("load_content");
    auto tip = rt::make<rt::Container>();
    tip->setName("txt");
    content->addChild(tip);
    loading->addChild(content);
    auto info = rt::make<rt::Container>();
    info->setName("mcCopyrightInfo");
    loading->addChild(info);
    loading->onCreate();
    return loading;
}

TEST(Loading, TitlePlacedByItsLineCount) {
    struct Case {
        int lines;
        double y;
    };
    // The title starts at y 7, so one line has to move it to 115 and two lines to 58, while three
    // lines end at the 7 it began with.
    for (const Case& c : {Case{1, 115}, Case{2, 58}, Case{3, 7}}) {
        auto loading = makeLoading(c.lines);
        loading->setTitle_Txt("Counting in twos");
        auto title = loading->getChildByName("title_txt");
        EXPECT_EQ(title->get("text").toString(), "Counting in twos");
        EXPECT_EQ(title->x(), 80);
        EXPECT_EQ(title->y(), c.y) << c.lines;
    }
}

TEST(Loading, TipRestartsTheSmallAnimation) {
    auto loading = makeLoading(1);
    EXPECT_FALSE(loading->getChildByName("mcCopyrightInfo")->mouseEnabled());
    auto dh = rt::make<rt::Clip>();
    dh->setName("dhMc");
    // Stopped first, so that a playing clip afterwards can come from nothing but the new tip.
    dh->stop();
    loading->addChild(dh);
    loading->setLoad_txt("Loading the sounds");
    EXPECT_TRUE(dh->isPlaying());
    auto content = std::dynamic_pointer_cast<rt::Container>(loading->getChildByName("load_content"));
    EXPECT_EQ(content->getChildByName("txt")->get("text").toString(), "Loading the sounds");

    // With no children and no onCreate, both setters must still return without failing.
    auto bare = std::make_shared<Loading>();
    bare->setTitle_Txt("x");
    bare->setLoad_txt("y");
}

}  // namespace
}  // namespace lorvane::data::symbols
