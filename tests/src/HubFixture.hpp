#pragma once
// A clean hub for each test: the loop's virtual clock at 0, traces captured, the hub's run-long state
// and slots emptied, and a module root on a base container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/Application.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::testing {

/// Stands in for the module root class of the lesson player: the hub takes only objects of this name.
class ActivityRoot : public rt::Clip {
    RT_OBJECT(ActivityRoot, rt::Clip)
};

/// Every singleton slot of the hub without factory and object, the static clean-ups and the exit hooks
/// unset, the shared shade gone.
inline void emptyHubSlots() {
    for (auto* slot : {&Global::loadingScreenSlot(), &Global::introScreenSlot(), &Global::audioSlot(),
                       &Global::subTitleSlot(), &Global::workFlowSlot(), &Global::slideControlSlot(),
                       &Global::talkingManagerSlot(), &Global::blinkingManagerSlot(), &Global::speechKaraokeSlot(),
                       &Global::controlPanelSlot(), &Global::slideInformationSlot(), &Global::softKeyboardSlot()}) {
        slot->install(nullptr);
        slot->forget();
    }
    Global::cleanUps = {};
    utils::Func::exitHooks = {};
    utils::Func::gc();
}

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::main().reset();
        _previousSink = rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
        Global::resetVar();
        Global::bankCommon.reset();
        Global::disableTime = 0;
        Global::runStandalone = true;
        Global::isLoadCommonAnimation = false;
        Global::touchscreenType.clear();
        rt::Application::reset();
        Global::enterFrameList.clear();
        emptyHubSlots();
        utils::Func::addShadeFlag = false;
        traces.clear();
    }

    void TearDown() override {
        Global::resetVar();
        utils::Func::gc();
        rt::setTraceSink(std::move(_previousSink));
    }

    /// A base container holding a module root, both set on the hub.
    void makeModule() {
        base = rt::make<rt::Container>();
        root = rt::make<ActivityRoot>();
        base->addChild(root);
        Global::setBaseContainer(base);
        Global::setModule(root);
    }

    [[nodiscard]] bool traced(const std::string& line) const {
        for (const auto& t : traces)
            if (t == line) return true;
        return false;
    }

    std::vector<std::string> traces;
    rt::Ptr<rt::Container> base;
    rt::Ptr<ActivityRoot> root;

private:
    rt::TraceSink _previousSink;
};

}  // namespace lorvane::testing
