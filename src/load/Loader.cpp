/*
 * Fetches a package into `_domain` and sends the package loader's events again from this object.
 * `load` returns true whatever happens later; success or failure shows in the events.
 */
#include "src/load/Loader.hpp"

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/event/SecurityErrorEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "src/load/URLLoader.hpp"

namespace lorvane::load {

void Loader::onCreate() {
    _loader = rt::make<rt::PackageLoader>();
    forwardLoadEvents(*_loader->loadInfo(), *this);
}

rt::Value Loader::getItem() const {
    auto content = _loader->content();
    // No content gives undefined, not a value wrapped around a null pointer.
    return content ? rt::Value(content) : rt::Value();
}

bool Loader::load(const std::string& address) {
    _loader->load(address, _domain);
    return true;
}

bool Loader::unloadAndStop() {
    _loader->close();
    _loader->unload();
    return true;
}

}  // namespace lorvane::load
