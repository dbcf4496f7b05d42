#pragma once
// The control panel of tests/fixtures/panel on a headless stage, over a module root, with stand-ins
// for the slide switching and the work flow that answer to their documented member names, and a
// module of slides made from a small script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/Trace.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::testing {
// A namespace of their own: other suites of this executable have stand-ins of the same names.
namespace panel {

/// Stands in for the module root class: the hub takes only objects of this name.
class ActivityRoot : public rt::Clip {
    RT_OBJECT(ActivityRoot, rt::Clip)
};

/// One queued work item: its object, type and parameter set.
class StubWorkObject : public rt::Object {
    RT_OBJECT(StubWorkObject, rt::Object)

public:
    // The members are offered by name, because callers look them up as text and not through this
    // type.
    static void describe(rt::ClassBuilder<StubWorkObject>& b) {
        b.property("obj", [](StubWorkObject& o) { return o.obj; })
            .property("type", [](StubWorkObject& o) { return rt::Value(o.type); })
            .property("param", [](StubWorkObject& o) { return o.param; });
    }
    rt::Value obj;
    std::string type;
    rt::Value param;
};

/// The work flow by its member names: a queue of items, `firstGame`, and a log of what ran.
class StubWorkFlow : public rt::Object {
    RT_OBJECT(StubWorkFlow, rt::Object)

public:
    static void describe(rt::ClassBuilder<StubWorkFlow>& b) {
        // Reads the live queue, so length follows every add, remove and clear.
        b.property("firstGame", [](StubWorkFlow& o) { return o.firstGame; })
            .property("length", [](StubWorkFlow& o) { return static_cast<int>(o.items.size()); })
            .method("getObjByIndex", [](StubWorkFlow& o, const rt::Args& a) {
                const int n = a[0].toInt();
                // Positions count from 1. With two items, 0 and 3 give an empty value instead of
                // an error.
                if (n < 1 || n > static_cast<int>(o.items.size())) return rt::Value();
                return rt::Value(o.items[static_cast<std::size_t>(n - 1)]);
            })
            .method("remove", [](StubWorkFlow& o, const rt::Args& a) {
                const auto keep = static_cast<std::size_t>(a[0].toInt());
                // The argument is how many items to keep from the front: 2 leaves two of four
                // items, and a number at or above the length changes nothing.
                if (keep < o.items.size()) o.items.resize(keep);
                return rt::Value();
            })
            .method("addObj", [](StubWorkFlow& o, const rt::Args& a) {
                o.add(a[0].toString(), a[1]);
                return rt::Value();
            })
            .method("setIndex", [](StubWorkFlow& o, const rt::Args& a) { o.current = a[0].toInt() - 1; return rt::Value(); })
            .method("next", [](StubWorkFlow& o, const rt::Args&) {
                // setIndex(n) stores n - 1, which makes item n the current one, so the following
                // next starts item n + 1. Going past the end logs nothing, though the position
                // still moves.
                ++o.current;
                if (o.current < static_cast<int>(o.items.size()))
                    o.started.push_back(o.items[static_cast<std::size_t>(o.current)]->param.asDict().get("name").toString());
                return rt::Value();
            })
            .method("gc", [](StubWorkFlow& o, const rt::Args&) { o.items.clear(); o.current = 0; ++o.cleared; return rt::Value(); });
    }
    // The parameters must be a dictionary with a "name", which goes into both the item's object
    // and the log of started items.
    void add(const std::string& type, const rt::Value& params) {
        auto item = rt::make<StubWorkObject>();
        item->type = type;
        item->param = params;
        // The running number tells apart two items of the same name: the first "a" may be "a#1"
        // and a later one "a#2". It is not reset when a slide is rebuilt.
        item->obj = rt::Value(params.asDict().get("name").toString() + "#" + std::to_string(++made));
        // Worked out before the item is added, so the queue's size plus one is its position
        // counted from 1. Later games leave the value alone.
        if (type == "game" && firstGame == -1) firstGame = static_cast<int>(items.size()) + 1;
        items.push_back(item);
    }
    /// The slide's items: one per (type, name).
    void build(const std::vector<std::pair<std::string, std::string>>& slide) {
        // Starts the queue over for the new slide. The log, the item number and the clear count
        // carry on across slides.
        items.clear();
        firstGame = -1;
        current = 0;
        for (const auto& [type, name] : slide) add(type, rt::Value::dict({{"type", type}, {"name", name}}));
    }
    std::vector<rt::Ptr<StubWorkObject>> items;
    // Position of the first game counted from 1, or -1 while the slide has none.
    int firstGame = -1;
    // Counted from 0, unlike the positions callers pass in.
    int current = 0;
    int made = 0;
    int cleared = 0;
    // Names of the items that next has started, in order.
    std::vector<std::string> started;
};

/// The slide switching by its member names: moves the index and runs the panel's per-slide steps.
class StubSlideControl : public rt::Object {
    RT_OBJECT(StubSlideControl, rt::Object)

public:
    static void describe(rt::ClassBuilder<StubSlideControl>& b) {
        // Next and back are worked out from the global slide index, so a test that sets that index
        // also moves the starting point.
        b.method("gotoNextSlide", [](StubSlideControl& o, const rt::Args&) { o.go(Global::idSldObj() + 1); return rt::Value(); })
            .method("gotoBackSlide", [](StubSlideControl& o, const rt::Args&) { o.go(Global::idSldObj() - 1); return rt::Value(); })
            .method("gotoCurSlide", [](StubSlideControl& o, const rt::Args&) { o.go(Global::idSldObj()); return rt::Value(); })
            .method("gotoActSlide", [](StubSlideControl& o, const rt::Args&) { o.go(o.indexOf("act")); return rt::Value(); })
            .method("gotoSlideByName", [](StubSlideControl& o, const rt::Args& a) {
                o.go(o.indexOf(a[0].toString()));
                return rt::Value();
            });
    }
    [[nodiscard]] int indexOf(const std::string& name) const {
        const auto& slides = Global::moduleSlide();
        for (std::size_t i = 0; i < slides.size(); ++i)
            if (slides[i]->name() == name) return static_cast<int>(i);
        // No slide of that name; go ignores this value, so an unknown name leaves the panel where
        // it is.
        return -1;
    }
    void go(int index) {
        // A step off either end does nothing at all: with three slides, next from index 2 asks for
        // 3, and neither the panel nor the change count is touched.
        if (index < 0 || index >= static_cast<int>(Global::moduleSlide().size())) return;
        Global::setIdSldObj(index);
        auto panel = Global::controlPanel();
        // The order is part of what is tested: the index is already new here while the work flow
        // still holds the old slide's items. They are replaced before changeSlide, which therefore
        // finds the new queue.
        panel->changeSlideAfter();
        flow->build(slides[static_cast<std::size_t>(index)]);
        panel->changeSlide();
        ++changes;
    }
    // Must be set before the first slide change; the fixture shares its own work flow here.
    rt::Ptr<panel::StubWorkFlow> flow;
    /// The work items of each slide, in slide order.
    std::vector<std::vector<std::pair<std::string, std::string>>> slides;
    int changes = 0;
};

}  // namespace panel

