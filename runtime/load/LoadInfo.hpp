#pragma once
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/event/EventDispatcher.hpp"

namespace rt {

class ClassDomain;
class PackageLoader;
struct Package;

/// What is known of one package load, and the object its events come through: "open", "progress",
/// "init" (the root object is made), "complete", "ioError" (naming the file, and the line for a
/// malformed package) and "unload". Every object made from the package reaches it through
/// `LoadInfo::of`, so a package's main object can listen for its own package's completion.
///
///     rt::LoadInfo::of(*this)->addEventListener(rt::Event::COMPLETE, onComplete);
///     rt::LoadInfo::topLevel()->url();   // "Data/Games/NO_02_01_G001.pkg"
class LoadInfo : public EventDispatcher {
    RT_OBJECT(LoadInfo, EventDispatcher)

public:
    static void describe(ClassBuilder<LoadInfo>& b);

    /// The package's address as it was given to the loader.
    [[nodiscard]] const std::string& url() const { return _url; }
    /// The address of the movie that started the load: the top-level package's (its own for the
    /// top-level package, and for every load while none has started).
    [[nodiscard]] std::string loaderUrl() const;
    [[nodiscard]] double bytesLoaded() const { return _bytesLoaded; }
    [[nodiscard]] double bytesTotal() const { return _bytesTotal; }
    /// The package's root object (null until "init").
    [[nodiscard]] const Ptr<DisplayObject>& content() const { return _content; }
    /// The class domain the package's classes went into.
    [[nodiscard]] const Ptr<ClassDomain>& domain() const { return _domain; }
    [[nodiscard]] const std::shared_ptr<const Package>& package() const { return _package; }
    /// The package's frame rate (frames per second).
    [[nodiscard]] double frameRate() const;
    /// The loader (weak: the loader owns this object).
    [[nodiscard]] Ptr<PackageLoader> loader() const { return _loader.lock(); }

    /// The load information of the package that made `object`; null for objects made directly.
    [[nodiscard]] static Ptr<LoadInfo> of(const Object& object);
    /// The top-level package's load information once it started loading; null before.
    [[nodiscard]] static const Ptr<LoadInfo>& topLevel();

private:
    friend class PackageLoader;
    std::string _url;
    double _bytesLoaded = 0;
    double _bytesTotal = 0;
    Ptr<DisplayObject> _content;
    Ptr<ClassDomain> _domain;
    std::shared_ptr<const Package> _package;
    std::weak_ptr<PackageLoader> _loader;
};

}  // namespace rt
