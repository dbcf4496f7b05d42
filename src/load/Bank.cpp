/*
 * Loads a batch of files named by XML items and stores what each yields in a dictionary under the
 * item's text. load resets the counters and starts one loader per item through loadItem;
 * completion and failure both end in runCallFunc, which counts them and runs a callback once the
 * count reaches the total. Loaders stay in _itemHolder until the next batch or gc, and a timer
 * sums their bytes for the progress bar. After gc the bank is spent: load and late events return
 * at once.
 */
#include "src/load/Bank.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/event/SecurityErrorEvent.hpp"
#include "runtime/event/TimerEvent.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/data/symbols/Loading.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/display/ProgressBar.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/load/Loader.hpp"
#include "src/load/URLLoader.hpp"
#include "src/media/Sound.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::load {
namespace {

/// The kinds that exist so far, registered under their class names unless a test put its own there.
void registerKinds() {
    if (!ILoader::hasKind(BankLoadType::DATA))
        ILoader::registerKind(BankLoadType::DATA, [] { return rt::Ptr<ILoader>(rt::make<URLLoader>()); });
    if (!ILoader::hasKind(BankLoadType::DISPLAY_OBJECT))
        ILoader::registerKind(BankLoadType::DISPLAY_OBJECT, [] { return rt::Ptr<ILoader>(rt::make<Loader>()); });
    if (!ILoader::hasKind(BankLoadType::SOUND))
        ILoader::registerKind(BankLoadType::SOUND, [] { return rt::Ptr<ILoader>(rt::make<media::Sound>()); });
}

// The fields a dictionary entry can pass on; urlParam, which getURLRequest also reads, comes only
// from XML lists.
constexpr const char* ITEM_ATTRIBUTES[] = {"multi_lang", "src", "extension"};

// Anything but a dictionary with an "item" field is dropped without notice and does not count
// towards the total.
void appendItemObject(XmlNode& list, const rt::Value& object) {
    if (!object.isDict() || !object.asDict().has("item")) return;
    const rt::Dict& fields = object.asDict();
    XmlNode item = list.appendChild("item");
    item.setText(fields.get("item").toString());
    for (const char* key : ITEM_ATTRIBUTES)
        if (fields.has(key)) item.setAttribute(key, fields.get(key).toString());
}

}  // namespace

// A dictionary passed in is shared, so its owner sees the loaded items; otherwise the bank makes
// its own. The kinds must be registered before setLoadType, which refuses unknown ones.
Bank::Bank(const std::string& loadType, const std::string& extension, std::string urlBase, rt::Value callFunc,
           rt::Value callFuncErr, std::shared_ptr<rt::Dict> bank)
    : _urlBase(std::move(urlBase)), _callFunc(std::move(callFunc)), _callFuncErr(std::move(callFuncErr)),
      _bank(bank ? std::move(bank) : std::make_shared<rt::Dict>()) {
    registerKinds();
    if (!loadType.empty()) setLoadType(loadType);
    if (!extension.empty()) setExtension(extension);
    _length = static_cast<unsigned>(_bank->size());
}

Bank::~Bank() {
    if (_timer) _timer->stop();
}

// A plain string becomes one item, while inside a list only dictionaries are taken.
XmlNode Bank::handleLoadObject(const rt::Value& list) {
    XmlNode data = XmlNode::element("data");
    if (list.isString()) {
        data.appendChild("item").setText(list.asString());
    } else if (list.isList()) {
        for (const rt::Value& object : list.asList()) appendItemObject(data, object);
    } else {
        appendItemObject(data, list);
    }
    return data;
}

// With "/" and "_" as separators and language "en", base "assets", src "img", text "cat",
// multi_lang on, extension "png" and urlParam "v=1" give "assets/img/cat_en.png?v=1". Empty parts
// drop out together with their separators.
std::string Bank::getURLRequest(const XmlNode& item) const {
    const std::string& separator = Config::pathSeparator;
    std::string address;
    if (!_urlBase.empty()) address += _urlBase + separator;
    if (std::string src = item.attribute("src"); !src.empty()) address += src + separator;
    address += item.text();
    if (isTrueText(item.attribute("multi_lang")))
        address += Config::languageSeparator() + Config::languageCode;
    std::string extension = item.attribute("extension");
    // The item's own extension wins over the bank's.
    if (extension.empty()) extension = _extension;
    if (!extension.empty()) address += "." + extension;
    if (std::string param = item.attribute("urlParam"); !param.empty()) address += "?" + param;
    return address;
}

// Can be set once, and only to a registered kind; either breach throws and leaves the type as it
// was.
void Bank::setLoadType(const std::string& type) {
    if (!_loadType.empty()) throw rt::Error(prefix() + "Load type has been defined. It can not be changed again.");
    if (!ILoader::hasKind(type)) {
        throw rt::Error(prefix() + "Can not find class definition \"" + type + "\" in domain \"" +
                        (Global::mainDomain() ? "[object ClassDomain]" : "null") + "\".");
    }
    _loadType = type;
}

