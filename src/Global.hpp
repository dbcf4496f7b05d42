#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/geom/Point.hpp"

namespace rt {
class ClassDomain;
class Clip;
}  // namespace rt

namespace lorvane {

class TrackingData;
class WorkFlow;
namespace load {
class Bank;
class SlideObject;
/// Banks by bank type (`BankType`); declared with the banks as well.
using BankTable = std::map<std::string, rt::Ptr<Bank>, std::less<>>;
}  // namespace load
namespace media {
class Audio;
}
namespace text {
class TextKaraoke;
}
namespace display {
class ControlPanel;
class LoadingScreen;
class SlideInformation;
class SoftKeyboard;
class SubTitle;
}  // namespace display
namespace data::symbols {
class Intro;
}
namespace utils {
class BlinkingManager;
class SlideControl;
class TalkingManager;
}  // namespace utils

/// The app's one static hub: the stage and hand constants, the state of the running module, the
/// per-frame list, the system clock that stands still while the app is inactive, and the shared
/// singletons, each made on first read. The start-up shell initialises it; leaving a module runs `gc`
/// and then `resetVar`. Main thread only.
///
///     Global::initialize();                     // a new tracking record, audio at volume 1
///     Global::setModuleName("NO_02_01");        // set once: later sets are ignored
///     Global::controlPanel()->...;              // made on first read (include its header)
///     Global::gc();  Global::resetVar();        // leaving the module
///
/// The singletons belong to later parts of the app; each is made by the factory its own code installs
/// once, before the first read, in its slot:
///
///     Global::controlPanelSlot().install<display::ControlPanel>();   // rt::make<T>(), cleaned by T::gc()
class Global {
public:
    Global() = delete;

    /// A singleton of the hub: made on first read by the installed factory, cleaned up by the installed
    /// clean-up, forgotten by `resetVar` or kept for the run as the hub decides. The factory stays.
    class Singleton {
    public:
        using Factory = std::function<rt::Ptr<rt::Object>()>;
        using CleanUp = std::function<void(rt::Object&)>;

        /// Makes a T with rt::make and cleans it with its `gc()`.
        template <class T>
        void install() {
            install([] { return rt::Ptr<rt::Object>(rt::make<T>()); },
                    [](rt::Object& o) { static_cast<T&>(o).gc(); });
        }
        void install(Factory factory, CleanUp cleanUp = {}) {
            _factory = std::move(factory);
            _cleanUp = std::move(cleanUp);
        }
        [[nodiscard]] bool installed() const { return static_cast<bool>(_factory); }

        /// The object, made now when there is none (null while no factory is installed).
        [[nodiscard]] rt::Ptr<rt::Object> get();
        /// The object when it has been made, else null; makes nothing.
        [[nodiscard]] const rt::Ptr<rt::Object>& made() const { return _object; }
        void set(rt::Ptr<rt::Object> object) { _object = std::move(object); }
        void forget() { _object.reset(); }
        /// Runs the object's clean-up when it has been made.
        void gc();

    private:
        Factory _factory;
        CleanUp _cleanUp;
        rt::Ptr<rt::Object> _object;
    };

    // ---- constants
    static inline const rt::Point STAGE_SIZE{800, 600};
    /// The font of control-button labels and of the text fields the app makes; the font package
    /// registers it under this name.
    static constexpr const char* FONT_DEFAULT = "DefaultFont";
    static inline const rt::Point HAND_START_LEFT{-20, 300};
    static inline const rt::Point HAND_START_RIGHT{820, 300};
    static inline const rt::Point HAND_START_BOTTOM{400, 620};
    /// Seconds of one hand move.
    static constexpr double HAND_MOVE_DURATION = 1.5;
    /// Seconds for a hand move across the stage width (3 / 800 s per point).
    static constexpr double HAND_MOVE_SPEED = 3;
    static constexpr double DRAG_ITEM_ALPHA = 0.7;
    /// The filters added to an item while it is dragged: one drop shadow (distance 3, angle 45, black,
    /// alpha 1, blur 5 x 5, strength 0.75). New copies on every call.
    [[nodiscard]] static rt::FilterList DRAG_ITEM_FILTERS();
    /// Milliseconds before the first repeat prompt, then between prompts.
    static constexpr int REPEAT_FIRST_DURATION = 5000;
    static constexpr int REPEAT_DURATION = 11000;