class PanelFixture : public AudioFixture {
protected:
    // Serves as the module's name and as the key of its script in the bank, so the two always
    // match.
    static constexpr const char* MODULE = "M1";

    void SetUp() override {
        AudioFixture::SetUp();
        // Trace lines are collected for the test to search; the earlier sink is kept so that
        // TearDown can put it back.
        _previousSink = rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
        rt::Clip::resetFrameState();
        // These settings are static and may still hold what an earlier test chose.
        Config::teacherMode = false;
        Config::defaultBottomCounter.clear();
        // The panel's classes are registered before its package is loaded.
        display::ControlPanel::registerClasses(rt::ClassRegistry::main());
        rt::Files::main().setAppFolder(std::filesystem::path(LORVANE_SOURCE_DIR) / "tests/fixtures/panel");
        domain = rt::make<rt::ClassDomain>(rt::ClassDomain::main());
        _loader = rt::make<rt::PackageLoader>();
        _loader->load("ControlPanel.pkg", domain);
        // Loading finishes over time, so the clock is moved in steps of 10 ms, at most 200 ms in
        // all, until the panel's class appears.
        for (int i = 0; i < 20 && !domain->hasDefinition(display::ControlPanel::CLASS); ++i) h.advance(10);
        ASSERT_TRUE(domain->hasDefinition(display::ControlPanel::CLASS)) << "the panel package loads";
        Global::setMainDomain(domain);
        Global::initialize();
        Global::setModuleName(MODULE);
        base = rt::make<rt::Container>();
        h.stage().addChild(base);
        Global::setBaseContainer(base);
        root = rt::make<panel::ActivityRoot>();
        base->addChild(root);
        Global::setModule(root);
        flow = rt::make<panel::StubWorkFlow>();
        control = rt::make<panel::StubSlideControl>();
        control->flow = flow;
        Global::workFlowSlot().install([f = flow] { return rt::Ptr<rt::Object>(f); });
        Global::slideControlSlot().install([c = control] { return rt::Ptr<rt::Object>(c); });
        display::ControlPanel::install();
    }

