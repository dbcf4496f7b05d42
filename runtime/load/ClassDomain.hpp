#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"

namespace rt {

class BitmapData;
class ClassDomain;
class LoadInfo;

/// Where an object made from a loaded package came from. Shared by the objects of one instantiation, and
/// by the instances of one class made through one domain while any of them lives.
struct Origin {
    /// The class domain the object's class was found in.
    Ptr<ClassDomain> domain;
    /// The address of the package that brought the class, as it was given to the loader.
    std::string url;
    /// The load information of that package (weak: the loader owns it).
    std::weak_ptr<LoadInfo> info;
};

/// One class a class domain knows by name.
struct Definition {
    enum class Kind {
        Code,    ///< a C++ class registered under a name (a class alias)
        Symbol,  ///< a symbol of a package
        Sound,   ///< a sound class of a package (a sound package's sounds by id)
        Font,    ///< a font of a package, registered by name when the package loaded
        Bitmap,  ///< an image of a package
    };
    Kind kind = Kind::Code;
    std::string name;
    /// The address of the package that brought it ("" for classes defined by code).
    std::string url;
    std::weak_ptr<LoadInfo> info;
    /// How many levels of symbols an instance holds, itself included (a symbol that nests no symbol: 1;
    /// 0 for what is not a symbol). Packages that nest this class add to it.
    std::size_t nesting = 0;
    /// Builds a new, fully constructed instance whose objects carry `origin`; null for fonts.
    std::function<Ptr<Object>(const std::shared_ptr<const Origin>& origin)> make;
    /// What `make` refers to, kept alive with the definition (may be null).
    std::shared_ptr<const void> keep = {};
    /// The origin the instances made through the domain that holds this share while any of them lives
    /// (weak, so that the domain's own table does not keep the domain alive).
    mutable std::weak_ptr<const Origin> sharedOrigin = {};
};

/// The classes that loaded packages brought, by full class name, with a parent domain to fall back on.
/// The first definition of a name in a domain wins, so loading a package twice is harmless. A class is
/// found only in a domain whose packages (or class aliases) define it. Main thread only.
///
///     auto domain = rt::make<rt::ClassDomain>(rt::ClassDomain::main());   // a child of the main one
///     if (auto game = domain->instantiate("com.lorvane.data.games.NO_02_01_G001")) ...
///     rt::ClassDomain::newInstanceOf(*marker);   // another object of the marker's class
class ClassDomain : public Object {
    RT_OBJECT(ClassDomain, Object)

public:
    explicit ClassDomain(Ptr<ClassDomain> parent = nullptr) : _parent(std::move(parent)) {}

    /// The app's own domain: the top-level package and the shared packages load into it.
    [[nodiscard]] static const Ptr<ClassDomain>& main();
    /// Replaces the main domain with an empty one (between tests).
    static void resetMain();

    [[nodiscard]] const Ptr<ClassDomain>& parent() const { return _parent; }

    /// Adds `definition` unless this domain defines its name already; true when it was added.
    bool define(Definition definition);
    /// Defines `name` as the C++ class `codeClass` of the class registry (a class alias); false when the
    /// registry has no such class or the name is defined already.
    bool defineClass(std::string name, std::string_view codeClass);

    /// Room for `count` more definitions (a package defines all its classes at once).
    void reserve(std::size_t count);
    /// The definition of `name` in this domain, else in its parent's chain; null when none has it.
    [[nodiscard]] const Definition* getDefinition(std::string_view name) const;
    [[nodiscard]] bool hasDefinition(std::string_view name) const { return getDefinition(name) != nullptr; }
    /// The definition of `name` in this domain itself (not its parents'); null when it has none. Once
    /// there it stays, the first definition of a name being kept for good.
    [[nodiscard]] const Definition* ownDefinition(std::string_view name) const;
    /// A new, fully constructed instance of `name`; null when the name is not defined or is a font.
    [[nodiscard]] Ptr<Object> instantiate(std::string_view name) const;
    /// The same of a definition this domain or one of its parents holds (found by getDefinition).
    [[nodiscard]] Ptr<Object> instantiate(const Definition& definition) const;
    /// New pixels of the bitmap class `name` (a PNG as it is, an SVG drawn at its size), the bitmap's own
    /// to draw into and read; null when `name` is no bitmap class.
    [[nodiscard]] Ptr<BitmapData> instantiateBitmapData(std::string_view name) const;
    /// The names this domain defines itself, in the order they were defined.
    [[nodiscard]] const std::vector<std::string>& names() const { return _order; }

    /// The full class name of `object` (for example "com.lorvane.display.ProgressBar").
    [[nodiscard]] static std::string classNameOf(const Object& object) { return object.className(); }
    /// The domain `object` was made from; null for objects made directly.
    [[nodiscard]] static Ptr<ClassDomain> domainOf(const Object& object);
    /// The address of the package that brought `object`'s class; "" for objects made directly.
    [[nodiscard]] static std::string urlOf(const Object& object);
    /// A new instance of `object`'s class, from the domain that made it (else the main domain, else the
    /// class registry); null when the class is found nowhere.
    [[nodiscard]] static Ptr<Object> newInstanceOf(const Object& object);

private:
    Ptr<ClassDomain> _parent;
    std::unordered_map<std::string, Definition, NameHash, NameEqual> _definitions;
    std::vector<std::string> _order;
};

}  // namespace rt