    // ---- plain fields
    /// The clip whose "mouth" child lip sync animates instead of the avatar's own; cleared at every slide
    /// change.
    static inline rt::Ptr<rt::Clip> currentMouthTarget;
    /// Banks shared by all modules, by bank type; made once by the load sequence, kept for the run.
    static inline std::shared_ptr<load::BankTable> bankCommon;
    /// The running module's banks, by bank type; made anew for each module.
    static inline std::shared_ptr<load::BankTable> bank;
    /// False once any file of the module failed to load; sticky until `resetVar`.
    static inline bool loadSuccess = true;
    /// Total milliseconds the app spent deactivated; `getTimer` subtracts it.
    static inline std::int64_t disableTime = 0;
    /// Position in the slide list of the slide being loaded.
    static inline unsigned numSlideLoaded = 0;
    static inline bool multiLangCommon = false;
    static inline bool multiLang = false;
    /// The running movie is the top-level movie rather than a package a host loaded.
    static inline bool runStandalone = true;
    /// The common animations have been loaded once; never cleared.
    static inline bool isLoadCommonAnimation = false;
    /// The device's kind of touch screen: "finger", "stylus" or "none"; empty: as the platform reports
    /// it.
    static inline std::string touchscreenType;
    /// The per-frame list: callback objects by key, every one run on every frame; the tween engine
    /// joins under "Tween".
    static inline rt::Dict enterFrameList;

    // ---- set once (kept until resetVar; the load pattern for the whole run)
    /// The document object of the running movie.
    [[nodiscard]] static const rt::Ptr<rt::Container>& baseContainer() { return _baseContainer; }
    static void setBaseContainer(rt::Ptr<rt::Container> container);
    [[nodiscard]] static const std::string& moduleName() { return _moduleName; }
    /// A name that is not safe in a file address (see `Func::refuseUnsafeName`) is refused.
    static void setModuleName(const std::string& name);
    /// Empties the module name so that it can be set again.
    static void clearModuleName() { _moduleName.clear(); }
    /// The class domain of the main movie.
    [[nodiscard]] static const rt::Ptr<rt::ClassDomain>& mainDomain() { return _mainDomain; }
    static void setMainDomain(rt::Ptr<rt::ClassDomain> domain);
    /// The class domain for the module's own animation packages; null: each package gets its own.
    [[nodiscard]] static const rt::Ptr<rt::ClassDomain>& moduleDomain() { return _moduleDomain; }
    static void setModuleDomain(rt::Ptr<rt::ClassDomain> domain);
    /// The path prefix of every data file ("" for lessons, "../../" for a game run by itself).
    [[nodiscard]] static const std::string& relativePath() { return _relativePath; }
    /// None stores "".
    static void setRelativePath(const std::optional<std::string>& path);
    /// "act" or "game" (`LoadType`).
    [[nodiscard]] static const std::string& loadPattern() { return _loadPattern; }
    static void setLoadPattern(const std::optional<std::string>& pattern);
    /// Empties the load pattern, as at the start of a new run of the app (tests run many in one process).
    static void clearLoadPattern() { _loadPattern.clear(); }

    // ---- plain
    /// The module root, an ActivityRoot; null before the module starts.
    [[nodiscard]] static const rt::Ptr<rt::Container>& module() { return _module; }
    /// Stores only an ActivityRoot (or a class derived from it); anything else stores none.
    static void setModule(const rt::Ptr<rt::DisplayObject>& root);
    /// The module's transition symbol, or none.
    static inline rt::Ptr<rt::DisplayObject> transitions;
    /// The module script's `slide` attribute "avatar".
    static inline std::string avatar;
    /// A slide the learner jumped to before its files were loaded, or none.
    static inline rt::Ptr<load::SlideObject> tSlideObject;
    /// Index of the current slide in `moduleSlide`.
    [[nodiscard]] static int idSldObj() { return _idSldObj; }
    /// Takes the current screen's speech clips off the screen, then stores the index. Needs a module
    /// root.
    static void setIdSldObj(int index);

