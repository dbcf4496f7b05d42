#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/core/Value.hpp"

namespace rt {

class Object;
/// Where an object made from a loaded package came from (runtime/load/Origin.hpp).
struct Origin;

/// One named member of a class: any of a getter, a setter and a method.
struct Member {
    std::function<Value(Object&)> get;
    std::function<void(Object&, const Value&)> set;
    std::function<Value(Object&, const Args&)> call;
};

/// A name with its hash: a lookup through several tables of names (class levels, parent domains) hashes
/// the name once. Tables keyed by std::string take it with NameHash and NameEqual.
struct HashedName {
    explicit HashedName(std::string_view n) : name(n), hash(std::hash<std::string_view>{}(n)) {}
    std::string_view name;
    std::size_t hash;
};
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return HashedName(name).hash; }
    std::size_t operator()(const HashedName& key) const { return key.hash; }
};
struct NameEqual {
    using is_transparent = void;
    static std::string_view view(std::string_view name) { return name; }
    static std::string_view view(const HashedName& key) { return key.name; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return view(a) == view(b); }
};

template <class T>
class ClassBuilder;

/// The member table of one class, with its parent class's table to fall back on. Built once per class
/// (see RT_OBJECT), shared by all instances, never changed after.
class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* parent)
        : _name(std::move(name)), _parent(parent), _namesSeen(parent ? parent->_namesSeen : NameFilter{}) {}

    /// The table of T: its own members from `T::describe(ClassBuilder<T>&)` when T declares one.
    template <class T>
    [[nodiscard]] static ClassInfo make(std::string name, const ClassInfo* parent);

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const ClassInfo* parent() const { return _parent; }
    /// The member named `name` of this class or its ancestors, or null.
    [[nodiscard]] const Member* find(std::string_view name) const;
    /// True when this class is `other` or derives from it.
    [[nodiscard]] bool isA(const ClassInfo& other) const;

    void add(std::string name, Member member) {
        _namesSeen.note(HashedName(name).hash);
        _members[std::move(name)] = std::move(member);
    }

private:
    /// Two bits per member name of this class and its ancestors: a name that misses one of its bits is no
    /// member, and find answers without a table (most names set on objects are dynamic fields).
    struct NameFilter {
        std::uint64_t words[4] = {};
        void note(std::size_t hash) {
            for (std::size_t bit : {hash & 255, (hash >> 8) & 255}) words[bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
        [[nodiscard]] bool mayHave(std::size_t hash) const {
            for (std::size_t bit : {hash & 255, (hash >> 8) & 255})
                if (!(words[bit / 64] & (std::uint64_t(1) << (bit % 64)))) return false;
            return true;
        }
    };

    std::string _name;
    const ClassInfo* _parent;
    /// The parent's names and this class's own: the parent's table is complete before this one is made.
    NameFilter _namesSeen;
    std::unordered_map<std::string, Member, NameHash, NameEqual> _members;
};

/// Declares the members of T by name, in T's `static void describe(rt::ClassBuilder<T>& b)`:
///
///     b.property("x", &DisplayObject::x, &DisplayObject::setX)
///      .method("play", [](Clip& c, const rt::Args&) { c.play(); return rt::Value(); });
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : _info(info) {}

    /// A property from a getter and an optional setter, member functions or lambdas on T&.
    template <class G, class S = std::nullptr_t>
    ClassBuilder& property(std::string name, G getter, S setter = nullptr);
    /// A property bound to a data member (bool, number, string or Value): read as it is, set from the
    /// value converted to the member's type.
    template <class C, class M>
    ClassBuilder& field(std::string name, M C::*member);
    /// A method: a lambda `(T&, const rt::Args&) -> rt::Value`.
    template <class F>
    ClassBuilder& method(std::string name, F fn) {
        Member m;
        m.call = [fn](Object& o, const Args& a) -> Value { return fn(static_cast<T&>(o), a); };
        _info.add(std::move(name), std::move(m));
        return *this;
    }

private:
    ClassInfo& _info;
};

/// The base of everything that code or data reaches by name. `get`, `set`, `call` and `has` look in
/// this order: the class's member table (inherited), named children (containers), then the object's own
/// dynamic fields, which any object can take.
///
///     clip->set("x", 10);            // the x property
///     clip->get("btnNext");          // a named child
///     clip->set("needFlicker", true); // a dynamic field
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The construction that needs the object shared: `rt::make` and the class domain call it once.
    virtual void onCreate() {}

    [[nodiscard]] static const ClassInfo& staticClassInfo();
    [[nodiscard]] virtual const ClassInfo& classInfo() const { return staticClassInfo(); }

    /// The value of a member, named child or dynamic field; undefined when none has the name.
    [[nodiscard]] Value get(std::string_view name) const;
    /// Sets a member property (read-only ones refuse with an rt::Error), else a dynamic field.
    void set(std::string_view name, const Value& value);
    /// The same, moving `value` into a dynamic field.
    void set(std::string_view name, Value&& value);
    /// Calls a member method, or a callback held in a property or dynamic field. An unknown name is an
    /// rt::Error.
    Value call(std::string_view name, const Args& args = {});
    [[nodiscard]] bool has(std::string_view name) const;

    /// The dynamic fields, in the order they were first set.
    [[nodiscard]] const Dict& fields() const { return _fields; }
    Dict& fields() { return _fields; }

    /// The full class name of the definition this object was made from (for example
    /// "com.lorvane.display.ProgressBar"); the C++ class's name when it was made directly.
    [[nodiscard]] std::string className() const;
    void setClassName(std::string name) { _className = std::move(name); }
    /// The class domain and package address of the package that made this object; null for objects
    /// made directly. Shared by the objects of one instantiation.
    [[nodiscard]] const std::shared_ptr<const Origin>& origin() const { return _origin; }
    void setOrigin(std::shared_ptr<const Origin> origin) { _origin = std::move(origin); }

