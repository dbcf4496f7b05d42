#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Value.hpp"

namespace lorvane {

/// The kind of value a tracking item holds; a value of another kind is refused.
enum class TrackingType {
    Text,    ///< a text
    YesNo,   ///< true or false
    Number,  ///< any number
    Bytes,   ///< an rt::ByteArray
    Table,   ///< a dict
};

/// A copy of one tracking item, as a host reads it.
struct TrackingItem {
    std::string name;
    TrackingType type;
    rt::Value value;
};

/// The tracking record of one module run, in memory only: typed items in a fixed order, set or
/// incremented only with values of the item's type, read as copies, and a screen clock that credits
/// the time spent on each screen label to a per-screen record in "screenData". Its clock is the
/// loop's millisecond clock, so time while the app is inactive counts. Main thread only.
///
///     TrackingData record;
///     record.setTrackingItem(TrackingDataItem::TEST_STAR_GET, 3);     // true
///     record.setTrackingItem(TrackingDataItem::TEST_STAR_GET, "3");   // false: not a number
///     record.setTrackingScreenItem("A", "", {});                      // starts A's clock
class TrackingData {
public:
    /// Registers the fifteen items of the app, in their order; the record's start is now.
    TrackingData();

    /// Milliseconds since the record was made.
    [[nodiscard]] std::int64_t totalDuration() const;
    /// The label of the screen whose clock runs ("" for none).
    [[nodiscard]] const std::string& screenLabel() const { return _screenLabel; }

    /// Appends an item; false when the name is registered already.
    bool addTrackingItem(const std::string& name, TrackingType type, rt::Value value);
    /// False when the name is not registered.
    bool removeTrackingItem(std::string_view name);
    /// A copy of the item whose value can be changed freely; none for an unregistered name. Reading
    /// "totalDuration" refreshes it; reading "screenData" first credits the running screen.
    [[nodiscard]] std::optional<TrackingItem> getTrackingItem(std::string_view name);
    [[nodiscard]] std::vector<TrackingItem> getAllTrackingItems();

    /// Stores the value when the item exists and the value is of its type; false otherwise.
    bool setTrackingItem(std::string_view name, const rt::Value& value);
    /// Adds the amount to a number item or appends a text amount to a text item, under the same
    /// condition; false otherwise.
    bool incrementTrackingItem(std::string_view name, const rt::Value& amount = 1);

    /// Runs the screen clock for `label` (switching to it, or crediting it when it runs already), then,
    /// with a key, sets that key of the label's record. False for the label "noLabel", which restarts
    /// the clock and credits nothing.
    bool setTrackingScreenItem(const std::string& label, std::string_view key, const rt::Value& value);
    /// As setTrackingScreenItem, adding the amount to the key.
    bool incrementTrackingScreenItem(const std::string& label, std::string_view key, const rt::Value& amount = 1);

    /// The reset for a restart: credits the running screen, stops the clock and sets the stars and the
    /// chosen reward and feeling back; totals, counts, texts and per-screen records stay.
    void resetTrackingItems();

private:
    struct Item {
        std::string name;
        TrackingType type;
        rt::Value value;
    };
    [[nodiscard]] Item* find(std::string_view name);
    bool screenClock(const std::string& label, std::string_view key, const rt::Value& value, bool increment);

    std::vector<Item> _items;
    std::int64_t _startTime;
    std::string _screenLabel;
    std::int64_t _screenEnterTime = 0;
};

}  // namespace lorvane
