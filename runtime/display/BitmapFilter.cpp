/*
 * Deep-copies a filter list in order; null entries are dropped, so the copy may be shorter.
 */
#include "runtime/display/BitmapFilter.hpp"

namespace rt {

FilterList cloneFilters(const FilterList& list) {
    FilterList copy;
    copy.reserve(list.size());
    for (const auto& f : list)
        if (f) copy.push_back(f->clone());
    return copy;
}

}  // namespace rt