    void TearDown() override {
        // Running tweens are stopped before the objects they may still move are let go.
        utils::Tween::killAll();
        Global::controlPanelSlot().forget();
        Global::workFlowSlot().install(nullptr);
        Global::slideControlSlot().install(nullptr);
        // The slide list is global and start only appends to it, so leftovers would shift the
        // slide indexes of the next test.
        Global::moduleSlide().clear();
        Config::teacherMode = false;
        Config::defaultBottomCounter.clear();
        utils::Func::gc();
        utils::Func::exitHooks = {};
        AudioFixture::TearDown();
        // Put back last, so lines traced while the rest is taken down still go to this fixture.
        rt::setTraceSink(std::move(_previousSink));
    }

    /// The module's slides, by name, each with its work items; the panel made, stacked and started on
    /// slide 1 as the shell does.
    rt::Ptr<display::ControlPanel> start(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& slides,
                                         int numCounter = 0) {
        // Each slide becomes an element named after it, with a running label: slides "intro" and
        // "act" give labels "S1" and "S2", which screenCount later takes.
        std::string script = "<module><slide numCounter=\"" + std::to_string(numCounter) + "\">";
        int label = 0;
        for (const auto& [name, items] : slides) script += "<" + name + " screen_label=\"S" + std::to_string(++label) + "\"/>";
        script += "</slide></module>";
        std::string error;
        auto node = load::XmlNode::parse(script, error);
        auto scripts = rt::make<load::Bank>();
        // The same text is also stored in the script bank, so code reading the script there sees
        // the slides that were parsed here.
        scripts->setItem(MODULE, script);
        (*Global::bank)[load::BankType::SCRIPT] = scripts;
        for (const auto& slide : node.child("slide").children())
            Global::moduleSlide().push_back(rt::make<load::SlideObject>(slide, true));
        // Filled in the order of the slide elements above, so one index finds both a slide and its
        // work items.
        for (const auto& [name, items] : slides) control->slides.push_back(items);
        panel = Global::controlPanel();
        base->addChild(panel);
        // The panel is on the stage and has its slide counter before the first slide change calls
        // its steps.
        panel->initiateSlide({utils::Func::getSlideCounter()});
        control->go(0);
        return panel;
    }

    /// Clicks `button` where it shows on the stage.
    void click(const rt::Ptr<rt::DisplayObject>& button) {
        // The middle is taken in the button's own coordinates and then converted, so the click
        // lands right wherever its parents are placed.
        const rt::Rectangle b = button->getBounds(nullptr);
        const rt::Point centre = button->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
        h.click(centre.x, centre.y);
    }

    /// The count `key` of the screen labelled `label` ("S1" for the first slide).
    [[nodiscard]] rt::Value screenCount(const std::string& label, const char* key) const {
        // Gives an empty value when nothing is tracked yet, when the label is unknown or when the
        // screen has no such count, so a test can compare without checking first.
        const rt::Value screens = tracked("screenData");
        if (!screens.isDict()) return {};
        const rt::Value screen = screens.asDict().get(label);
        return screen.isDict() ? screen.asDict().get(key) : rt::Value();
    }

    [[nodiscard]] bool traced(const std::string& line) const {
        // Matches a whole line, not a part of one.
        return std::find(traces.begin(), traces.end(), line) != traces.end();
    }

    [[nodiscard]] rt::Value tracked(const char* name) const {
        auto item = Global::moduleTracker()->getTrackingItem(name);
        // A name without a tracking item gives an empty value instead of failing.
        return item ? item->value : rt::Value();
    }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::Container> base;
    rt::Ptr<panel::ActivityRoot> root;
    rt::Ptr<panel::StubWorkFlow> flow;
    rt::Ptr<panel::StubSlideControl> control;
    // Empty until start has run.
    rt::Ptr<display::ControlPanel> panel;

    std::vector<std::string> traces;

private:
    rt::Ptr<rt::PackageLoader> _loader;
    rt::TraceSink _previousSink;
};

}  // namespace lorvane::testing