void Bank::setExtension(const std::string& extension) {
    if (!_extension.empty()) {
        throw rt::Error(prefix() + "Property \"extension\" has been assigned to \"" + _extension +
                        "\". For one instance, this property can only set once.");
    }
    _extension = extension;
}

// The first bar stays; later ones are ignored.
void Bank::setProgressBar(const rt::Ptr<display::ProgressBar>& bar) {
    if (!_progressBar) _progressBar = bar;
}

// After gc the dictionary is gone, so reads give an undefined value and setItem does nothing.
rt::Value Bank::getItem(std::string_view name) const { return _bank ? _bank->get(name) : rt::Value(); }

void Bank::setItem(std::string_view name, rt::Value value) {
    if (_bank) _bank->set(name, std::move(value));
}

// Built on first use and then kept, so it shows the name the bank had at that moment.
const std::string& Bank::prefix() {
    if (_prefix.empty()) _prefix = "[" + _name + "] -- ";
    return _prefix;
}

void Bank::trace(const std::string& message) { utils::Debug::traceX(prefix() + message); }

void Bank::load(const rt::Value& list, rt::Value callFunc, const std::string& urlBase) {
    load(handleLoadObject(list), std::move(callFunc), urlBase);
}

void Bank::load(const XmlNode& list, rt::Value callFunc, const std::string& urlBase) {
    if (_released) return;
    // A nil callback or an empty base keeps the one from the constructor or an earlier load.
    if (!callFunc.isNil()) _callFunc = std::move(callFunc);
    if (!urlBase.empty()) _urlBase = urlBase;
    _numLoaded = _numTotal = _numLoadFailed = 0;

    if (_loadMethod == LoadMethod::VISUAL && _progressBar) {
        _progressBar->setLoadTip(_loadTip);
        _progressBar->setData();
        _progressBar->setVisible(false);
        if (auto screen = display::LoadingScreen::fromHub())
            if (auto loading = std::dynamic_pointer_cast<data::symbols::Loading>(screen->getChildByName("Loading")))
                loading->setLoad_txt(_loadTip);
        if (!_timer) {
            _timer = rt::make<rt::Timer>(TIMER_DELAY, 0);
            // The bank owns the timer, so a strong capture would keep both alive in a circle.
            std::weak_ptr<Bank> self = std::static_pointer_cast<Bank>(shared_from_this());
            _onTimer = rt::Callback::from([self] {
                if (auto bank = self.lock()) bank->setLoadingProgress();
            });
            _timer->addEventListener(rt::TimerEvent::TIMER, _onTimer);
        }
        _timer->reset();
        _timer->start();
    }

    // The previous batch's loader objects go; their late events find no listener.
    for (const auto& loader : _itemHolder) loader->removeAllEventListeners();
    _itemHolder.clear();

    // The list's src is added to _urlBase itself: "assets" with src "img" becomes "assets/img",
    // and later loads start from there unless they pass a base.
    if (std::string src = list.attribute("src"); !src.empty())
        _urlBase = _urlBase.empty() ? src : _urlBase + Config::pathSeparator + src;

    std::vector<XmlNode> items = list.children();
    // Set before any loader starts; otherwise an item that ends at once could reach the total too
    // early.
    _numTotal = static_cast<unsigned>(items.size());
    // With a total of 0 runCallFunc counts nothing and finishes the batch straight away.
    if (_numTotal == 0) {
        runCallFunc();
        return;
    }
    for (const XmlNode& item : items) {
        // A handler that runs while an item is being started may call gc, which ends the batch
        // here.
        if (_released) return;
        loadItem(item);
    }
}

