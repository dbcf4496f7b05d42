#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/PoolAllocator.hpp"

namespace rt {

class Object;
class Value;

/// A list of values, shared by reference like the lists app code passes around; `Value::deepCopy` copies.
using List = std::vector<Value>;

/// An ordered string map of values: keys keep their first insertion order.
class Dict {
public:
    [[nodiscard]] bool has(std::string_view key) const;
    /// The value under `key`, or undefined.
    [[nodiscard]] const Value& get(std::string_view key) const;
    /// Sets `key`, appending it when new.
    void set(std::string_view key, Value value);
    /// Removes `key`; true when it was there.
    bool remove(std::string_view key);
    /// The value under `key`, made undefined first when missing.
    Value& operator[](std::string_view key);

    /// Taken from the block pool: objects made by the thousand each hold a dict of their fields.
    using Entries = std::vector<std::pair<std::string, Value>, PoolAllocator<std::pair<std::string, Value>>>;
    // Defined below Value: their bodies need it complete.
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const;
    [[nodiscard]] Entries::const_iterator begin() const;
    [[nodiscard]] Entries::const_iterator end() const;
    [[nodiscard]] Entries::iterator begin();
    [[nodiscard]] Entries::iterator end();
    void clear();
    /// Room for `count` entries in all (a dict filled in one go grows once).
    void reserve(std::size_t count);

private:
    Entries _entries;
};

/// A dynamic value: undefined, null, yes-no, number, text, list, object (a `Dict`), callback or a
/// reference to an `rt::Object`. Lists and dicts are shared by reference; `deepCopy` copies them.
///
///     rt::Value v = rt::Value::dict({{"func", cb}, {"params", rt::Value::list({1, "a"})}});
///     if (v.isDict()) v.asDict().set("x", 3);
class Value {
public:
    enum class Type { Undefined, Null, Bool, Number, String, List, Dict, Callback, Object };
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    static constexpr NullTag null{};

    Value() = default;
    Value(NullTag) : _v(NullTag{}) {}
    Value(bool b) : _v(b) {}
    Value(int n) : _v(static_cast<double>(n)) {}
    Value(unsigned n) : _v(static_cast<double>(n)) {}
    Value(long n) : _v(static_cast<double>(n)) {}
    Value(unsigned long n) : _v(static_cast<double>(n)) {}
    Value(long long n) : _v(static_cast<double>(n)) {}
    Value(double n) : _v(n) {}
    Value(float n) : _v(static_cast<double>(n)) {}
    Value(const char* s) : _v(std::string(s)) {}
    Value(std::string s) : _v(std::move(s)) {}
    Value(std::string_view s) : _v(std::string(s)) {}
    Value(std::shared_ptr<List> l) : _v(l ? Storage(std::move(l)) : Storage(NullTag{})) {}
    Value(std::shared_ptr<Dict> d) : _v(d ? Storage(std::move(d)) : Storage(NullTag{})) {}
    Value(Callback c) : _v(std::move(c)) {}
    /// An object reference; a null pointer gives null.
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o)
        : _v(o ? Storage(std::static_pointer_cast<Object>(std::move(o))) : Storage(NullTag{})) {}

    /// A new list holding `items`.
    [[nodiscard]] static Value list(std::initializer_list<Value> items = {});
    [[nodiscard]] static Value list(List items);
    /// A new dict holding `entries` in their order.
    [[nodiscard]] static Value dict(std::initializer_list<std::pair<std::string, Value>> entries = {});

    [[nodiscard]] Type type() const { return static_cast<Type>(_v.index()); }
    [[nodiscard]] bool isUndefined() const { return type() == Type::Undefined; }
    [[nodiscard]] bool isNull() const { return type() == Type::Null; }
    /// Undefined or null.
    [[nodiscard]] bool isNil() const { return type() <= Type::Null; }
    [[nodiscard]] bool isBool() const { return type() == Type::Bool; }
    [[nodiscard]] bool isNumber() const { return type() == Type::Number; }
    [[nodiscard]] bool isString() const { return type() == Type::String; }
    [[nodiscard]] bool isList() const { return type() == Type::List; }
    [[nodiscard]] bool isDict() const { return type() == Type::Dict; }
    [[nodiscard]] bool isCallback() const { return type() == Type::Callback; }
    [[nodiscard]] bool isObject() const { return type() == Type::Object; }

    /// Conversions in the manner of a script language: "" / 0 / NaN / nil are false, a text that is
    /// not a number gives NaN, numbers print without a trailing ".0".
    [[nodiscard]] bool toBool() const;
    [[nodiscard]] double toNumber() const;
    /// The number truncated toward zero; NaN and infinities give 0.
    [[nodiscard]] int toInt() const;
    [[nodiscard]] std::string toString() const;

    /// Typed access; the wrong type is an `rt::Error`.
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] double asNumber() const;
    [[nodiscard]] const std::string& asString() const;
    [[nodiscard]] List& asList() const;
    [[nodiscard]] Dict& asDict() const;
    [[nodiscard]] const Callback& asCallback() const;
    [[nodiscard]] std::shared_ptr<Object> asObject() const;
    [[nodiscard]] std::shared_ptr<List> listPtr() const;
    [[nodiscard]] std::shared_ptr<Dict> dictPtr() const;

    /// The referenced object cast to T, or null when this is no object or not a T.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> as() const {
        if (!isObject()) return nullptr;
        return std::dynamic_pointer_cast<T>(std::get<std::shared_ptr<Object>>(_v));
    }

    /// A copy in which lists and dicts are copied all the way down; objects and callbacks stay shared.
    [[nodiscard]] Value deepCopy() const;

    /// Equality as `==` in a script language: same type and value; lists, dicts, objects and callbacks by
    /// identity; undefined equals null.
    friend bool operator==(const Value& a, const Value& b);

    /// A text form for traces: lists as "a,b", dicts as "{k:v,...}", objects as "[object Name]".
    [[nodiscard]] std::string debugString() const;

private:
    using Storage = std::variant<std::monostate, NullTag, bool, double, std::string, std::shared_ptr<List>,
                                 std::shared_ptr<Dict>, Callback, std::shared_ptr<Object>>;
    Storage _v;
};

inline std::size_t Dict::size() const { return _entries.size(); }
inline bool Dict::empty() const { return _entries.empty(); }
inline Dict::Entries::const_iterator Dict::begin() const { return _entries.begin(); }
inline Dict::Entries::const_iterator Dict::end() const { return _entries.end(); }
inline Dict::Entries::iterator Dict::begin() { return _entries.begin(); }
inline Dict::Entries::iterator Dict::end() { return _entries.end(); }
inline void Dict::clear() { _entries.clear(); }
inline void Dict::reserve(std::size_t count) { _entries.reserve(count); }

/// Formats a number the way the app prints it: integers without a fraction, "NaN", "Infinity".
[[nodiscard]] std::string numberToString(double n);

}  // namespace rt

#include "runtime/core/CallbackImpl.hpp"
