/*
 * Keeps classes by name in a chain of domains and makes objects from them. A lookup starts in the
 * domain asked and climbs through its parents; the definition found then builds the object with an
 * Origin naming the domain that was asked. That origin is how an object later leads back to its
 * domain, its address and new instances of its class. Definitions are added but not removed, and
 * _order follows the map name for name.
 */
#include "runtime/load/ClassDomain.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/PoolAllocator.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/load/ClassRegistry.hpp"

namespace rt {

namespace {
// Returned by reference so that resetMain can put a new domain in its place. Objects made earlier
// keep the old one alive through their origin.
Ptr<ClassDomain>& mainDomain() {
    static Ptr<ClassDomain> domain = make<ClassDomain>();
    return domain;
}
}  // namespace

const Ptr<ClassDomain>& ClassDomain::main() { return mainDomain(); }
void ClassDomain::resetMain() { mainDomain() = make<ClassDomain>(); }

bool ClassDomain::define(Definition definition) {
    // The definition is moved in only when its name is new.
    auto [it, added] = _definitions.try_emplace(definition.name, std::move(definition));
    // The name comes from the map's key, because the definition has been moved from by now.
    if (added) _order.push_back(it->first);
    return added;
}

void ClassDomain::reserve(std::size_t count) {
    _definitions.reserve(_definitions.size() + count);
    _order.reserve(_order.size() + count);
}

bool ClassDomain::defineClass(std::string name, std::string_view codeClass) {
    const ClassRegistry::Factory* factory = ClassRegistry::main().find(codeClass);
    if (!factory) return false;
    Definition d;
    d.kind = Definition::Kind::Code;
    d.name = std::move(name);
    // Copies the factory and the name, so the definition does not depend on the registry's entry
    // staying where it is.
    d.make = [factory = *factory, className = d.name](const std::shared_ptr<const Origin>& origin) -> Ptr<Object> {
        Ptr<Object> object = factory();
        if (!object) return nullptr;
        object->setClassName(className);
        object->setOrigin(origin);
        // Runs last, so onCreate already sees the class name and origin.
        object->onCreate();
        return object;
    };
    return define(std::move(d));
}

const Definition* ClassDomain::getDefinition(std::string_view name) const {
    // Hashed once for the whole climb. The nearest domain wins, so a child's class hides a
    // parent's of the same name.
    const HashedName key(name);
    for (const ClassDomain* d = this; d; d = d->_parent.get()) {
        auto it = d->_definitions.find(key);
        if (it != d->_definitions.end()) return &it->second;
    }
    return nullptr;
}

const Definition* ClassDomain::ownDefinition(std::string_view name) const {
    auto it = _definitions.find(HashedName(name));
    return it != _definitions.end() ? &it->second : nullptr;
}

Ptr<Object> ClassDomain::instantiate(std::string_view name) const {
    const Definition* d = getDefinition(name);
    return d ? instantiate(*d) : nullptr;
}

Ptr<Object> ClassDomain::instantiate(const Definition& definition) const {
    const Definition* d = &definition;
    if (!d->make) return nullptr;
    // The object belongs to the domain it was found in from the caller's point of view: a child domain
    // that falls back on its parent keeps seeing its own classes through the object. Instances made
    // through the same domain share their origin.
    std::shared_ptr<const Origin> origin = d->sharedOrigin.lock();
    // There is one slot per definition. If children A and B both use a parent's class, B finds A's
    // origin, makes its own and replaces it; A's objects keep theirs.
    if (!origin || origin->domain.get() != this) {
        auto made = makePooled<Origin>();
        // Needs a domain owned by a shared pointer, as make gives; otherwise shared_from_this
        // throws.
        made->domain = std::static_pointer_cast<ClassDomain>(std::const_pointer_cast<Object>(shared_from_this()));
        made->url = d->url;
        made->info = d->info;
        d->sharedOrigin = made;
        origin = std::move(made);
    }
    return d->make(origin);
}

Ptr<BitmapData> ClassDomain::instantiateBitmapData(std::string_view name) const {
    const Definition* d = getDefinition(name);
    if (!d || d->kind != Definition::Kind::Bitmap) return nullptr;
    auto picture = std::dynamic_pointer_cast<DisplayObject>(instantiate(name));
    if (!picture) return nullptr;
    // A bitmap class's instance holds pixels of its own already.
    if (auto* bitmap = dynamic_cast<Bitmap*>(picture.get()); bitmap && bitmap->bitmapData()) return bitmap->bitmapData();
    const Rectangle box = picture->getBounds(picture.get());
    // Measured from the picture's own origin and rounded up: a right edge of 10.2 gives 11 pixels.
    // An empty picture still gets 1 by 1.
    auto data = make<BitmapData>(std::max(1, static_cast<int>(std::ceil(box.right()))),
                                 std::max(1, static_cast<int>(std::ceil(box.bottom()))), true, 0);
    data->draw(*picture);
    return data;
}

Ptr<ClassDomain> ClassDomain::domainOf(const Object& object) {
    return object.origin() ? object.origin()->domain : nullptr;
}

std::string ClassDomain::urlOf(const Object& object) { return object.origin() ? object.origin()->url : std::string(); }

Ptr<Object> ClassDomain::newInstanceOf(const Object& object) {
    const std::string name = object.className();
    if (auto domain = domainOf(object))
        if (auto copy = domain->instantiate(name)) return copy;
    if (auto copy = main()->instantiate(name)) return copy;
    return ClassRegistry::main().create(name);
}

}  // namespace rt
