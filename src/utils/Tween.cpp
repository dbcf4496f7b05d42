#include "src/utils/Tween.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "runtime/core/Error.hpp"
#include "src/Global.hpp"
#include "src/utils/Debug.hpp"

namespace lorvane::utils {

namespace {

constexpr std::array<std::string_view, 10> RESERVED = {
    "ease",         "delay",           "useFrames", "overwrite",       "onComplete", "onCompleteParams",
    "runBackwards", "immediateRender", "onUpdate",  "onUpdateParams",
};

/// Clock values are whole milliseconds in seconds, so sums and differences of them are off by rounding:
/// 0.7 - 0.2 is just below 0.5. Times this close count as equal, so a tween ends on the step it is due.
constexpr double TIME_TOLERANCE = 1e-9;

bool isReserved(std::string_view key) { return std::find(RESERVED.begin(), RESERVED.end(), key) != RESERVED.end(); }

double linearEase(double t, double, double, double d) { return t / d; }
double circularOutEase(double t, double b, double c, double d) {
    const double u = t / d - 1;
    return c * std::sqrt(1 - u * u) + b;
}
double quadraticOutEase(double t, double, double, double d) { return (t / d) * (2 - t / d); }

rt::Callback easeCallback(Tween::EaseFunction fn) {
    return rt::Callback([fn](const rt::Args& a) -> rt::Value {
        auto arg = [&](std::size_t i) { return i < a.size() ? a[i].toNumber() : 0.0; };
        return fn(arg(0), arg(1), arg(2), arg(3));
    });
}

/// The table's key for a target: the identity of the object, record, list or function.
const void* targetKey(const rt::Value& target) {
    switch (target.type()) {
        case rt::Value::Type::Object: return target.asObject().get();
        case rt::Value::Type::Dict: return target.dictPtr().get();
        case rt::Value::Type::List: return target.listPtr().get();
        case rt::Value::Type::Callback: return target.asCallback().identity();
        default: throw rt::Error("Tween target must be an object, not " + target.debugString() + ".");
    }
}

/// Calls the function under `fnKey` of the record with the elements of the list under `paramsKey`.
void callOption(const rt::Value& variables, std::string_view fnKey, std::string_view paramsKey) {
    const rt::Dict& record = variables.asDict();
    const rt::Value& fn = record.get(fnKey);
    if (!fn.isCallback()) return;
    // Copies: the function may drop the tween, and with it the record.
    const rt::Callback callback = fn.asCallback();
    const rt::Value& params = record.get(paramsKey);
    callback(params.isList() ? params.asList() : rt::Args{});
}

/// One target's tweens in the order they joined.
struct Entry {
    rt::Value target;
    const void* key = nullptr;
    std::vector<rt::Ptr<Tween>> tweens;
    /// Bumped when the list is replaced or dropped, so a frame step walking it stops.
    std::uint64_t generation = 0;
    bool dropped = false;
};

struct Engine {
    bool started = false;
    double clock = 0;
    std::uint64_t frame = 0;
    /// Targets in joining order; dropped entries are swept out when no frame step is walking them.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const void*, Entry*> byTarget;
    int stepping = 0;

    /// Seconds of the app's clock, which stands still while the app is inactive.
    void sampleClock() { clock = static_cast<double>(Global::getTimer()) / 1000.0; }

    void start() {
        started = true;
        sampleClock();
        frame = 0;
        joinFrameList();
    }

    /// The engine's entry in the per-frame list stays for the whole run; a hub reset in a test may have
    /// emptied the list, so every new tween makes sure it is there. The clock stood still while the
    /// engine was out of the list: it is read again, or a new tween would start in the past.
    void joinFrameList() {
        if (Global::enterFrameList.has("Tween")) return;
        sampleClock();
        static const rt::Callback step = rt::Callback::from([] { Tween::updateAll(); });
        Global::enterFrameList.set("Tween", step);
    }

    Entry& entryFor(const rt::Value& target, const void* key) {
        auto it = byTarget.find(key);
        if (it != byTarget.end()) return *it->second;
        auto& entry = entries.emplace_back(std::make_unique<Entry>());
        entry->target = target;
        entry->key = key;
        byTarget.emplace(key, entry.get());
        return *entry;
    }

