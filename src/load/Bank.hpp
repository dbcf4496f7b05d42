#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/time/Timer.hpp"
#include "src/load/ILoader.hpp"
#include "src/load/LoadMethod.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::display {
class ProgressBar;
}

namespace lorvane::load {

class Bank;
/// Banks by bank type (`BankType`): the hub's and the configuration's bank tables.
using BankTable = std::map<std::string, rt::Ptr<Bank>, std::less<>>;

/// A named batch loader and store. `load` takes a list of items (an XML list, a list of item objects, a
/// name, or one item object), builds each file's address, starts every item at once through loader
/// objects of the bank's kind, polls their progress every 100 ms into the progress bar, and calls back
/// when the whole batch is in; each loaded item is kept under its name until `gc`. A batch with a failed
/// item ends on the error path ("loadError" on the base container) unless the bank ignores errors; a
/// bank that ignores errors traces no failure for an item it already holds (one found in another place).
///
///     auto lang = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
///     lang->setName("CommonLanguageBank");
///     lang->load(rt::Value::list({rt::Value::dict({{"item", "Common"}, {"multi_lang", "true"}})}),
///                rt::Callback::from([] { ... }));
///     lang->getItem("Common");   // the file's text, once the callback ran
class Bank : public rt::Object {
    RT_OBJECT(Bank, rt::Object)

public:
    /// Milliseconds between progress updates.
    static constexpr double TIMER_DELAY = 100;

    explicit Bank(const std::string& loadType = "", const std::string& extension = "", std::string urlBase = "",
                  rt::Value callFunc = {}, rt::Value callFuncErr = {}, std::shared_ptr<rt::Dict> bank = nullptr);
    ~Bank() override;

    // ---- item lists
    /// The one XML list element (`data`) that each of the four list forms comes down to.
    [[nodiscard]] static XmlNode handleLoadObject(const rt::Value& list);
    [[nodiscard]] static XmlNode handleLoadObject(const XmlNode& list) { return list; }
    /// The address of one item of a list, by the address rule.
    [[nodiscard]] std::string getURLRequest(const XmlNode& item) const;

    // ---- operations
    /// Starts one batch. A given callback replaces `callFunc`; a non-empty base replaces `urlBase`.
    void load(const rt::Value& list, rt::Value callFunc = {}, const std::string& urlBase = "");
    void load(const XmlNode& list, rt::Value callFunc = {}, const std::string& urlBase = "");
    /// The stored item, or undefined (also after `gc`).
    [[nodiscard]] rt::Value getItem(std::string_view name) const;
    /// The address the stored item `name` was loaded from; empty for one set or copied in.
    [[nodiscard]] std::string addressOf(std::string_view name) const;
    /// Stores a value under a name; ignored after `gc`.
    void setItem(std::string_view name, rt::Value value);
    /// Ends the bank for good: stops the timer, unloads the latest batch's packages, drops the store.
    void gc();

    // ---- properties
    [[nodiscard]] const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& loadType() const { return _loadType; }
    /// Set once; a second setting throws.
    void setLoadType(const std::string& type);
    [[nodiscard]] const std::string& extension() const { return _extension; }
    /// Set once; a second setting throws.
    void setExtension(const std::string& extension);
    [[nodiscard]] const std::string& urlBase() const { return _urlBase; }
    void setUrlBase(std::string base) { _urlBase = std::move(base); }
    [[nodiscard]] const rt::Value& callFunc() const { return _callFunc; }
    void setCallFunc(rt::Value callback) { _callFunc = std::move(callback); }
    [[nodiscard]] const rt::Value& callFuncErr() const { return _callFuncErr; }
    void setCallFuncErr(rt::Value callback) { _callFuncErr = std::move(callback); }
    /// The store: item names to items; null after `gc`.
    [[nodiscard]] const std::shared_ptr<rt::Dict>& bank() const { return _bank; }
    /// The class domain display packages load into; null: each gets a new one of its own.
    [[nodiscard]] const rt::Ptr<rt::ClassDomain>& applicationDomain() const { return _applicationDomain; }
    void setApplicationDomain(rt::Ptr<rt::ClassDomain> domain) { _applicationDomain = std::move(domain); }
    [[nodiscard]] DataFormat dataFormat() const { return _dataFormat; }
    void setDataFormat(DataFormat format) { _dataFormat = format; }
    /// The number of stored entries when the bank was made.
    [[nodiscard]] unsigned length() const { return _length; }
    [[nodiscard]] const rt::Ptr<display::ProgressBar>& progressBar() const { return _progressBar; }
    /// The first bar set stays; later sets are ignored.
    void setProgressBar(const rt::Ptr<display::ProgressBar>& bar);
    [[nodiscard]] int loadMethod() const { return _loadMethod; }
    void setLoadMethod(int method) { _loadMethod = method; }
    [[nodiscard]] const std::string& loadTip() const { return _loadTip; }
    void setLoadTip(std::string tip) { _loadTip = std::move(tip); }
    [[nodiscard]] bool ignoreErr() const { return _ignoreErr; }
    void setIgnoreErr(bool ignore) { _ignoreErr = ignore; }
    /// The size counted for a file whose total size is still 0.
    double defaultEstimatedBytes = 10000;

private:
    /// "[name] -- ", fixed at its first use.
    const std::string& prefix();
    void trace(const std::string& message);
    void loadItem(const XmlNode& item);
    void onProgress(ILoader& loader, double loaded, double total);
    /// `reason`: the loader's own text of what failed, empty when it gave none.
    void onError(ILoader& loader, const std::string& reason);
    void onSecurityError(ILoader& loader, const std::string& reason);
    void onComplete(ILoader& loader);
    void runCallFunc();
    void setLoadingProgress();

    std::string _name = "bankInstance";
    std::string _prefix;
    std::string _loadType;
    std::string _extension;
    std::string _urlBase;
    rt::Value _callFunc;
    rt::Value _callFuncErr;
    std::shared_ptr<rt::Dict> _bank;
    rt::Ptr<rt::ClassDomain> _applicationDomain;
    DataFormat _dataFormat = DataFormat::Text;
    unsigned _length = 0;
    rt::Ptr<display::ProgressBar> _progressBar;
    int _loadMethod = LoadMethod::SILENT;
    std::string _loadTip;
    bool _ignoreErr = false;
    bool _released = false;

    unsigned _numLoaded = 0;
    unsigned _numTotal = 0;
    unsigned _numLoadFailed = 0;
    /// The batch's failed items: address and reason, for the "loadError" event.
    std::vector<std::string> _failures;
    std::map<std::string, std::string, std::less<>> _addresses;
    std::vector<rt::Ptr<ILoader>> _itemHolder;
    rt::Ptr<rt::Timer> _timer;
    rt::Callback _onTimer;
};

}  // namespace lorvane::load
