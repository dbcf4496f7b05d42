/*
 * Holds a list of named, typed values and a stopwatch that credits elapsed milliseconds to the
 * record of the current screen label. Writers look an item up by name and check the new value's
 * type before storing it, while readers get copies. The stopwatch state is the running label plus
 * the time of its last credit, and screenClock() handles both for the per-screen setters, for
 * reads of the screen table and for the reset. A label has to be credited before the clock moves
 * to another one, or its last stretch of time is lost.
 */
#include "src/TrackingData.hpp"

#include <cmath>

#include "runtime/core/ByteArray.hpp"
#include "runtime/time/Loop.hpp"
#include "src/SelfReflectionType.hpp"
#include "src/TestRewardType.hpp"
#include "src/TrackingDataItem.hpp"

namespace lorvane {
namespace {

// Rounds the loop time down to a whole millisecond, so differences between two readings are
// integers.
std::int64_t now() { return static_cast<std::int64_t>(std::floor(rt::Loop::main().now())); }

bool isOfType(const rt::Value& value, TrackingType type) {
    switch (type) {
        case TrackingType::Text: return value.isString();
        case TrackingType::YesNo: return value.isBool();
        case TrackingType::Number: return value.isNumber();
        case TrackingType::Bytes: return value.as<rt::ByteArray>() != nullptr;
        case TrackingType::Table: return value.isDict();
    }
    return false;
}

// Byte arrays go through their own copy() and other values through deepCopy(), so a reader's
// changes do not reach the stored item.
rt::Value copyOf(const rt::Value& value) {
    if (auto bytes = value.as<rt::ByteArray>()) return bytes->copy();
    return value.deepCopy();
}

}  // namespace

TrackingData::TrackingData() : _startTime(now()) {
    using I = TrackingDataItem;
    addTrackingItem(I::LANGUAGE_CODE, TrackingType::Text, "");
    addTrackingItem(I::TEACHER_MODE, TrackingType::YesNo, false);
    addTrackingItem(I::MODULE_NAME, TrackingType::Text, "");
    addTrackingItem(I::PRACTICE_STAR_GET, TrackingType::Number, 0);
    addTrackingItem(I::PRACTICE_STAR_TOTAL, TrackingType::Number, 0);
    addTrackingItem(I::TEST_STAR_GET, TrackingType::Number, 0);
    addTrackingItem(I::TEST_STAR_TOTAL, TrackingType::Number, 0);
    addTrackingItem(I::TEST_REWARD_TYPE, TrackingType::Text, TestRewardType::NONE);
    addTrackingItem(I::BTN_TRY_AGAIN_PRESSED, TrackingType::Number, 0);
    addTrackingItem(I::BTN_START_AGAIN_PRESSED, TrackingType::Number, 0);
    addTrackingItem(I::SELF_REFLECTION_TYPE, TrackingType::Text, SelfReflectionType::NONE);
    addTrackingItem(I::SELF_REFLECTION_TEXT, TrackingType::Text, "");
    // The null start value gets in because addTrackingItem() does not compare the value with the
    // type.
    addTrackingItem(I::SELF_REFLECTION_AUDIO, TrackingType::Bytes, rt::Value::null);
    addTrackingItem(I::TOTAL_DURATION, TrackingType::Number, 0);
    // This must start as a dict, since screenClock() gives up when the item holds anything else.
    addTrackingItem(I::SCREEN_DATA, TrackingType::Table, rt::Value::dict());
}

std::int64_t TrackingData::totalDuration() const { return now() - _startTime; }

// The pointer aims into the vector, so it must not be kept across adding or removing an item.
TrackingData::Item* TrackingData::find(std::string_view name) {
    for (auto& item : _items)
        if (item.name == name) return &item;
    return nullptr;
}

bool TrackingData::addTrackingItem(const std::string& name, TrackingType type, rt::Value value) {
    if (find(name)) return false;
    _items.push_back({name, type, std::move(value)});
    return true;
}

bool TrackingData::removeTrackingItem(std::string_view name) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        if (it->name != name) continue;
        // Erasing invalidates the iterator, hence the immediate return; the remaining items keep
        // their order.
        _items.erase(it);
        return true;
    }
    return false;
}

