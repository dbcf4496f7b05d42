#include "src/data/games/gameComponent/NumBag.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "runtime/core/Error.hpp"
#include "runtime/core/Value.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::data::games::gameComponent {

void NumBag::fillBag(int low, int high) {
    // Counted in a wider type: a range up to INT_MAX would otherwise wrap before it ends.
    for (long long n = low; n <= high; ++n) _items.push_back(static_cast<double>(n));
}

void NumBag::fillBagArray(const std::vector<double>& numbers) {
    // A draw cuts its item toward zero into an int: refuse what has no such value, before adding any.
    const auto outside = std::find_if(numbers.begin(), numbers.end(), [](double n) {
        return !(n > double(INT_MIN) - 1 && n < double(INT_MAX) + 1);
    });
    if (outside != numbers.end())
        throw rt::Error("NumBag: the number " + rt::Value(*outside).toString() + " is outside the bag's integers");
    _items.insert(_items.end(), numbers.begin(), numbers.end());
}

int NumBag::getRandomItem() {
    if (_items.empty()) return -1;
    const auto position = static_cast<std::size_t>(utils::Random::uniform() * static_cast<double>(_items.size()));
    const double item = _items[position];
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(position));
    return static_cast<int>(std::trunc(item));
}

}  // namespace lorvane::data::games::gameComponent
