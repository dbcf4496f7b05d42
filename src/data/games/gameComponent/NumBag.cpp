#include "src/data/games/gameComponent/NumBag.hpp"

#include <cmath>

#include "src/utils/Random.hpp"

namespace lorvane::data::games::gameComponent {

void NumBag::fillBag(int low, int high) {
    for (int n = low; n <= high; ++n) _items.push_back(n);
}

void NumBag::fillBagArray(const std::vector<double>& numbers) {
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
