/*
 * Keeps one program-wide table from class name to factory, through which a loader is made by name
 * once its kind is registered.
 */
#include "src/load/ILoader.hpp"

#include <map>

namespace lorvane::load {
namespace {

std::map<std::string, ILoader::Factory, std::less<>>& kinds() {
    // Built on first call, so registrations during static initialization find it ready.
    static std::map<std::string, ILoader::Factory, std::less<>> table;
    return table;
}

}  // namespace

void ILoader::registerKind(std::string name, Factory factory) { kinds()[std::move(name)] = std::move(factory); }

bool ILoader::hasKind(std::string_view name) { return kinds().find(name) != kinds().end(); }

rt::Ptr<ILoader> ILoader::create(std::string_view name) {
    auto it = kinds().find(name);
    if (it == kinds().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace lorvane::load
