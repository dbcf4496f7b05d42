#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Value.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Package.hpp"

namespace rt {

/// Turns a package's definitions into objects. A symbol instance is made in this order: the C++ object
/// (by the symbol's code class, else a plain clip) -> the children of frame 1 -> `onCreate()` -> the
/// editor fields set by name -> handed to the caller.
class SymbolFactory {
public:
    /// Runs between the children and `onCreate` (the top-level package puts its main object on the
    /// stage there).
    using BeforeCreate = std::function<void(const Ptr<DisplayObject>&)>;

    /// Defines every symbol, sound class and named image of `package` in `domain` (first definition wins),
    /// after checking that every code class exists; throws PackageError naming the class otherwise.
    static void define(const std::shared_ptr<const Package>& package, ClassDomain& domain, const std::weak_ptr<LoadInfo>& info);

    /// A new instance of `symbol`; throws PackageError when a child names a symbol or image that does not
    /// exist.
    [[nodiscard]] static Ptr<DisplayObject> build(const std::shared_ptr<const Package>& package, const SymbolDef& symbol,
                                                  const std::shared_ptr<const Origin>& origin,
                                                  const BeforeCreate& beforeCreate = {});

    /// The C++ object of a code class (not yet created) or a plain clip.
    [[nodiscard]] static Ptr<DisplayObject> codeObject(const std::string& code, const std::string& where);

    /// The value of an editor field for `owner` (child references are looked up among its children).
    [[nodiscard]] static Value fieldValue(const FieldValue& value, const Ptr<DisplayObject>& owner);
};

}  // namespace rt
