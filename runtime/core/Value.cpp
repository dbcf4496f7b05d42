/*
 * Backs script-style dynamic values: conversion, checked access, copying, comparison, the ordered
 * dict and the callback call. Most methods branch on type(), which is the index of the variant's
 * current member, and then read that member. Lists and dicts sit behind shared pointers, so
 * copying a Value shares them and an edit through asList or asDict shows in the other copies until
 * deepCopy separates them. The to... methods convert between types, while the as... methods throw
 * through wrongType on a mismatch.
 */
#include "runtime/core/Value.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/core/Error.hpp"
#include "runtime/core/Object.hpp"

namespace rt {
namespace {

// One static default Value stands for every miss, so Dict::get can return a reference without
// adding an entry.
const Value& undefinedValue() {
    static const Value v;
    return v;
}

[[noreturn]] void wrongType(const char* wanted, const Value& v) {
    throw Error(std::string("Value is not a ") + wanted + ": " + v.debugString());
}

// Trims blanks at both ends, then accepts hex, the exact infinity spellings or a decimal, and the
// whole text must be used up: " 12 " gives 12, "0x1F" gives 31 and "12px" gives NaN.
double parseNumber(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return 0.0;  // empty or blank text converts to 0
    std::size_t b = s.find_last_not_of(" \t\r\n");
    std::string t = s.substr(a, b - a + 1);
    // A bare "0x" fails the size test and reaches strtod, which stops at the "x", so it still ends
    // as NaN.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        char* end = nullptr;
        long long n = std::strtoll(t.c_str() + 2, &end, 16);
        return *end ? NAN : static_cast<double>(n);
    }
    if (t == "Infinity" || t == "+Infinity") return INFINITY;
    if (t == "-Infinity") return -INFINITY;
    char* end = nullptr;
    double n = std::strtod(t.c_str(), &end);
    // strtod also accepts "inf", "nan" and "infinity" in any letter case. Refusing the letters i
    // and n rules those out, and no decimal, exponent or hex digit uses them.
    if (*end != '\0' || t == "inf" || t == "nan" || t.find_first_of("iInN") != std::string::npos) return NAN;
    return n;
}

}  // namespace

std::string numberToString(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    // Whole numbers print in full up to 21 digits, which fits the buffer; 1e21 itself falls
    // through and prints as "1e+21".
    if (n == std::trunc(n) && std::fabs(n) < 1e21) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", n);
        // Negative zero passes the whole-number test and would print its sign.
        return std::string(buf) == "-0" ? "0" : buf;
    }
    // The shortest text that reads back to the same number.
    char buf[32];
    // Seventeen significant digits are enough to restore any double, so the loop ends with an
    // exact text: 0.1 stops at one digit, while 1/3 needs sixteen.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, n);
        if (std::strtod(buf, nullptr) == n) break;
    }
    return buf;
}

// ---- Dict

bool Dict::has(std::string_view key) const {
    for (const auto& e : _entries)
        if (e.first == key) return true;
    return false;
}

// Scans from the front, so the cost grows with the number of entries. The reference points into
// the entry vector, and a later insert or removal can invalidate it.
const Value& Dict::get(std::string_view key) const {
    for (const auto& e : _entries)
        if (e.first == key) return e.second;
    return undefinedValue();
}

void Dict::set(std::string_view key, Value value) {
    for (auto& e : _entries)
        if (e.first == key) {
            // Replacing in place keeps the key's original position in the order.
            e.second = std::move(value);
            return;
        }
    _entries.emplace_back(std::string(key), std::move(value));
}

bool Dict::remove(std::string_view key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->first == key) {
            // Erasing shifts later entries down, which preserves order but invalidates the
            // iterator, hence the immediate return. Keys are unique, so one match is enough.
            _entries.erase(it);
            return true;
        }
    }
    return false;
}

// The reference holds only until the next insert or removal, since appending may move the whole
// vector.
Value& Dict::operator[](std::string_view key) {
    for (auto& e : _entries)
        if (e.first == key) return e.second;
    _entries.emplace_back(std::string(key), Value());
    return _entries.back().second;
}

// ---- Value

Value Value::list(std::initializer_list<Value> items) { return Value(std::make_shared<List>(items)); }
Value Value::list(List items) { return Value(std::make_shared<List>(std::move(items))); }

Value Value::dict(std::initializer_list<std::pair<std::string, Value>> entries) {
    auto d = std::make_shared<Dict>();
    // Going through set means a repeated key keeps its first place and takes its last value: a:1,
    // b:2, a:3 becomes a:3, b:2.
    for (const auto& [k, v] : entries) d->set(k, v);
    return Value(std::move(d));
}

bool Value::toBool() const {
    switch (type()) {
        case Type::Undefined:
        case Type::Null: return false;
        case Type::Bool: return std::get<bool>(_v);
        case Type::Number: {
            double n = std::get<double>(_v);
            return n != 0 && !std::isnan(n);
        }
        case Type::String: return !std::get<std::string>(_v).empty();
        case Type::Callback: return static_cast<bool>(std::get<Callback>(_v));
        // Lists, dicts and objects are true even when they are empty.
        default: return true;
    }
}

