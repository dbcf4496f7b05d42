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
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/SpeechesRoot.hpp"
#include "src/display/SubTitle.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/SlideControl.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::testing {

/// A module root with operations for func items: `mark` records its argument (and the clock) and
/// leaves the item open, `markNext` records and completes it.
class TestRoot : public activities::ActivityRoot {
    RT_OBJECT(TestRoot, activities::ActivityRoot)

public:
    static void describe(rt::ClassBuilder<TestRoot>& b) {
        b.method("mark", [](TestRoot& o, const rt::Args& a) {
             o.record(a);
             return rt::Value();
         })
            .method("markNext", [](TestRoot& o, const rt::Args& a) {
                o.record(a);
                Global::workFlow()->next();
                return rt::Value();
            });
    }
    void record(const rt::Args& a) {
        marks.push_back(a.empty() ? "-" : a[0].toString());
        times.push_back(rt::Loop::main().now());
    }
    std::vector<std::string> marks;
    std::vector<double> times;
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
        rt::SoundMixer::reset();
        media::Audio::install();
        text::TextKaraoke::install();
        text::FillText::install();
        display::SubTitle::install();
        Global::bank = std::make_shared<load::BankTable>();
        sounds = rt::make<load::Bank>();
        (*Global::bank)[load::BankType::AUDIO] = sounds;
        _tweens = harness.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { utils::Tween::updateAll(); }));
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
        utils::Tween::killAll();
        if (auto audio = Global::audioSlot().made()) std::static_pointer_cast<media::Audio>(audio)->gc();
        Global::bank.reset();
        rt::SoundMixer::reset();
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

    /// A sound of `ms` milliseconds in the module's audio bank.
    void addSound(const std::string& name, double ms) { sounds->setItem(name, rt::Value(toneSound(ms))); }
    /// A speech clip named `name` with a text field `txt`.
    static rt::Ptr<rt::Clip> speechClip(const std::string& name) {
        auto clip = rt::make<rt::Clip>();
        clip->setName(name);
        auto txt = rt::make<rt::TextField>();
        txt->setName("txt");
        txt->setWidth(300);
        txt->setText(name);
        clip->addChild(txt);
        return clip;
    }
    /// The module's speeches symbol: one frame per label, holding the clips made by `speechClip` for
    /// the names listed with it.
    void makeSpeeches(const std::vector<std::pair<std::string, std::vector<std::string>>>& frames) {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->totalFrames = static_cast<int>(frames.size());
        int frame = 1;
        for (const auto& [label, names] : frames) {
            timeline->labels.push_back({label, frame});
            for (const auto& name : names) timeline->children.push_back({name, frame, frame, [name] { return speechClip(name); }, {}});
            ++frame;
        }
        speeches = std::make_shared<data::SpeechesRoot>();
        speeches->setTimeline(timeline);
        speeches->onCreate();
        root->setSpeeches(speeches);
    }

    rt::testing::Harness harness;
    rt::Ptr<rt::Clip> base;
    rt::Ptr<TestRoot> root;
    rt::Ptr<data::SpeechesRoot> speeches;
    rt::Ptr<load::Bank> sounds;
    load::XmlNode document;

private:
    rt::ScopedConnection _tweens;
};

}  // namespace lorvane::testing