std::optional<TrackingItem> TrackingData::getTrackingItem(std::string_view name) {
    Item* item = find(name);
    if (!item) return std::nullopt;
    if (name == TrackingDataItem::TOTAL_DURATION) item->value = totalDuration();
    // Crediting also moves the clock's start forward, so repeated reads do not count time twice:
    // entered at 1000, a read at 1600 credits 600 and a read at 1900 adds 300, giving 900.
    if (name == TrackingDataItem::SCREEN_DATA && !_screenLabel.empty()) screenClock(_screenLabel, {}, {}, false);
    return TrackingItem{item->name, item->type, copyOf(item->value)};
}

std::vector<TrackingItem> TrackingData::getAllTrackingItems() {
    std::vector<TrackingItem> all;
    all.reserve(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) all.push_back(*getTrackingItem(std::string(_items[i].name)));
    return all;
}

bool TrackingData::setTrackingItem(std::string_view name, const rt::Value& value) {
    Item* item = find(name);
    if (!item || !isOfType(value, item->type)) return false;
    item->value = value;
    return true;
}

bool TrackingData::incrementTrackingItem(std::string_view name, const rt::Value& amount) {
    Item* item = find(name);
    if (!item || !isOfType(amount, item->type)) return false;
    // Only numbers and texts can grow; the other kinds pass the type check above and still end in
    // false. The default amount 1 is a number, so a text item refuses it.
    if (item->type == TrackingType::Number) item->value = item->value.toNumber() + amount.asNumber();
    else if (item->type == TrackingType::Text) item->value = item->value.toString() + amount.asString();
    else return false;
    return true;
}

bool TrackingData::setTrackingScreenItem(const std::string& label, std::string_view key, const rt::Value& value) {
    return screenClock(label, key, value, false);
}

bool TrackingData::incrementTrackingScreenItem(const std::string& label, std::string_view key,
                                               const rt::Value& amount) {
    return screenClock(label, key, amount, true);
}

bool TrackingData::screenClock(const std::string& label, std::string_view key, const rt::Value& value,
                               bool increment) {
    using I = TrackingDataItem;
    const std::int64_t t = now();
    if (label == I::NO_LABEL) {
        _screenEnterTime = t;
        _screenLabel = I::NO_LABEL;
        return false;
    }
    Item* screens = find(I::SCREEN_DATA);
    // Leaves before the label or the time is touched, so a failed call does not disturb the
    // running clock.
    if (!screens || !screens->value.isDict()) return false;
    rt::Dict& table = screens->value.asDict();
    if (!table.has(label))
        table.set(label, rt::Value::dict({{I::SCREEN_DURATION, 0}, {I::BTN_HELP_PRESSED, 0}, {I::BTN_REPLAY_PRESSED, 0}}));
    rt::Dict& record = table[label].asDict();

    if (label != _screenLabel) {
        // The clock switches: time since the previous credit goes to no screen.
        _screenLabel = label;
    } else {
        // Credit needs the same label twice in a row. With A at 0, A at 500, B at 800 and B at
        // 1000, A gets 500, B gets 200 and the 300 before the switch are dropped.
        record.set(I::SCREEN_DURATION, record.get(I::SCREEN_DURATION).toNumber() + static_cast<double>(t - _screenEnterTime));
    }
    _screenEnterTime = t;

    // An empty key means the call was only about the clock.
    if (key.empty()) return true;
    if (increment) {
        // A key the record does not have yet counts from 0.
        const rt::Value& current = record.get(key);
        record.set(key, (current.isNil() ? 0.0 : current.toNumber()) + value.toNumber());
    } else {
        record.set(key, value);
    }
    return true;
}

void TrackingData::resetTrackingItems() {
    using I = TrackingDataItem;
    // The credit must come before the label is cleared. Afterwards even the same label counts as a
    // switch, so time between the reset and the next screen call is not credited.
    if (!_screenLabel.empty()) screenClock(_screenLabel, {}, {}, false);
    _screenLabel.clear();
    setTrackingItem(I::PRACTICE_STAR_GET, 0);
    setTrackingItem(I::TEST_STAR_GET, 0);
    setTrackingItem(I::TEST_REWARD_TYPE, TestRewardType::NONE);
    setTrackingItem(I::SELF_REFLECTION_TYPE, SelfReflectionType::NONE);
}

}  // namespace lorvane