double Value::toNumber() const {
    switch (type()) {
        case Type::Undefined: return NAN;
        case Type::Null: return 0;
        case Type::Bool: return std::get<bool>(_v) ? 1 : 0;
        case Type::Number: return std::get<double>(_v);
        case Type::String: return parseNumber(std::get<std::string>(_v));
        case Type::List: {
            const auto& l = *std::get<std::shared_ptr<List>>(_v);
            if (l.empty()) return 0;
            // A single item stands for the list, at any depth, so [["7"]] converts to 7.
            if (l.size() == 1) return l[0].toNumber();
            return NAN;
        }
        default: return NAN;
    }
}

int Value::toInt() const {
    double n = toNumber();
    if (!std::isfinite(n)) return 0;
    // Going through long long keeps the low 32 bits of a number beyond int's range, so the colour
    // 4294967295 becomes -1 and casts back to 0xffffffff.
    return static_cast<int>(static_cast<long long>(n));
}

std::string Value::toString() const {
    switch (type()) {
        case Type::Undefined: return "undefined";
        case Type::Null: return "null";
        case Type::Bool: return std::get<bool>(_v) ? "true" : "false";
        case Type::Number: return numberToString(std::get<double>(_v));
        case Type::String: return std::get<std::string>(_v);
        case Type::List: {
            std::string out;
            const auto& l = *std::get<std::shared_ptr<List>>(_v);
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                // Nil items leave an empty slot and nested lists lose their brackets: [1, null,
                // [2, 3]] prints as "1,,2,3".
                if (!l[i].isNil()) out += l[i].toString();
            }
            return out;
        }
        case Type::Dict: return "[object Object]";
        case Type::Callback: return "function Function() {}";
        case Type::Object: {
            const auto& o = std::get<std::shared_ptr<Object>>(_v);
            return "[object " + o->className() + "]";
        }
    }
    return {};
}

// Differs from toString in that containers show their structure and nil items are spelled out, as
// in [1,null]. Text is not quoted, so "1" and 1 look alike.
std::string Value::debugString() const {
    switch (type()) {
        case Type::String: return std::get<std::string>(_v);
        case Type::Dict: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : *std::get<std::shared_ptr<Dict>>(_v)) {
                if (!first) out += ',';
                first = false;
                out += k + ':' + v.debugString();
            }
            return out + '}';
        }
        case Type::List: {
            std::string out = "[";
            const auto& l = *std::get<std::shared_ptr<List>>(_v);
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                out += l[i].debugString();
            }
            return out + ']';
        }
        default: return toString();
    }
}

// The as... accessors do not convert: a number 1 is an error here, although toBool would accept
// it.
bool Value::asBool() const {
    if (!isBool()) wrongType("yes-no value", *this);
    return std::get<bool>(_v);
}
double Value::asNumber() const {
    if (!isNumber()) wrongType("number", *this);
    return std::get<double>(_v);
}
const std::string& Value::asString() const {
    if (!isString()) wrongType("text", *this);
    return std::get<std::string>(_v);
}
// A const Value still gives a mutable list, because constness covers the pointer and not the
// shared list behind it.
List& Value::asList() const {
    if (!isList()) wrongType("list", *this);
    return *std::get<std::shared_ptr<List>>(_v);
}
Dict& Value::asDict() const {
    if (!isDict()) wrongType("dict", *this);
    return *std::get<std::shared_ptr<Dict>>(_v);
}
const Callback& Value::asCallback() const {
    if (!isCallback()) wrongType("callback", *this);
    return std::get<Callback>(_v);
}
std::shared_ptr<Object> Value::asObject() const {
    if (!isObject()) wrongType("object", *this);
    return std::get<std::shared_ptr<Object>>(_v);
}
// Returns null on a mismatch instead of throwing, and a non-null result keeps the list alive by
// sharing ownership.
std::shared_ptr<List> Value::listPtr() const {
    return isList() ? std::get<std::shared_ptr<List>>(_v) : nullptr;
}
std::shared_ptr<Dict> Value::dictPtr() const {
    return isDict() ? std::get<std::shared_ptr<Dict>>(_v) : nullptr;
}

// Each occurrence is copied separately, so a list held twice by the same parent becomes two
// independent lists.
Value Value::deepCopy() const {
    if (isList()) {
        auto copy = std::make_shared<List>();
        const auto& l = asList();
        copy->reserve(l.size());
        for (const auto& item : l) copy->push_back(item.deepCopy());
        return Value(std::move(copy));
    }
    if (isDict()) {
        auto copy = std::make_shared<Dict>();
        for (const auto& [k, v] : asDict()) copy->set(k, v.deepCopy());
        return Value(std::move(copy));
    }
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    // Must precede the type comparison, which would tell undefined and null apart.
    if (a.isNil() && b.isNil()) return true;
    if (a.type() != b.type()) return false;
    // NaN differs from itself, and two separate lists with equal items are unequal because their
    // pointers differ.
    return a._v == b._v;
}

// ---- Callback

std::shared_ptr<Callback::Fn> Callback::adopt(Fn fn) { return fn ? std::make_shared<Fn>(std::move(fn)) : nullptr; }

// Calling an empty callback gives undefined and is no error.
Value Callback::operator()(const Args& args) const {
    if (!_fn) return Value();
    // Hold the function while it runs: it may drop the last other copy of itself.
    auto keep = _fn;
    return (*keep)(args);
}

Value Callback::operator()() const { return (*this)(Args{}); }

}  // namespace rt
