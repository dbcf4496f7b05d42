#include "runtime/load/SymbolFactory.hpp"

#include <cmath>
#include <numbers>

#include "runtime/display/Container.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/LoadInfo.hpp"

namespace rt {

namespace {

// The placement of a timeline child from its first key; what the key leaves out is the identity.
void place(DisplayObject& object, const KeyDef& key) {
    object.setTimelineMatrix(Matrix::fromBox(key.scaleX.value_or(1), key.scaleY.value_or(1),
                                             key.rotation.value_or(0) * std::numbers::pi / 180, key.x.value_or(0),
                                             key.y.value_or(0)));
    if (key.alpha) object.setAlpha(*key.alpha);
    if (key.color) object.setColorTransform(*key.color);
}

Ptr<DisplayObject> makeChild(const std::shared_ptr<const Package>& package, const ChildDef& def,
                             const std::shared_ptr<const Origin>& origin) {
    Ptr<DisplayObject> object;
    switch (def.kind) {
        case ChildDef::Kind::Symbol: {
            // A nested symbol is found through the domain, so a package may use the symbols of the
            // packages its domain falls back on.
            Ptr<Object> made = origin->domain ? origin->domain->instantiate(def.ref) : nullptr;
            if (!made) {
                if (const SymbolDef* own = package->symbol(def.ref)) made = SymbolFactory::build(package, *own, origin);
            }
            object = std::dynamic_pointer_cast<DisplayObject>(made);
            if (!object) throw PackageError(package->where(def.offset, "no symbol " + def.ref));
            break;
        }
        case ChildDef::Kind::Image:
            if (!package->image(def.ref)) throw PackageError(package->where(def.offset, "no image " + def.ref));
            object = std::make_shared<DisplayObject>();
            break;
        case ChildDef::Kind::Shape:
        case ChildDef::Kind::Text:
            object = std::make_shared<DisplayObject>();
            break;
    }
    if (!object->origin()) object->setOrigin(origin);
    if (!def.name.empty()) object->setName(def.name);
    place(*object, def.keys.front());
    object->setVisible(def.visible);
    object->setBlendMode(def.blendMode);
    return object;
}

}  // namespace

Ptr<DisplayObject> SymbolFactory::codeObject(const std::string& code, const std::string& where) {
    if (code.empty()) return std::make_shared<Container>();
    const ClassRegistry::Factory* factory = ClassRegistry::main().find(code);
    if (!factory) throw PackageError(where + "unknown code class " + code);
    auto object = std::dynamic_pointer_cast<DisplayObject>((*factory)());
    if (!object) throw PackageError(where + "code class " + code + " is not a display object");
    return object;
}

Ptr<DisplayObject> SymbolFactory::build(const std::shared_ptr<const Package>& package, const SymbolDef& symbol,
                                        const std::shared_ptr<const Origin>& origin, const BeforeCreate& beforeCreate) {
    Ptr<DisplayObject> object = codeObject(symbol.code, package->where(symbol.offset, ""));
    object->setClassName(symbol.className);
    object->setOrigin(origin);

    if (auto container = std::dynamic_pointer_cast<Container>(object)) {
        for (const ChildDef& child : symbol.children)
            if (child.firstFrame == 1) container->addChild(makeChild(package, child, origin));
        for (const ChildDef& child : symbol.children) {
            if (child.firstFrame != 1 || child.mask.empty()) continue;
            auto masked = container->getChildByName(child.name);
            auto mask = container->getChildByName(child.mask);
            if (masked && mask) masked->setMask(mask);
        }
    }
    if (beforeCreate) beforeCreate(object);
    object->onCreate();
    for (const FieldDef& field : symbol.fields) object->set(field.name, fieldValue(field.value, object));
    return object;
}

Value SymbolFactory::fieldValue(const FieldValue& v, const Ptr<DisplayObject>& owner) {
    using T = FieldValue::Type;
    switch (v.type) {
        case T::Number:
        case T::Color: return Value(v.number);
        case T::Bool: return Value(v.yes);
        case T::Text:
        case T::Class:
        case T::Op: return Value(v.text);
        case T::Point: return Value::dict({{"x", v.px}, {"y", v.py}});
        case T::Child: {
            auto container = std::dynamic_pointer_cast<Container>(owner);
            auto child = container ? container->getChildByName(v.text) : nullptr;
            return child ? Value(child) : Value(Value::null);
        }
        case T::List: {
            List items;
            for (const auto& [name, item] : v.items) items.push_back(fieldValue(item, owner));
            return Value::list(std::move(items));
        }
        case T::Object:
        case T::Format: {
            Value dict = Value::dict();
            for (const auto& [name, item] : v.items) dict.asDict().set(name, v.type == T::Format ? Value(item.text) : fieldValue(item, owner));
            return dict;
        }
        case T::Filters: {
            List filters;
            for (const FilterDef& f : v.filters) {
                Value d = Value::dict({{"kind", f.kind}});
                for (const auto& [name, text] : f.settings) d.asDict().set(name, text);
                filters.push_back(d);
            }
            return Value::list(std::move(filters));
        }
    }
    return Value();
}

void SymbolFactory::define(const std::shared_ptr<const Package>& package, ClassDomain& domain,
                           const std::weak_ptr<LoadInfo>& info) {
    for (const SymbolDef& symbol : package->symbols)
        if (!symbol.code.empty() && !ClassRegistry::main().has(symbol.code))
            throw PackageError(package->where(symbol.offset, "unknown code class " + symbol.code));

    for (const SymbolDef& symbol : package->symbols) {
        Definition d;
        d.kind = Definition::Kind::Symbol;
        d.name = symbol.className;
        d.url = package->url;
        d.info = info;
        const SymbolDef* def = &symbol;
        d.make = [package, def](const std::shared_ptr<const Origin>& origin) -> Ptr<Object> {
            return build(package, *def, origin);
        };
        domain.define(std::move(d));
    }
}

}  // namespace rt
