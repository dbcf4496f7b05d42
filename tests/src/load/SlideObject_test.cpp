/*
 * Checks the slide list that buildList makes from a module script. Each test wraps a slide element
 * in a small module, builds the list and compares compact strings: slide names in order, the work
 * items of a slide, or the entries of its load list. The expected strings show what is added to
 * the script's own steps, such as a summary slide, closing items and a write slide. The
 * configuration is shared by the whole process, so the fixture sets it before a test and puts the
 * summary switch back afterwards.
 */
#include "src/load/SlideObject.hpp"

#include <gtest/gtest.h>

#include "src/Config.hpp"
#include "src/Global.hpp"

namespace lorvane::load {
namespace {

class SlideListTest : public ::testing::Test {
protected:
    // The two paths come back as the src of animation and game entries, so the expected load lists
    // depend on these values.
    void SetUp() override {
        Config::sameSummaryScreen = true;
        Config::animationPath = "Symbols";
        Config::gamePath = "Games";
    }
    void TearDown() override { Config::sameSummaryScreen = true; }

    // A script that does not parse is reported with the parser's message, but the test goes on and
    // buildList still runs on the failed result.
    std::vector<rt::Ptr<SlideObject>> build(const std::string& slideElement) {
        std::string error;
        _script = XmlNode::parse("<module><lang/><audio/>" + slideElement + "</module>", error);
        EXPECT_TRUE(_script) << error;
        return SlideObject::buildList(_script);
    }
    // A star marks a slide whose loaded flag is set: "sum*,go" is a loaded summary before a go
    // that is not loaded yet.
    static std::string names(const std::vector<rt::Ptr<SlideObject>>& slides) {
        std::string out;
        for (const auto& s : slides) out += (out.empty() ? "" : ",") + s->name() + (s->loaded ? "*" : "");
        return out;
    }
    /// The work items of a slide as "type:name" in order.
    static std::string items(const rt::Ptr<SlideObject>& slide) {
        std::string out;
        for (const XmlNode& item : slide->node().children())
            out += (out.empty() ? "" : ",") + item.attribute("type") + ":" + item.attribute("name");
        return out;
    }

private:
    XmlNode _script;
};

TEST_F(SlideListTest, SummaryAndWriteSlides) {
    struct Case {
        const char* slide;
        bool sameSummaryScreen;
        const char* list;
    };
    // The summary goes in just before the last scripted slide, even when that is the only one, and
    // write comes after go.
    const Case cases[] = {
        {"<slide><intro/><show/><go/></slide>", true, "intro,show,sum*,go"},
        {R"(<slide hasWrite="true"><intro/><show/><go/></slide>)", true, "intro,show,sum*,go,write"},
        {R"(<slide specialModule="True"><intro/><go/></slide>)", true, "intro,go"},
        {"<slide><intro/><go/></slide>", false, "intro,go"},
        {"<slide><go/></slide>", true, "sum*,go"},
    };
    for (const Case& c : cases) {
        Config::sameSummaryScreen = c.sameSummaryScreen;
        EXPECT_EQ(names(build(c.slide)), c.list) << c.slide;
    }
}

TEST_F(SlideListTest, GeneratedWorkItems) {
    auto slides = build(R"(<slide hasWrite="TRUE">
        <intro><flow type="func" name="prepare"/><flow type="animation" name="A1"/><flow type="speech" name="S1"/></intro>
        <show><flow type="func" name="only"/></show>
        <go><flow type="game" name="G1"/></go></slide>)");
    ASSERT_EQ(names(slides), "intro,show,sum*,go,write");
    // readSubtitle lands between the animation and the speech of the intro, while the show slide
    // gets none.
    EXPECT_EQ(items(slides[0]), "func:prepare,animation:A1,func:readSubtitle,speech:S1,speech:clickBtnBelow");
    EXPECT_EQ(items(slides[1]), "func:only,speech:clickBtnBelow");
    EXPECT_EQ(items(slides[2]), "animation:Summary,staticSpeech:refFinalKick,func:sNext_S,speech:clickBtnBelow");
    EXPECT_EQ(items(slides[3]), "game:G1,animation:Reward,speech:clickBtnBelow");
    EXPECT_EQ(items(slides[4]),
              "animation:Write_B001,animation:Write_C001,speech:writeOne,speech:writeTwo,speech:clickBtnBelow");

    XmlNode click = slides[3]->node().children().back();
    EXPECT_EQ(click.attribute("hideBefore"), "true");
    EXPECT_EQ(click.attribute("hideAfter"), "false");
    EXPECT_EQ(click.attribute("showAudioReplay"), "true");
    XmlNode summary = slides[2]->node().children().front();
    EXPECT_EQ(summary.attribute("play"), "true");
    EXPECT_EQ(summary.attribute("showStaticSpeech"), "refFinalKick");

    // The summary is put before the sole scripted slide, so the intro is at index 1. Without a
    // speech, readSubtitle moves to the front.
    auto onlyFuncs = build(R"(<slide><intro><flow type="func" name="a"/><flow type="func" name="b"/></intro></slide>)");
    EXPECT_EQ(items(onlyFuncs[1]), "func:readSubtitle,func:a,func:b,speech:clickBtnBelow");
}

TEST_F(SlideListTest, LoadListsHoldOnlyTheScriptsPackages) {
    auto slides = build(R"(<slide hasWrite="true"><go>
        <flow type="animation" name="A1" multi_lang="true"/><flow type="func" name="f"/>
        <flow type="speech" name="s"/><flow type="game" name="G1"/></go></slide>)");
    // The list is sum, go, write, so go is at index 1. Its four flows give three entries because
    // the func has none.
    rt::List& go = slides[1]->data().asList();
    ASSERT_EQ(go.size(), 3u);
    EXPECT_EQ(go[0].debugString(), "{item:A1,src:Symbols,multi_lang:true,type:animation}");
    EXPECT_EQ(go[1].debugString(), "{type:speech}");
    EXPECT_EQ(go[2].debugString(), "{item:G1,src:Games,type:game}");
    // The write slide loads its two animations in its turn; the generated Reward is no package to load.
    EXPECT_EQ(slides.back()->data().asList().size(), 4u);
    EXPECT_FALSE(slides.back()->loaded);
}

}  // namespace
}  // namespace lorvane::load
