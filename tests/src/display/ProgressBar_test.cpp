#include "src/display/ProgressBar.hpp"

#include <gtest/gtest.h>

#include "runtime/testing/Harness.hpp"
#include "src/display/PointProgressBar.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {
namespace {

/// A part of a bar symbol: a box of a size.
class Part : public rt::Container {
    RT_OBJECT(Part, rt::Container)

public:
    Part(std::string name, double w) : _w(w) { setName(std::move(name)); }
    // The width is fixed here, so a change that a test reads from width() comes from the bar
    // scaling the part.
    [[nodiscard]] rt::Rectangle contentBounds() const override { return {0, 0, _w, 10}; }

private:
    double _w;
};

template <class Bar>
rt::Ptr<Bar> makeBar() {
    auto bar = rt::make<Bar>();
    for (const char* name : {"txtTip1", "txtTip2", "txt"}) bar->addChild(rt::make<Part>(name, 0));
    bar->addChild(rt::make<Part>("fill", 300));
    bar->addChild(rt::make<Part>("mcMask", 300));
    return bar;
}

std::string textOf(const rt::Ptr<ProgressBar>& bar, const char* field) {
    // The parts are plain containers without a text field of their own, so "text" is undefined
    // until a bar writes it.
    return bar->getChildByName(field)->get("text").toString();
}

TEST(ProgressBar, SetDataShowsKilobytesAndClimbsAtMostATenthPerCall) {
    auto bar = makeBar<ProgressBar>();
    bar->setData();
    // With nothing loaded and a total of 0 the progress is a small 0.001.
    EXPECT_DOUBLE_EQ(bar->loadProgress(), 0.001);
    EXPECT_EQ(textOf(bar, "txtTip1"), "LOADING ( 0KB / 0KB )");
    EXPECT_EQ(textOf(bar, "txtTip2"), "LOADING ( 0KB / 0KB )");

    bar->setLoadProgress(0.3);
    struct Step {
        double loaded, total, progress;
    };
    // Starting from 0.3, the first step climbs by a full tenth and the second by half of one. The
    // third drops from 0.45 to 0.2, as a fall isn't held to a tenth.
    for (const Step& s : {Step{40, 100, 0.4}, Step{45, 100, 0.45}, Step{20, 100, 0.2}}) {
        bar->setData(s.loaded, s.total);
        EXPECT_NEAR(bar->loadProgress(), s.progress, 1e-9) << s.loaded;
    }
    bar->setLoadTip("Sounds");
    bar->setData(1536, 10 * 1024);
    // 1536 bytes are 1.5 KB and show as 2KB, so the part isn't simply cut off.
    EXPECT_EQ(textOf(bar, "txtTip1"), "Sounds ( 2KB / 10KB )");
}

TEST(ProgressBar, MaskFollowsTheProgress) {
    auto bar = makeBar<ProgressBar>();
    bar->setLoadProgress(0.5);
    EXPECT_DOUBLE_EQ(bar->getChildByName("mcMask")->width(), 150);
}

TEST(PointProgressBar, ShowsAWholePercentage) {
    auto bar = makeBar<PointProgressBar>();
    bar->setLoadProgress(0.999);
    // 99.9 is cut to 99 and not rounded, so the bar doesn't claim 100 % early.
    EXPECT_EQ(textOf(bar, "txt"), "99 %");
    bar->setData();
    EXPECT_EQ(bar->loadProgress(), 0);
    EXPECT_EQ(textOf(bar, "txt"), "0 %");
    EXPECT_TRUE(bar->getChildByName("txtTip1")->get("text").isUndefined());
}

TEST(ProgressBar, FinalRunThenTheCallbackAThirdOfASecondLater) {
    struct Case {
        double progress;
        double runMs;
    };
    // Full or overfull progress still takes 500 ms, while 0.25 takes 1500 ms. For 500 ms the
    // callback is due at about 833 ms, between the checks at 750 and 850.
    for (const Case& c : {Case{1, 500}, Case{1.2, 500}, Case{0.25, 1500}}) {
        rt::testing::Harness h;
        h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { utils::Tween::updateAll(); }));
        h.advanceFrames(1);
        auto bar = makeBar<ProgressBar>();
        bar->setLoadProgress(c.progress);
        rt::Value seen;
        auto onDone = rt::Callback([&](const rt::Args& a) {
            // The entries of "params" arrive as the callback's arguments, and the fallback text
            // tells a call without them from no call at all.
            seen = a.empty() ? rt::Value("no params") : a[0];
            return rt::Value();
        });
        bar->tweenToComplete(rt::Value::dict({{"func", onDone}, {"params", rt::Value::list({"go"})}}));
        h.advance(c.runMs + 250);
        EXPECT_EQ(bar->loadProgress(), 1) << c.progress;
        EXPECT_TRUE(seen.isUndefined()) << c.progress;
        h.advance(100);
        EXPECT_EQ(seen.toString(), "go") << c.progress;
        // Tweens are shared by the whole program, and the callback refers to locals of this pass,
        // so none may live on into the next.
        utils::Tween::killAll();
    }
}

}  // namespace
}  // namespace lorvane::display
