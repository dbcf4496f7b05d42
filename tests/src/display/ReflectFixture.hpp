#pragma once
// The self-reflection screen of tests/fixtures/reflect on a module root, with the message box of the
// dialog fixture, a tracking record, a microphone that hears one second of a steady tone (then
// silence), the save dialog saving into a folder of the test's own, and stand-ins for the hub's
// control panel and work flow that note what the screen asks of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/app/LaunchOptions.hpp"
#include "runtime/audio/Microphone.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/data/symbols/SelfReflection.hpp"
#include "src/display/RecordPanel.hpp"
#include "src/display/SliderPanel.hpp"
#include "src/display/SubTitle.hpp"
#include "src/events/ModuleEvent.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/display/DialogFixture.hpp"

namespace lorvane::testing {

/// The work flow as far as the screen uses it: counts `next`.
class CountingFlow : public rt::Object {
    RT_OBJECT(CountingFlow, rt::Object)

public:
    static void describe(rt::ClassBuilder<CountingFlow>& b) {
        b.method("next", [](CountingFlow& f, const rt::Args&) {
            ++f.nexts;
            return rt::Value();
        });
    }
    int nexts = 0;
};

/// A device without a microphone: everything else as the virtual one.
class DeviceWithoutMicrophone : public rt::audio::AudioDevice {
public:
    DeviceWithoutMicrophone() : _inner(rt::audio::makeVirtualDevice()) {}
    [[nodiscard]] rt::audio::StreamFrame framesPlayed() const override { return _inner->framesPlayed(); }
    [[nodiscard]] rt::audio::StreamFrame lookahead() const override { return _inner->lookahead(); }
    [[nodiscard]] double servicePeriodMs() const override { return _inner->servicePeriodMs(); }
    [[nodiscard]] double timeOfFrame(rt::audio::StreamFrame f) const override { return _inner->timeOfFrame(f); }
    [[nodiscard]] std::size_t writableFrames() const override { return _inner->writableFrames(); }
    void write(const float* frames, std::size_t count) override { _inner->write(frames, count); }
    [[nodiscard]] bool mayDropSilence() const override { return _inner->mayDropSilence(); }
    [[nodiscard]] bool needsContinuousStream() const override { return _inner->needsContinuousStream(); }
    bool startCapture() override { return false; }
    void stopCapture() override {}
    std::size_t readCapture(float*, std::size_t) override { return 0; }

private:
    std::unique_ptr<rt::audio::AudioDevice> _inner;
};

class ReflectFixture : public DialogFixture {
protected:
    using Screen = data::symbols::SelfReflection;
    using RecordPanel = display::RecordPanel;
    using SliderPanel = display::SliderPanel;

    void SetUp() override {
        DialogFixture::SetUp();
        Screen::registerClasses(rt::ClassRegistry::main());
        display::SubTitle::install();
        Global::initialize();
        texts("<item id=\"srSubmitText\">Thank you!</item>");

        saveDir = rt::testaudio::tempPath("saved");
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        rt::LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir;
        rt::LaunchOptions::setCurrent(options);
        hearTone();

        rt::Files::main().setAppFolder(std::filesystem::path(LORVANE_SOURCE_DIR) / "tests/fixtures/reflect");
        _loader = rt::make<rt::PackageLoader>();
        _loader->load("Reflect.pkg", domain);
        for (int i = 0; i < 50 && !domain->hasDefinition(Screen::CLASS); ++i) h.advance(10);
        ASSERT_TRUE(domain->hasDefinition(Screen::CLASS)) << "the screen's package loads";

        root = rt::make<ActivityRoot>();
        base->addChild(root);
        Global::setModule(root);
        flow = rt::make<CountingFlow>();
        Global::workFlowSlot().install([f = flow] { return rt::Ptr<rt::Object>(f); });
        controlPanel = rt::make<rt::Clip>();
        Global::controlPanelSlot().install([p = controlPanel] { return rt::Ptr<rt::Object>(p); });
        _tracking = base->addEventListener(events::ModuleEvent::TRACKING_CHANGE, rt::Callback::from([this] { ++announced; }));
        addSound(SliderPanel::SOUND_CHANGE, 200);
        events.clear();
        h.clearTraces();
    }

    void TearDown() override {
        if (screen) screen->gc();
        screen.reset();
        _tracking = rt::Connection();
        for (auto* slot : {&Global::workFlowSlot(), &Global::subTitleSlot()}) {
            slot->install(nullptr);
            slot->forget();
        }
        rt::Microphone::getMicrophone()->setRate(8);
        DialogFixture::TearDown();
    }

    /// The microphone hears one second of a 0.5 tone from when it is first opened.
    void hearTone() {
        const auto micFile = rt::testaudio::tempPath("tone.wav");
        const auto bytes = rt::testaudio::wavBytes(std::vector<float>(44100, 0.5f), 44100, 1);
        std::ofstream(micFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        rt::SoundMixer::useDevice(rt::audio::makeVirtualDevice({"", micFile}));
    }

    /// A new instance of a class of the screen's package.
    template <class T>
    rt::Ptr<T> make(const char* className) {
        return std::dynamic_pointer_cast<T>(domain->instantiate(className));
    }

    /// The screen made as the work flow makes it and put on the module root.
    void showScreen() {
        screen = make<Screen>(Screen::CLASS);
        ASSERT_TRUE(screen);
        panel = screen->recordPanel();
        slider = std::dynamic_pointer_cast<SliderPanel>(screen->getChildByName("sliderPanel"));
        ASSERT_TRUE(panel && slider);
        root->addChild(screen);
    }

    /// The value of a tracking item.
    static rt::Value tracked(const char* item) { return Global::moduleTracker()->getTrackingItem(item)->value; }

    [[nodiscard]] rt::Ptr<rt::DisplayObject> child(const rt::Container& holder, const char* name) const {
        return holder.getChildByName(name);
    }
    [[nodiscard]] static int frameOf(const rt::Ptr<rt::DisplayObject>& object) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(object);
        return clip ? clip->currentFrame() : 0;
    }
    /// True while the shared shade lies on the module root.
    [[nodiscard]] bool shaded() const {
        // The shade is a plain container; the screen and its panels are clips.
        for (const auto& c : root->children())
            if (!std::dynamic_pointer_cast<rt::Clip>(c)) return true;
        return false;
    }
    /// How many sounds the audio player has started since the set-up.
    [[nodiscard]] int soundsStarted() const {
        int n = 0;
        for (const auto& e : events)
            if (e.rfind("start@", 0) == 0) ++n;
        return n;
    }

    std::string saveDir;
    rt::Ptr<ActivityRoot> root;
    rt::Ptr<Screen> screen;
    rt::Ptr<RecordPanel> panel;
    rt::Ptr<SliderPanel> slider;
    rt::Ptr<CountingFlow> flow;
    rt::Ptr<rt::Clip> controlPanel;
    int announced = 0;

private:
    rt::Ptr<rt::PackageLoader> _loader;
    rt::ScopedConnection _tracking;
};

}  // namespace lorvane::testing