void Bank::loadItem(const XmlNode& item) {
    if (_loadType.empty()) throw rt::Error(prefix() + "Loader class is null.");
    std::string extension = item.attribute("extension");
    // These two are fetched as raw bytes whatever the bank's load type. Only the item's own
    // extension is tested, not the bank's.
    bool rawBytes = extension == "flv" || extension == "avi";
    rt::Ptr<ILoader> loader = ILoader::create(rawBytes ? BankLoadType::DATA : _loadType);
    if (!loader) throw rt::Error(prefix() + "Loader class is null.");
    // The name becomes the key in the dictionary, so of two items with the same text the one that
    // completes last stays.
    loader->setName(item.text());
    _itemHolder.push_back(loader);

    std::weak_ptr<Bank> self = std::static_pointer_cast<Bank>(shared_from_this());
    // The loader holds its own listeners, so they capture it as a plain pointer; a shared one
    // would keep the loader alive through itself.
    ILoader* raw = loader.get();
    loader->addEventListener(rt::ProgressEvent::PROGRESS, rt::listener<rt::ProgressEvent>([self, raw](rt::ProgressEvent& e) {
        if (auto bank = self.lock()) bank->onProgress(*raw, e.bytesLoaded, e.bytesTotal);
    }));
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::Callback::from([self, raw] {
        if (auto bank = self.lock()) bank->onError(*raw);
    }));
    loader->addEventListener(rt::Event::COMPLETE, rt::Callback::from([self, raw] {
        if (auto bank = self.lock()) bank->onComplete(*raw);
    }));
    loader->addEventListener(rt::SecurityErrorEvent::SECURITY_ERROR, rt::Callback::from([self, raw] {
        if (auto bank = self.lock()) bank->onSecurityError(*raw);
    }));

    std::string address = getURLRequest(item);
    loader->setUrl(address);
    if (rawBytes) loader->setDataFormat(DataFormat::Binary);
    else loader->setDataFormat(_dataFormat);
    if (_loadType == BankLoadType::DISPLAY_OBJECT && !rawBytes) loader->setClassDomain(_applicationDomain);

    // A load that is refused at once is counted as a failure, so the batch can still come to its
    // end.
    if (!loader->load(address)) onSecurityError(*loader);
}

void Bank::onSecurityError(ILoader& loader) {
    if (_released) return;
    trace("A SecurityError has occurred when loading item.");
    onError(loader);
}

// Only stores the figures; the bar is updated from them on the next timer tick or at the end of
// the batch.
void Bank::onProgress(ILoader& loader, double loaded, double total) {
    loader.setIBytesLoaded(loaded);
    loader.setIBytesTotal(total);
}

void Bank::onError(ILoader& loader) {
    // Removed first, so that a loader reporting several errors is counted only once.
    loader.removeAllEventListeners();
    if (_released) return;
    if (_ignoreErr) trace("The bank failed to load: " + loader.url());
    else utils::Debug::traceError(prefix() + "The bank failed to load: " + loader.url());
    // This flag is shared beyond this bank: once false, it sends other banks that do not ignore
    // errors to their error callback as well.
    if (!_ignoreErr) Global::loadSuccess = false;
    ++_numLoadFailed;
    runCallFunc();
}

void Bank::onComplete(ILoader& loader) {
    loader.removeAllEventListeners();
    if (_released) return;
    if (_bank) {
        rt::Value item = loader.getItem();
        // An empty result is not stored but still counts as a success.
        if (!item.isNil()) _bank->set(loader.name(), std::move(item));
    }
    runCallFunc();
}

// _numLoaded counts finished items, failed ones included: with three items and one failure it
// reaches 3, and the trace reports 3 - 1 = 2 successes.
void Bank::runCallFunc() {
    if (_released) return;
    if (_numTotal > 0) ++_numLoaded;
    if (_numLoaded < _numTotal) return;
    trace("Load completed. Total: " + std::to_string(_numTotal) + ", Success: " +
          std::to_string(_numLoaded - _numLoadFailed) + ", Failed: " + std::to_string(_numLoadFailed) + ".");
    if (_timer) _timer->stop();
    // Brings the bar up to the final figures, which the stopped timer would no longer do.
    setLoadingProgress();
    if (Global::loadSuccess || _ignoreErr) {
        utils::Func::runFunc(_callFunc);
        return;
    }
    utils::Func::runFunc(_callFuncErr);
    if (Global::baseContainer()) Global::baseContainer()->dispatchEvent(rt::make<events::LoadEvent>(events::LoadEvent::LOAD_ERROR));
}

// A loader whose size is still unknown counts with the estimate: one at 50 of 100 bytes and one
// not yet begun give 50 of 100 plus defaultEstimatedBytes.
void Bank::setLoadingProgress() {
    if (!_progressBar || _itemHolder.empty()) return;
    double loaded = 0, total = 0;
    for (const auto& loader : _itemHolder) {
        loaded += loader->iBytesLoaded();
        total += loader->iBytesTotal() == 0 ? defaultEstimatedBytes : loader->iBytesTotal();
    }
    _progressBar->setData(loaded, total);
}

void Bank::gc() {
    if (_timer) {
        _timer->stop();
        _timer->removeAllEventListeners();
        _timer.reset();
    }
    for (const auto& loader : _itemHolder) {
        // Listeners go before the unloading, so that events it causes are not counted as results.
        loader->removeAllEventListeners();
        if (loader->unloadAndStop()) trace("Unload and stop loader [" + loader->name() + "].");
    }
    _itemHolder.clear();
    // Gives up only the bank's share; a dictionary passed to the constructor lives on while its
    // owner holds it.
    _bank.reset();
    _released = true;
}

}  // namespace lorvane::load