protected:
    /// Named children, for containers; false when there is none of that name.
    virtual bool namedChild(std::string_view name, Value& out) const;

private:
    Dict _fields;
    std::string _className;
    std::shared_ptr<const Origin> _origin;
};

/// `object` as a T when its class is T or derives from it, else null. The member tables answer it: a few
/// pointer compares where a dynamic_cast compares type names level by level (instantiation casts every
/// object it makes).
template <class T>
[[nodiscard]] T* objectCast(Object* object) {
    return object && object->classInfo().isA(T::staticClassInfo()) ? static_cast<T*>(object) : nullptr;
}
template <class T>
[[nodiscard]] const T* objectCast(const Object* object) {
    return object && object->classInfo().isA(T::staticClassInfo()) ? static_cast<const T*>(object) : nullptr;
}
template <class T, class U>
[[nodiscard]] std::shared_ptr<T> objectPointerCast(const std::shared_ptr<U>& object) {
    return objectCast<T>(object.get()) ? std::static_pointer_cast<T>(object) : nullptr;
}

/// Declares the member table of a class derived (directly or not) from rt::Object. Put it first in the
/// class body; declare `static void describe(rt::ClassBuilder<Class>&)` to add members.
#define RT_OBJECT(Class, Base)                                                                       \
public:                                                                                              \
    [[nodiscard]] static const ::rt::ClassInfo& staticClassInfo() {                                  \
        static const ::rt::ClassInfo info = ::rt::ClassInfo::make<Class>(#Class, &Base::staticClassInfo()); \
        return info;                                                                                 \
    }                                                                                                \
    [[nodiscard]] const ::rt::ClassInfo& classInfo() const override { return staticClassInfo(); }     \
                                                                                                     \
private:

// ---- templates

namespace detail {
template <class T, class G>
Value callGetter(T& o, G& g) {
    if constexpr (std::is_member_function_pointer_v<G>) return Value((o.*g)());
    else return Value(g(o));
}

template <class Arg>
std::decay_t<Arg> fromValue(const Value& v) {
    using A = std::decay_t<Arg>;
    if constexpr (std::is_same_v<A, Value>) return v;
    else if constexpr (std::is_same_v<A, bool>) return v.toBool();
    else if constexpr (std::is_integral_v<A>) return static_cast<A>(v.toInt());
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(v.toNumber());
    else if constexpr (std::is_same_v<A, std::string>) return v.toString();
    else if constexpr (std::is_same_v<A, Callback>) return v.isCallback() ? v.asCallback() : Callback();
    else return v.template as<typename A::element_type>();
}

template <class T, class C, class Arg>
void callSetter(T& o, void (C::*s)(Arg), const Value& v) {
    (o.*s)(fromValue<Arg>(v));
}
}  // namespace detail

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::property(std::string name, G getter, S setter) {
    Member m;
    m.get = [getter](Object& o) mutable -> Value { return detail::callGetter(static_cast<T&>(o), getter); };
    if constexpr (std::is_member_function_pointer_v<S>) {
        m.set = [setter](Object& o, const Value& v) { detail::callSetter(static_cast<T&>(o), setter, v); };
    } else if constexpr (!std::is_same_v<S, std::nullptr_t>) {
        m.set = [setter](Object& o, const Value& v) mutable { setter(static_cast<T&>(o), v); };
    }
    _info.add(std::move(name), std::move(m));
    return *this;
}

template <class T>
template <class C, class M>
ClassBuilder<T>& ClassBuilder<T>::field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> && !std::is_function_v<M>, "a data member of the class");
    Member m;
    m.get = [member](Object& o) -> Value { return Value(static_cast<T&>(o).*member); };
    m.set = [member](Object& o, const Value& v) { static_cast<T&>(o).*member = detail::fromValue<M>(v); };
    _info.add(std::move(name), std::move(m));
    return *this;
}

template <class T>
ClassInfo ClassInfo::make(std::string name, const ClassInfo* parent) {
    ClassInfo info(std::move(name), parent);
    if constexpr (requires(ClassBuilder<T>& b) { T::describe(b); }) {
        ClassBuilder<T> builder(info);
        T::describe(builder);
    }
    return info;
}

}  // namespace rt
