#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "src/load/Bank.hpp"

namespace lorvane::load {

/// Loads everything one module needs in a fixed chain of bank loads, each started from the previous
/// one's completion: the config file, the run gate, fonts and config package, the module script, the
/// loading screen, common and module texts and sounds, common animations, then the slides one batch at
/// a time. It calls back once, when the start condition holds (the first two slides with asynchronous
/// loading, else all of them), after the bar's run to full, and announces each slide with "loadFinish"
/// on the slide switching. A slide the learner jumps to (`Global.tSlideObject`) is loaded next.
///
///     LoadManager::load(rt::Callback::from([] { startModule(); }));
///     ...
///     LoadManager::gc();   // leaving the module
class LoadManager final : public rt::Object {
    RT_OBJECT(LoadManager, rt::Object)

public:
    explicit LoadManager(rt::Value callback) : _callback(std::move(callback)) {}

    /// Starts a new chain for `Global.moduleName` and returns at once.
    static void load(rt::Value callback);
    /// Stops the running chain and releases every module bank; the common banks stay.
    static void gc();
    /// The running chain, or null.
    [[nodiscard]] static const rt::Ptr<LoadManager>& loadManager();
    /// Builds `Global.moduleSlide` from the module script in the module's script bank.
    static void handleModuleSlide();

    /// False once every slide is loaded or after `gc`.
    [[nodiscard]] bool loadStart() const { return _loadStart; }
    /// True while the batch in flight is that of a slide the learner jumped to.
    [[nodiscard]] bool loadTempSlideObject() const { return _loadTempSlideObject; }
    /// True once the module's start was requested (it is, at most once per load).
    [[nodiscard]] bool allComplete() const { return _completed; }

private:
    /// A bank callback that runs `fn` only while this chain is alive.
    [[nodiscard]] rt::Callback guarded(std::function<void()> fn);
    /// A new bank, kept alive by the chain until its batch ends.
    rt::Ptr<Bank> pendingBank(const std::string& loadType, const std::string& extension, const std::string& base,
                              const std::string& name);
    using BankStep = std::function<void(const rt::Ptr<Bank>& loaded)>;
    /// Loads a new bank that the chain keeps alive until its batch ends; `onSuccess` gets it then.
    void loadPending(const rt::Ptr<Bank>& bank, const XmlNode& list, BankStep onSuccess);
    /// Loads another batch into a bank that a table holds already.
    void loadAgain(const rt::Ptr<Bank>& bank, const XmlNode& list, BankStep onSuccess);
    void dropPending(const Bank* bank);
    /// The error path for a file that cannot be used: the trace, the failure flag, "loadError".
    void failFile(const std::string& message);
    void visual(const rt::Ptr<Bank>& bank, const std::string& tip);

    void loadConfigScript();
    void checkRunPermission();
    void setTrackingData();
    void loadConfigAnimation();
    void initModuleBank();
    void loadModuleScript();
    void loadModuleLoadingScreen();
    void setLoadingScreen();
    void loadCommonLanguage();
    void loadModuleLanguage();
    void loadCommonAudio();
    void loadModuleAudio();
    void loadInCommonModuleAudio();
    void loadCommonAnimation(bool reuseBank);
    void loadCommonSoundPackage();
    void loadModuleSoundPackage();
    void commonAnimationLoaded();
    void loadModuleAnimation();
    void loadModuleAnimationComplete();
    void loadAllComplete();
    void loadSlide(const rt::Value& data);
    void announce(const rt::Ptr<class SlideObject>& slide);
    [[nodiscard]] bool startConditionHolds() const;

    rt::Value _callback;
    bool _loadStart = true;
    bool _loadTempSlideObject = false;
    bool _completed = false;
    /// The config file and the module script, as read by this load.
    XmlNode _config;
    XmlNode _script;
    std::vector<rt::Ptr<Bank>> _pending;
};

}  // namespace lorvane::load
