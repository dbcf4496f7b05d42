// Per-frame cost of lip sync and blinking with 20 characters on the stage, after a number of slide
// changes (each change makes the slide's characters anew and drops the old ones). The cost per frame
// must not grow with the number of slides a long lesson has been through.
#include <benchmark/benchmark.h>

#include "runtime/audio/SoundMixer.hpp"
#include "runtime/display/Timeline.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/BlinkingManager.hpp"
#include "src/utils/TalkingManager.hpp"

namespace {

rt::Ptr<rt::Clip> labelled(std::vector<std::string> labels, const std::string& name) {
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = static_cast<int>(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) tl->labels.push_back({labels[i], static_cast<int>(i) + 1});
    auto clip = rt::Clip::fromTimeline(tl);
    clip->stop();
    clip->setName(name);
    return clip;
}

void slide(rt::Container& stage, std::vector<rt::Ptr<rt::Clip>>& characters) {
    for (auto& c : characters) stage.removeChild(c);
    characters.clear();
    for (int i = 0; i < 20; ++i) {
        auto c = rt::make<rt::Clip>();
        c->addChild(labelled({"default", "wide", "little", "closed"}, "mouth"));
        c->addChild(labelled({"open", "close"}, "eyes"));
        stage.addChild(c);
        lorvane::utils::TalkingManager::checkAndAddAvatarToList(c);
        rt::make<lorvane::utils::BlinkingManager>()->init(c);
        characters.push_back(c);
    }
}

void BM_LipSyncAndBlinkingPerFrame(benchmark::State& state) {
    rt::testing::Harness h;
    rt::SoundMixer::reset();
    lorvane::Global::resetVar();
    lorvane::media::Audio::install();
    std::vector<rt::Ptr<rt::Clip>> characters;
    for (int s = 0; s < state.range(0); ++s) slide(h.stage(), characters);
    // A voice starts: every controller of the slide analyses the spectrum each frame.
    lorvane::Global::audio()->dispatchEvent(lorvane::media::Audio::START_PLAY_AUDIO);
    for (auto _ : state) h.advanceFrames(1);
    state.SetLabel(std::to_string(lorvane::utils::TalkingManager::avatarList().size()) + " characters listed");
    lorvane::Global::resetVar();
}
BENCHMARK(BM_LipSyncAndBlinkingPerFrame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
