#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"

namespace rt {

/// The C++ classes that packages and app code name by full class name
/// ("com.lorvane.data.games.NO_02_01_G001"). Filled by explicit register functions (each src/ folder has
/// one `registerClasses(rt::ClassRegistry&)`); nothing registers itself. Main thread only.
///
///     void registerClasses(rt::ClassRegistry& r) {
///         r.add<GameRoot>("com.lorvane.data.GameRoot");
///     }
class ClassRegistry {
public:
    /// Builds an object of the class without running its `onCreate`: the caller finishes the
    /// construction (a symbol's children come first).
    using Factory = std::function<Ptr<Object>()>;

    /// The registry of the running app.
    [[nodiscard]] static ClassRegistry& main();

    /// Registers (or registers again, replacing) the class `T` under `fullName`.
    template <class T>
    void add(std::string fullName) {
        add(std::move(fullName), [] { return Ptr<Object>(std::make_shared<T>()); });
    }
    void add(std::string fullName, Factory factory);

    [[nodiscard]] bool has(std::string_view fullName) const;
    /// The factory of `fullName`, or null.
    [[nodiscard]] const Factory* find(std::string_view fullName) const;
    /// A fully constructed object of `fullName` (its `onCreate` has run, its class name is set), or null
    /// when no class has that name.
    [[nodiscard]] Ptr<Object> create(std::string_view fullName) const;

    void clear() { _factories.clear(); }

private:
    std::unordered_map<std::string, Factory> _factories;
};

}  // namespace rt
