#pragma once
// A harness stage with what the games reach through the hub: a base container holding a module root
// with its information record and data store, and a control panel with the members games use. The
// stage's frames run the per-frame list, as the start-up shell's loop does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/LoadType.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/ModuleRootStandIn.hpp"

namespace lorvane::testing::games {

using ActivityRoot = store::ActivityRoot;

/// A panel button: visibility and the calls it got.
class PanelButton : public rt::Object {
    RT_OBJECT(PanelButton, rt::Object)

public:
    static void describe(rt::ClassBuilder<PanelButton>& b) {
        for (const char* op : {"show", "hide", "reset", "errShow"})
            b.method(op, [op = std::string(op)](PanelButton& o, const rt::Args&) {
                o.calls.push_back(op);
                if (op == "show") o.visible = true;
                if (op == "hide") o.visible = false;
                return rt::Value();
            });
        b.property("visible", [](PanelButton& o) { return o.visible; })
            .property("audioName", [](PanelButton& o) { return o.audioName; },
                      [](PanelButton& o, const rt::Value& v) { o.audioName = v; });
    }
    bool visible = false;
    rt::Value audioName;
    std::vector<std::string> calls;
};

/// Stands in for the control panel: `inGame`, the Next and Help buttons, and a bottom counter that
/// records each bout and calls back 1.1 s later on the tween clock (a star's flight and half a second).
class ControlPanel : public rt::Object {
    RT_OBJECT(ControlPanel, rt::Object)

public:
    static constexpr double COUNTER_SECONDS = 1.1;

    static void describe(rt::ClassBuilder<ControlPanel>& b) {
        b.property("inGame", [](ControlPanel& o) { return o.inGame; },
                   [](ControlPanel& o, const rt::Value& v) { o.inGame = v.toBool(); })
            .property("btnNext", [](ControlPanel& o) { return rt::Value(o.btnNext); })
            .property("btnHelp", [](ControlPanel& o) { return rt::Value(o.btnHelp); })
            .property("btnAudioReplay", [](ControlPanel& o) { return rt::Value(o.btnAudioReplay); })
            .method("increaseBottomCounter", [](ControlPanel& o, const rt::Args& a) {
                const bool won = a.size() < 2 || a[1].toBool();
                o.bouts.push_back(won);
                if (!a.empty() && a[0].isCallback()) utils::Tween::delayedCall(COUNTER_SECONDS, a[0].asCallback());
                return rt::Value();
            })
            .method("initiateBottomCounter", [](ControlPanel& o, const rt::Args& a) {
                o.starSlots = a.empty() ? 0 : a[0].toInt();
                return rt::Value();
            });
    }
    bool inGame = false;
    rt::Ptr<PanelButton> btnNext = rt::make<PanelButton>();
    rt::Ptr<PanelButton> btnHelp = rt::make<PanelButton>();
    rt::Ptr<PanelButton> btnAudioReplay = rt::make<PanelButton>();
    /// One entry per bout reported: won or lost.
    std::vector<bool> bouts;
    /// The slots the bottom counter was last laid out with by a game; -1 while no game did.
    int starSlots = -1;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Global::resetVar();
        Global::clearLoadPattern();
        Global::setLoadPattern(LoadType::ACT);
        Global::enterFrameList.clear();
        Global::moduleSlide().clear();
        Config::gameModelling = false;
        rt::Mouse::reset();
        utils::Tween::killAll();
        utils::Tween::updateAll();  // the engine samples the fresh clock, as the shell's first frame does
        utils::Func::gc();
        // No audio player: the feedback panel's messages have no sound to wait for.
        Global::audioSlot().install(nullptr);
        Global::audioSlot().forget();
        panel = rt::make<ControlPanel>();
        Global::controlPanelSlot().install([p = panel] { return rt::Ptr<rt::Object>(p); });
        Global::controlPanelSlot().forget();
        base = rt::make<rt::Container>();
        root = rt::make<ActivityRoot>();
        base->addChild(root);
        h.stage().addChild(base);
        Global::setBaseContainer(base);
        Global::setModule(root);
        h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] {
            const rt::Dict list = Global::enterFrameList;
            for (const auto& [key, entry] : list) utils::Func::runFunc(entry);
        }));
        h.advanceFrames(1);
        h.clearTraces();
    }

    void TearDown() override {
        utils::Tween::killAll();
        utils::Func::gc();
        Global::controlPanelSlot().install(nullptr);
        Global::controlPanelSlot().forget();
        Global::moduleSlide().clear();
        Global::resetVar();
        Global::clearLoadPattern();
        Global::enterFrameList.clear();
    }

    void setNumCounter(int n) { root->information.asDict().set("numCounter", n); }
    /// A module of `count` slides, standing on slide `current` (from 0).
    void setSlides(int count, int current) {
        Global::moduleSlide().clear();
        for (int i = 0; i < count; ++i) Global::moduleSlide().push_back(rt::make<load::SlideObject>(load::XmlNode::element("go")));
        Global::setIdSldObj(current);
    }

    rt::testing::Harness h;
    rt::Ptr<ControlPanel> panel;
    rt::Ptr<rt::Container> base;
    rt::Ptr<ActivityRoot> root;
};

}  // namespace lorvane::testing::games
