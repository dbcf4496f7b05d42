#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Value.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/display/Timeline.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Package.hpp"

namespace rt {

class Clip;
class Sound;

/// Turns a package's definitions into objects. A symbol instance is made in this order: the C++ object
/// (by the symbol's code class, else a plain clip) -> the children of frame 1 -> `onCreate()` -> the
/// editor fields set by name -> handed to the caller.
class SymbolFactory {
public:
    /// Runs between the children and `onCreate` (the top-level package puts its main object on the
    /// stage there).
    using BeforeCreate = std::function<void(const Ptr<DisplayObject>&)>;

    /// How many levels of symbols one instance may hold, itself included (PACKAGE_FORMAT.md).
    static constexpr std::size_t MAX_NESTING = 100;

    /// Makes an instance of one of the package's own symbols (the package's root is made this way).
    using Maker = std::function<Ptr<DisplayObject>(const SymbolDef& symbol, const std::shared_ptr<const Origin>& origin,
                                                   const BeforeCreate& beforeCreate)>;

    /// Defines every symbol, sound class, named image and font of `package` in `domain` (the first
    /// definition of a name wins), registers its fonts (from `fontPaths`, the font files on disk in the
    /// order of the package's fonts) and returns the maker of its own symbols. Checks first that every
    /// code class, nested symbol and image exists, and that no symbol nests itself (through others or
    /// not) or nests more than MAX_NESTING levels; throws PackageError naming the file, the line and what
    /// is wrong otherwise.
    static Maker define(const std::shared_ptr<const Package>& package, const Ptr<ClassDomain>& domain,
                        const std::weak_ptr<LoadInfo>& info, const std::vector<std::string>& fontPaths);

    /// The C++ object of a code class (not yet created), a plain clip for none; null when the class
    /// registry has no such class or it is no display object (`codeClassError` tells which).
    [[nodiscard]] static Ptr<DisplayObject> codeObject(std::string_view code);
    [[nodiscard]] static std::string codeClassError(const std::string& code);

    /// The sound a clip's timeline names: a new instance of the sound class of that name in the clip's
    /// domain; null when there is none. The package loader makes the clips play their sounds through it.
    [[nodiscard]] static Ptr<Sound> timelineSound(Clip& clip, const std::string& reference);

    /// The value of an editor field for `owner` (child references are looked up among its children).
    [[nodiscard]] static Value fieldValue(const FieldValue& value, const Ptr<DisplayObject>& owner);

private:
    /// A new instance of `symbol` of `package` with its timeline (the one `define` made for the symbol).
    [[nodiscard]] static Ptr<DisplayObject> build(const SymbolDef& symbol, const std::shared_ptr<const Timeline>& timeline,
                                                  const std::shared_ptr<const Origin>& origin, const Package& package,
                                                  const BeforeCreate& beforeCreate = {});
};

}  // namespace rt