    /// Takes the target out of the table. Its tweens count as killed; they and the target are released
    /// only once the table is consistent again, since releasing them may run code that tweens.
    void drop(Entry& entry) {
        auto tweens = std::move(entry.tweens);
        entry.tweens.clear();
        rt::Value target = std::move(entry.target);
        entry.target = rt::Value();
        byTarget.erase(entry.key);
        entry.dropped = true;
        ++entry.generation;
        for (auto& t : tweens) t->kill();
    }

    /// Makes `tween` the target's only tween; the earlier ones are dropped unrendered.
    void replace(Entry& entry, rt::Ptr<Tween> tween) {
        auto earlier = std::move(entry.tweens);
        entry.tweens.clear();
        entry.tweens.push_back(std::move(tween));
        ++entry.generation;
        for (auto& t : earlier) t->kill();
    }

    void sweep() {
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->dropped; });
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

/// Keeps the table's entries in place while a frame step walks them, and sweeps after the outermost.
struct Stepping {
    Engine& e;
    explicit Stepping(Engine& engine) : e(engine) { ++e.stepping; }
    ~Stepping() {
        if (--e.stepping == 0) e.sweep();
    }
};

}  // namespace

// ---- the engine

const rt::Callback& Tween::easeNormal() {
    static const rt::Callback ease = easeCallback(linearEase);
    return ease;
}

double Tween::circularOut(double t, double b, double c, double d) { return circularOutEase(t, b, c, d); }

const rt::Callback& Tween::easeOut_Circ() {
    static const rt::Callback ease = easeCallback(circularOutEase);
    return ease;
}

rt::Ptr<Tween> Tween::to(const rt::Value& target, double duration, const rt::Value& variables) {
    if (!variables.isDict()) throw rt::Error("Tween options must be a record, not " + variables.debugString() + ".");
    const void* key = targetKey(target);
    Engine& e = engine();
    if (!e.started) e.start();
    else e.joinFrameList();

    auto tween = std::make_shared<Tween>(Token{}, target, duration, variables);
    const rt::Value& overwrite = variables.asDict().get("overwrite");
    auto it = e.byTarget.find(key);
    if (it == e.byTarget.end() || overwrite.isNil() || overwrite.toInt() == 1) {
        e.replace(e.entryFor(target, key), tween);
    } else {
        it->second->tweens.push_back(tween);
    }

    const rt::Value& immediate = variables.asDict().get("immediateRender");
    if (immediate.toBool() || tween->_active) tween->renderTime(0);
    return tween;
}

rt::Ptr<Tween> Tween::from(const rt::Value& target, double duration, const rt::Value& variables) {
    if (variables.isDict()) {
        rt::Dict& record = variables.asDict();
        record.set("runBackwards", true);
        if (!record.has("immediateRender")) record.set("immediateRender", true);
    }
    return to(target, duration, variables);
}

rt::Ptr<Tween> Tween::delayedCall(double delay, const rt::Callback& func, const rt::Value& params, bool useFrames) {
    return to(func, 0,
              rt::Value::dict({{"delay", delay},
                               {"onComplete", func},
                               {"onCompleteParams", params},
                               {"useFrames", useFrames},
                               {"overwrite", 0}}));
}

void Tween::updateAll(const rt::Value&) {
    Engine& e = engine();
    ++e.frame;
    e.sampleClock();
    Stepping stepping(e);
    // Targets that join during the step are first rendered at the next one.
    const std::size_t count = e.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = e.entries[i].get();
        if (entry->dropped) continue;
        const std::uint64_t generation = entry->generation;
        // Newest first, so of two tweens of one property the older one's value shows.
        for (std::size_t k = entry->tweens.size(); k-- > 0;) {
            Tween& tween = *entry->tweens[k];
            const double now = tween._useFrames ? static_cast<double>(e.frame) : e.clock;
            if (tween._active || (!tween._gc && now + TIME_TOLERANCE >= tween._startTime)) {
                const rt::Ptr<Tween> hold = entry->tweens[k];
                hold->renderTime(now - hold->_startTime);
                // The render's functions replaced or dropped this list: the rest of it is gone.
                if (entry->dropped || entry->generation != generation) break;
            } else if (tween._gc) {
                entry->tweens.erase(entry->tweens.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        if (!entry->dropped && entry->tweens.empty()) e.drop(*entry);
    }
}

void Tween::killTweensOf(const rt::Value& target, bool complete) {
    Engine& e = engine();
    const void* key = nullptr;
    switch (target.type()) {
        case rt::Value::Type::Object:
        case rt::Value::Type::Dict:
        case rt::Value::Type::List:
        case rt::Value::Type::Callback: key = targetKey(target); break;
        default: return;
    }
    auto it = e.byTarget.find(key);
    if (it == e.byTarget.end()) return;
    if (complete) {
        Stepping stepping(e);
        const auto tweens = it->second->tweens;
        for (auto t = tweens.rbegin(); t != tweens.rend(); ++t)
            if (!(*t)->_gc) (*t)->complete(false);
        // Completing may have changed the table.
        it = e.byTarget.find(key);
        if (it == e.byTarget.end()) return;
    }
    e.drop(*it->second);
}

void Tween::killAll() {
    Engine& e = engine();
    Stepping stepping(e);
    const std::size_t count = e.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *e.entries[i];
        if (entry.dropped) continue;
        Debug::traceX("Kill the object:", entry.target, "the Tween's length:", entry.tweens.size());
        e.drop(entry);
    }
}

// ---- one tween

Tween::Tween(Token, rt::Value target, double duration, rt::Value variables)
    : _target(std::move(target)), _duration(duration), _variables(std::move(variables)) {
    const rt::Dict& record = _variables.asDict();
    if (_target.isObject()) _object = _target.asObject().get();
    else if (_target.isDict()) _record = _target.dictPtr().get();

    _useFrames = record.get("useFrames").toBool();
    const rt::Value& delay = record.get("delay");
    const rt::Value& immediate = record.get("immediateRender");
    _active = _duration == 0 && !delay.isNil() && delay.toNumber() == 0 && (immediate.isNil() || immediate.toBool());

    const rt::Value& ease = record.get("ease");
    if (ease.isCallback() && ease.asCallback()) {
        if (ease.asCallback() == easeNormal()) _ease = linearEase;
        else if (ease.asCallback() == easeOut_Circ()) _ease = circularOutEase;
        else _customEase = ease.asCallback();
    } else {
        _ease = quadraticOutEase;
    }

    const Engine& e = engine();
    const double wait = delay.isNil() ? 0.0 : delay.toNumber();
    _startTime = (_useFrames ? static_cast<double>(e.frame) : e.clock) + wait;
}

double Tween::ease(double t) const {
    if (_ease) return _ease(t, 0, 1, _duration);
    return _customEase({t, 0, 1, _duration}).toNumber();
}

double Tween::readProperty(const std::string& name, const rt::Member*& member) const {
    member = nullptr;
    if (_object) {
        // Members with a getter and a setter are kept; anything else goes by name (dynamic fields,
        // and the read-only error of a member without a setter).
        const rt::Member* m = _object->classInfo().find(name);
        if (m && m->get && m->set) {
            member = m;
            return m->get(*_object).toNumber();
        }
        return _object->get(name).toNumber();
    }
    if (_record) return _record->get(name).toNumber();
    return NAN;
}

void Tween::writeProperty(const Property& property, double value) const {
    if (_object) {
        if (property.member) property.member->set(*_object, value);
        else _object->set(property.name, value);
    } else if (_record) {
        _record->set(property.name, value);
    }
}

void Tween::init() {
    const rt::Dict& record = _variables.asDict();
    const bool backwards = record.get("runBackwards").toBool();
    _properties.clear();
    for (const auto& [key, value] : record) {
        if (isReserved(key)) continue;
        Property p{key, nullptr, 0, 0};
        p.start = readProperty(key, p.member);
        p.change = value.isNumber() ? value.asNumber() - p.start : value.toNumber();
        if (backwards) {
            p.start += p.change;
            p.change = -p.change;
        }
        _properties.push_back(std::move(p));
    }
    _initialized = true;
}

void Tween::renderTime(double time) {
    if (!_initialized) init();
    if (time + TIME_TOLERANCE >= _duration) {
        time = _duration;
        _ratio = 1;
    } else if (time <= 0) {
        _ratio = 0;
    } else {
        _ratio = ease(time);
    }
    for (const Property& p : _properties) writeProperty(p, p.start + _ratio * p.change);
    callOption(_variables, "onUpdate", "onUpdateParams");
    // A tween that its own update killed stays silent.
    if (time == _duration && !_gc) complete(true);
}

void Tween::complete(bool skipRender) {
    if (!skipRender) {
        renderTime(_duration);
        return;
    }
    kill();
    callOption(_variables, "onComplete", "onCompleteParams");
}

}  // namespace lorvane::utils
