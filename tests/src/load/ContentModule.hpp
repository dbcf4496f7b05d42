#pragma once
// A lesson module of the app folder content/ started by itself on a headless stage, as `--module ID`
// starts it, on the virtual clock. Shared by the tests and the benchmarks that need real content.
#include <filesystem>
#include <string>

#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/AppSetup.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace lorvane::testkit {

class ContentModule {
public:
    /// Starts module `id` (for example "AL_03_01") from `sourceDir`/content.
    ContentModule(const std::filesystem::path& sourceDir, const std::string& id) {
        lorvane::testing::emptyHubSlots();
        freshRun();
        Global::clearLoadPattern();
        Global::enterFrameList.clear();
        installApp();
        _loader = rt::TopLevel::start(_harness.stagePtr(), sourceDir / "content", id + ".pkg");
    }
    ~ContentModule() {
        if (auto flow = Global::workFlowSlot().made()) std::static_pointer_cast<WorkFlow>(flow)->clear();
        utils::Tween::killAll();
        _loader.reset();
        Global::resetVar();
        freshRun();
    }
    ContentModule(const ContentModule&) = delete;
    ContentModule& operator=(const ContentModule&) = delete;

    [[nodiscard]] rt::testing::Harness& harness() { return _harness; }

    /// Runs the lesson until Next shows with its attention animation, at most `limitMs` of it; false
    /// when it did not show by then.
    bool runUntilNextPulses(double limitMs = 60000) {
        while (_harness.now() < limitMs) {
            _harness.advance(100);
            auto panel = Global::controlPanel<display::ControlPanel>();
            if (panel && panel->btnNext() && panel->btnNext()->visible() && panel->btnNext()->attention()) return true;
        }
        return false;
    }

private:
    rt::testing::Harness _harness;
    rt::Ptr<rt::PackageLoader> _loader;
};

}  // namespace lorvane::testkit
