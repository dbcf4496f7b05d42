#pragma once
#include <cstddef>
#include <vector>

namespace lorvane::data::games::gameComponent {

/// A bag of numbers drawn at random without putting back, so a picture, shape or topic comes at most
/// once per screen. Filling appends at the end; a draw takes out one item and the others keep their
/// order. A number put in twice stands in the bag twice.
///
///     NumBag bag;
///     bag.fillBag(1, 9);
///     int picture = bag.getRandomItem();   // 1 to 9, each once over nine draws; then -1
class NumBag {
public:
    NumBag() = default;

    /// The number of items left.
    [[nodiscard]] std::size_t size() const { return _items.size(); }
    /// Appends low, low + 1, ..., high; nothing when low > high.
    void fillBag(int low, int high);
    /// Appends the numbers in their order. Throws an rt::Error naming the first number that is not finite
    /// or whose whole part is no int, and adds nothing then.
    void fillBagArray(const std::vector<double>& numbers);
    /// -1 when the bag is empty; otherwise one item at a uniformly drawn position, taken out and cut
    /// toward zero.
    [[nodiscard]] int getRandomItem();
    void emptyBag() { _items.clear(); }

private:
    std::vector<double> _items;
};

}  // namespace lorvane::data::games::gameComponent
