#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/data/ActivityLoaderBase.hpp"
#include "src/load/XmlNode.hpp"

namespace rt {
class ClassRegistry;
class LoadInfo;
class PackageLoader;
}  // namespace rt

namespace lorvane::load {
class Bank;
}
namespace lorvane::display {
class DescribeBox;
class MobileLoaderScreenBase;
}  // namespace lorvane::display

namespace lorvane::data {

/// The menu app: the app as the learner starts it. It builds the start-up shell without automatic
/// start, loads by itself the font package, the menu's texts (`Lang/Description.lang`), the config
/// package and nine shared packages one after the other (showing the share done in per cent), shows
/// the module menu that the last package holds, starts the module chosen there by running the
/// shell's own start steps, and shows the menu again, as it was left, when the module is left. It
/// lives as long as the app; modules come and go inside it.
///
///     menu press  -> onClickButton(id)   the description box opens over a blocker and the
///                                        description is read aloud (Audio/Description/ID_des.mp3,
///                                        loaded on the first press and kept in the audio bank)
///     Play        -> onPlay()            the menu goes, the module loads and runs with the language
///     module left -> resetLoader()       (Func::handleExit) the menu comes back, the item marked when
///                                        the module started and every test star was won
///
/// Everything it loads itself is addressed from `baseUrl` and loads into the app's class domain.
class MobileLoaderBase : public ActivityLoaderBase {
    RT_OBJECT(MobileLoaderBase, ActivityLoaderBase)

public:
    /// The shared packages, in load order, from the app folder.
    static constexpr const char* SHARED_PACKAGES[] = {
        "ActivityLoader",      "Data/Common",         "Data/Loading",         "Data/ControlPanel",
        "Data/BookScreen",     "Data/Intro",          "Data/Symbols/Tour_B001", "Data/Games/Tour_G001",
        "Data/MobileLoaderScreen"};
    static constexpr const char* LOADING_CLASS = "com.lorvane.display.MobileLoaderLoading";
    static constexpr const char* TOUR_SYMBOL_CLASS = "com.lorvane.data.symbols.Tour_B001";
    static constexpr const char* TOUR_GAME_CLASS = "com.lorvane.data.games.Tour_G001";
    static constexpr const char* DESCRIPTION = "Description";
    /// Where the narration of the menu's texts is, under `baseUrl`.
    static constexpr const char* DESCRIPTION_AUDIO = "/Audio/Description/";

    MobileLoaderBase();
    ~MobileLoaderBase() override;
    static void describe(rt::ClassBuilder<MobileLoaderBase>& b);
    /// Registers the menu app's main classes.
    static void registerClasses(rt::ClassRegistry& registry);
    /// Connects the module's exit handling to the menu app whenever it is the base container.
    static void install();
    void onCreate() override;

    // ---- fields
    [[nodiscard]] const std::string& baseUrl() const { return _baseUrl; }
    [[nodiscard]] const std::vector<std::string>& loadList() const { return _loadList; }
    /// The entry being loaded; -1 before the first and after the last.
    [[nodiscard]] int loadIndex() const { return _loadIndex; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& loadingMc() const { return _loadingMc; }
    [[nodiscard]] const rt::Ptr<display::MobileLoaderScreenBase>& containerMc() const { return _containerMc; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& btnContainer() const { return _btnContainer; }
    [[nodiscard]] const rt::Ptr<display::DescribeBox>& desMc() const { return _desMc; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& bgMc() const { return _bgMc; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& gameMc() const { return _gameMc; }
    [[nodiscard]] const rt::Ptr<load::Bank>& myAudioBank() const { return _myAudioBank; }
    /// The class domain every package the menu app loads itself goes into.
    [[nodiscard]] const rt::Ptr<rt::ClassDomain>& context() const { return _context; }

    // ---- the loading steps (called by the loads' completion and error events)
    /// One step of the shared packages: hands the completed entry (`info`, when given) on, then
    /// requests the next entry, or shows the menu after the last.
    void startLoader(const rt::Ptr<rt::LoadInfo>& info = nullptr);
    void completeHandler(const rt::Ptr<rt::LoadInfo>& info);
    /// A shared entry failed: traced and skipped.
    void loadResError(const std::string& address);

    // ---- the menu
    /// A module item was pressed: its description opens and is read aloud.
    void onClickButton(const std::string& id);
    /// Play and Close stop the reading.
    void onPlay();
    void onClose();
    /// Brings the menu back after a module (the exit handling calls it after the global clean-up).
    void resetLoader();

private:
    void loadPackage(const std::string& address, std::function<void(const rt::Ptr<rt::LoadInfo>&)> onComplete,
                     std::function<void()> onError);
    void onFontLibrary();
    void onDescription();
    void onConfig();
    void showMenu();
    /// A file the menu can not start without failed: the load-error path of the shell.
    void startFailed(const std::string& address);
    void showPercent(int percent);
    /// Reads the text `id` aloud from the audio bank, loading its sound first when the bank lacks it;
    /// a sound that comes in after the box closed or moved on is kept and not played. Without the
    /// file the box stays silent.
    void speakDescription(const std::string& id);
    void stopSpeaking();

    std::string _baseUrl;
    std::vector<std::string> _loadList;
    int _loadIndex = -1;
    rt::Ptr<rt::Clip> _loadingMc;
    rt::Ptr<display::MobileLoaderScreenBase> _containerMc;
    rt::Ptr<rt::Clip> _btnContainer;
    rt::Ptr<display::DescribeBox> _desMc;
    rt::Ptr<rt::DisplayObject> _bgMc;
    rt::Ptr<rt::DisplayObject> _gameMc;
    rt::Ptr<load::Bank> _myAudioBank;
    rt::Ptr<rt::ClassDomain> _context;
    load::XmlNode _textList;
    rt::Ptr<rt::Container> _blocker;
    /// The text id being read aloud, or empty.
    std::string _speaking;
    /// Description sounds on their way in, by text id.
    std::map<std::string, rt::Ptr<rt::Sound>, std::less<>> _speechLoads;
    /// The loaders of the packages loaded so far: they hold the packages' content.
    std::vector<rt::Ptr<rt::PackageLoader>> _loaders;
};

}  // namespace lorvane::data
