#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/event/EventDispatcher.hpp"

namespace rt {
class ClassDomain;
}

namespace lorvane::load {

/// What a data loader hands back: text, or the file's bytes unchanged.
enum class DataFormat { Text, Binary };

/// A bank's loader object: loads one address and tells of it with "progress" (`rt::ProgressEvent`),
/// "ioError" (`rt::IOErrorEvent`) and "complete", always on a later turn of the loop. The three kinds
/// (`BankLoadType`) are found by their full class names among the registered kinds.
///
///     auto loader = ILoader::create(BankLoadType::DATA);
///     loader->addEventListener(rt::Event::COMPLETE, onDone);
///     loader->load("Lang/Common.lang");
class ILoader : public rt::EventDispatcher {
    RT_OBJECT(ILoader, rt::EventDispatcher)

public:
    using Factory = std::function<rt::Ptr<ILoader>()>;

    /// Registers the kind behind a class name; a later registration of the same name replaces it.
    static void registerKind(std::string name, Factory factory);
    [[nodiscard]] static bool hasKind(std::string_view name);
    /// A new loader of that kind, or null when no kind of that name is registered.
    [[nodiscard]] static rt::Ptr<ILoader> create(std::string_view name);

    [[nodiscard]] const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    [[nodiscard]] virtual const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }
    [[nodiscard]] double iBytesLoaded() const { return _bytesLoaded; }
    [[nodiscard]] double iBytesTotal() const { return _bytesTotal; }
    void setIBytesLoaded(double bytes) { _bytesLoaded = bytes; }
    void setIBytesTotal(double bytes) { _bytesTotal = bytes; }

    /// The loaded item (text or bytes as a string, a package's root object, a sound), or undefined.
    [[nodiscard]] virtual rt::Value getItem() const = 0;

    /// How a data loader returns its file; other kinds ignore it.
    virtual void setDataFormat(DataFormat format) { (void)format; }
    /// The class domain a package loads into (null: a new one of its own); other kinds ignore it.
    virtual void setClassDomain(const rt::Ptr<rt::ClassDomain>& domain) { (void)domain; }
    /// Starts loading `address`. False when the platform refuses it at once for security reasons; the
    /// loader then sends nothing.
    virtual bool load(const std::string& address) = 0;
    /// Unloads what a package loader brought and stops it; false for kinds that cannot unload.
    virtual bool unloadAndStop() { return false; }

private:
    std::string _name;
    std::string _url;
    double _bytesLoaded = 0;
    double _bytesTotal = 0;
};

}  // namespace lorvane::load
