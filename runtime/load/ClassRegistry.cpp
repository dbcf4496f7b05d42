/*
 * Keeps a map from full class name to factory and builds objects from it. Making an object looks
 * the factory up, runs it, names the object, then runs its creation hook.
 */
#include "runtime/load/ClassRegistry.hpp"

namespace rt {

ClassRegistry& ClassRegistry::main() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(std::string fullName, Factory factory) { _factories[std::move(fullName)] = std::move(factory); }

bool ClassRegistry::has(std::string_view fullName) const { return find(fullName) != nullptr; }

const ClassRegistry::Factory* ClassRegistry::find(std::string_view fullName) const {
    auto it = _factories.find(std::string(fullName));
    return it == _factories.end() ? nullptr : &it->second;
}

Ptr<Object> ClassRegistry::create(std::string_view fullName) const {
    const Factory* factory = find(fullName);
    if (!factory) return nullptr;
    Ptr<Object> object = (*factory)();
    if (!object) return nullptr;
    // Set before `onCreate`, so that the hook can already read the object's class name.
    object->setClassName(std::string(fullName));
    object->onCreate();
    return object;
}

}  // namespace rt
