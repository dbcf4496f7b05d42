/*
 * Resolves names on an object at run time. The class's member table and those of its ancestors
 * come first and the dynamic fields last; get and has also ask namedChild in between, while set
 * and call go straight from members to fields. A member found in the tables may lack the part that
 * is needed, and each method settles that case in its own way.
 */
#include "runtime/core/Object.hpp"

#include "runtime/core/Error.hpp"

namespace rt {

// A miss in the filter is final because it holds the ancestors' names too, but a hit can be
// chance, so the tables still decide. The nearest class wins: a derived member hides its parent's.
const Member* ClassInfo::find(std::string_view name) const {
    const HashedName key(name);
    if (!_namesSeen.mayHave(key.hash)) return nullptr;
    for (const ClassInfo* c = this; c; c = c->_parent) {
        auto it = c->_members.find(key);
        if (it != c->_members.end()) return &it->second;
    }
    return nullptr;
}

bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->_parent)
        if (c == &other) return true;
    return false;
}

const ClassInfo& Object::staticClassInfo() {
    // Built on first use, so a derived class can take it as parent whatever the order of static
    // initialisation.
    static const ClassInfo info("Object", nullptr);
    return info;
}

Value Object::get(std::string_view name) const {
    auto& self = const_cast<Object&>(*this);
    if (const Member* m = classInfo().find(name)) {
        if (m->get) return m->get(self);
        if (m->call) {
            // A method read as a value is a callback bound to this object.
            std::weak_ptr<Object> weak = self.weak_from_this();
            auto call = m->call;
            // The weak pointer keeps a stored callback from prolonging the object's life; once the
            // object is gone, a call gives undefined. Each read wraps a new function, so two reads
            // of one method do not compare equal.
            return Value(Callback([weak, call](const Args& a) -> Value {
                auto o = weak.lock();
                return o ? call(*o, a) : Value();
            }));
        }
    }
    Value child;
    if (namedChild(name, child)) return child;
    return _fields.get(name);
}

namespace {
// The member property `name` sets, or null for a dynamic field; a read-only one refuses.
const Member* memberToSet(const Object& object, std::string_view name) {
    const Member* m = object.classInfo().find(name);
    // A method has no setter, so assigning to its name throws as well instead of hiding it behind
    // a field.
    if (m && !m->set) throw Error("Property " + std::string(name) + " of " + object.className() + " is read-only.");
    return m;
}
}  // namespace

void Object::set(std::string_view name, const Value& value) {
    if (const Member* m = memberToSet(*this, name)) m->set(*this, value);
    else _fields.set(name, value);
}

void Object::set(std::string_view name, Value&& value) {
    if (const Member* m = memberToSet(*this, name)) m->set(*this, value);
    else _fields.set(name, std::move(value));
}

Value Object::call(std::string_view name, const Args& args) {
    if (const Member* m = classInfo().find(name)) {
        if (m->call) return m->call(*this, args);
        if (m->get) {
            Value v = m->get(*this);
            if (v.isCallback()) return v.asCallback()(args);
        }
    }
    // Also reached when a member exists but is neither a method nor a property holding a callback.
    const Value& field = _fields.get(name);
    if (field.isCallback()) return field.asCallback()(args);
    throw Error(className() + "." + std::string(name) + " is not a function.");
}

bool Object::has(std::string_view name) const {
    if (classInfo().find(name)) return true;
    Value child;
    if (namedChild(name, child)) return true;
    return _fields.has(name);
}

std::string Object::className() const { return _className.empty() ? classInfo().name() : _className; }

bool Object::namedChild(std::string_view, Value&) const { return false; }

}  // namespace rt
