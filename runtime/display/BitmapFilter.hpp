#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Object.hpp"

namespace rt {

/// The base of the filters a display object can carry (drop shadow, glow, colour matrix, blur). A
/// display object keeps its own copies: code reads the list, changes it and sets it back.
class BitmapFilter : public Object {
    RT_OBJECT(BitmapFilter, Object)

public:
    [[nodiscard]] virtual std::shared_ptr<BitmapFilter> clone() const = 0;
};

using FilterList = std::vector<std::shared_ptr<BitmapFilter>>;

/// Copies of every filter of `list`.
[[nodiscard]] FilterList cloneFilters(const FilterList& list);

}  // namespace rt