    // ---- made on first read
    /// The module's slides in play order.
    [[nodiscard]] static std::vector<rt::Ptr<load::SlideObject>>& moduleSlide();
    template <class T = display::LoadingScreen>
    [[nodiscard]] static rt::Ptr<T> loadingScreen() { return cast<T>(loadingScreenSlot().get()); }
    template <class T = data::symbols::Intro>
    [[nodiscard]] static rt::Ptr<T> introScreen() { return cast<T>(introScreenSlot().get()); }
    template <class T = media::Audio>
    [[nodiscard]] static rt::Ptr<T> audio() { return cast<T>(audioSlot().get()); }
    template <class T = display::SubTitle>
    [[nodiscard]] static rt::Ptr<T> subTitle() { return cast<T>(subTitleSlot().get()); }
    template <class T = WorkFlow>
    [[nodiscard]] static rt::Ptr<T> workFlow() { return cast<T>(workFlowSlot().get()); }
    template <class T = utils::SlideControl>
    [[nodiscard]] static rt::Ptr<T> slideControl() { return cast<T>(slideControlSlot().get()); }
    template <class T = utils::TalkingManager>
    [[nodiscard]] static rt::Ptr<T> talkingManager() { return cast<T>(talkingManagerSlot().get()); }
    template <class T = utils::BlinkingManager>
    [[nodiscard]] static rt::Ptr<T> blinkingManager() { return cast<T>(blinkingManagerSlot().get()); }
    /// The one shared karaoke driver of the speech clips, kept for the run.
    template <class T = text::TextKaraoke>
    [[nodiscard]] static rt::Ptr<T> speechKaraoke() { return cast<T>(speechKaraokeSlot().get()); }
    // Made on first read, replaced by the setter.
    template <class T = display::ControlPanel>
    [[nodiscard]] static rt::Ptr<T> controlPanel() { return cast<T>(controlPanelSlot().get()); }
    static void setControlPanel(rt::Ptr<rt::Object> panel) { controlPanelSlot().set(std::move(panel)); }
    template <class T = display::SlideInformation>
    [[nodiscard]] static rt::Ptr<T> slideInformation() { return cast<T>(slideInformationSlot().get()); }
    static void setSlideInformation(rt::Ptr<rt::Object> panel) { slideInformationSlot().set(std::move(panel)); }
    /// The on-screen keyboard, made on first read and added to the base container on every read (where
    /// it is there already, it keeps its place).
    template <class T = display::SoftKeyboard>
    [[nodiscard]] static rt::Ptr<T> softKeyboard() { return cast<T>(softKeyboardObject()); }

    // ---- the slots behind the singletons (later parts install their factories here)
    [[nodiscard]] static Singleton& loadingScreenSlot();
    [[nodiscard]] static Singleton& introScreenSlot();
    [[nodiscard]] static Singleton& audioSlot();
    [[nodiscard]] static Singleton& subTitleSlot();
    [[nodiscard]] static Singleton& workFlowSlot();
    [[nodiscard]] static Singleton& slideControlSlot();
    [[nodiscard]] static Singleton& talkingManagerSlot();
    [[nodiscard]] static Singleton& blinkingManagerSlot();
    [[nodiscard]] static Singleton& speechKaraokeSlot();
    [[nodiscard]] static Singleton& controlPanelSlot();
    [[nodiscard]] static Singleton& slideInformationSlot();
    [[nodiscard]] static Singleton& softKeyboardSlot();

    /// The static clean-ups of the global clean-up that belong to later parts (each empty until set).
    struct CleanUps {
        /// `display.Reward`'s static clean-up.
        std::function<void()> reward;
        /// The message box's static clean-up.
        std::function<void()> messageBox;
        /// `LoadManager.gc`: cancels the running load and cleans up every bank of `bank`.
        std::function<void()> loadManager;
    };
    static inline CleanUps cleanUps;
    /// Prepares and starts the shared karaoke on a speech clip; set by the karaoke code.
    static inline std::function<void(const rt::Value& settings)> speechKaraObjHook;
    /// The text of a text id in the text list in force ("" when none) and the building of that list
    /// once the module's language files are in; set by the language texts.
    static inline std::function<std::string(const std::string& id)> fillTextHook;
    static inline std::function<void()> fillTextInitializeHook;

    // ---- read-only
    /// The tracking record of the module run; made by `initialize`, none after `resetVar`.
    [[nodiscard]] static const rt::Ptr<TrackingData>& moduleTracker() { return _moduleTracker; }
    /// True exactly for a finger-operated touch screen.
    [[nodiscard]] static bool touchType();

    // ---- operations
    /// Starts a module run: a new tracking record, the audio player at volume 1.
    static void initialize();
    /// The global clean-up when a module is left, in this order: control panel, slide information,
    /// audio, loading screen, intro screen, reward, message box, `Func::gc`, the load manager.
    static void gc();
    /// Forgets the running module; keeps what lives for the whole run.
    static void resetVar();
    /// The system clock: the loop's milliseconds since start minus `disableTime`.
    [[nodiscard]] static std::int64_t getTimer();
    /// Prepares and starts the shared karaoke on a speech clip (`speech`, `func`, `isReplay`, `arr`).
    static void speechKaraObj(const rt::Value& settings);

private:
    template <class T>
    static rt::Ptr<T> cast(const rt::Ptr<rt::Object>& object) {
        return std::dynamic_pointer_cast<T>(object);
    }
    static rt::Ptr<rt::Object> softKeyboardObject();

    static inline rt::Ptr<rt::Container> _baseContainer;
    static inline std::string _moduleName;
    static inline rt::Ptr<rt::ClassDomain> _mainDomain;
    static inline rt::Ptr<rt::ClassDomain> _moduleDomain;
    static inline std::string _relativePath;
    static inline std::string _loadPattern;
    static inline rt::Ptr<rt::Container> _module;
    static inline int _idSldObj = 0;
    static inline rt::Ptr<TrackingData> _moduleTracker;
};

}  // namespace lorvane
