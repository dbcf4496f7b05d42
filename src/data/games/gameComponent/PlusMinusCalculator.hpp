#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"

namespace rt {
class TextField;
}

namespace lorvane::data::games::gameComponent {

/// The editor-made calculator that adds and subtracts whole numbers
/// ("com.lorvane.data.games.gameComponent.PlusMinusCalculator"). Its art holds the display `txtDisplay`,
/// the digit keys "bt0" to "bt9" (each optional) and the keys `btEquals`, `btPlus`, `btMinus` and
/// `btClear` (all needed). Numbers are whole; the decimals only change how they are shown (125 with two
/// decimals shows as 1.25).
///
///     calculator->set("maxEntryDigits", 2);   // entries of at most two digits
///     calculator->set("decimalPlaces", 2);    // shown as money
class PlusMinusCalculator : public rt::Clip {
    RT_OBJECT(PlusMinusCalculator, rt::Clip)

public:
    static void describe(rt::ClassBuilder<PlusMinusCalculator>& b);
    /// Zero decimals, cleared, every key present wired. Throws an rt::Error when an operation key is
    /// missing.
    void onCreate() override;

    /// Sets the decimals shown and refreshes the display.
    void setDecimalPlaces(int decimals);
    /// The digit limit of one entry, 1 to 9 (an rt::Error otherwise); unset, an entry takes one digit.
    void setMaxEntryDigits(int digits);
    /// Clears the calculator (as the clear key).
    void clear();
    /// Makes `clip` take the pointer, with its children taking none, under a hand cursor.
    static void setToButton(rt::Container& clip);

    /// The keys, as a click runs them.
    void pressDigit(int digit);
    void pressEquals();
    void pressPlus() { operationKey(1); }
    void pressMinus() { operationKey(-1); }

    [[nodiscard]] std::int64_t currentNum() const { return _currentNum; }
    [[nodiscard]] std::int64_t currentTotal() const { return _currentTotal; }
    /// The sign the next entry is added with: 1 plus, -1 minus, 0 none.
    [[nodiscard]] int lastOperation() const { return _lastOperation; }
    [[nodiscard]] int numDecimalPlaces() const { return _numDecimalPlaces; }
    [[nodiscard]] int maxDigits() const { return _maxDigits; }
    /// 10 to the power maxDigits, minus 1 (0 while unset).
    [[nodiscard]] std::int64_t maxEntry() const { return _maxEntry; }

    /// `value` divided by 10 to the power `decimals`, with exactly that many decimals ("-0.03").
    [[nodiscard]] static std::string formatFixed(std::int64_t value, int decimals);

private:
    void operationKey(int sign);
    void show(std::int64_t value);
    void setDigitKeysEnabled(bool enabled);
    rt::Ptr<rt::Container> key(const std::string& name, bool needed) const;

    // Totals are 64-bit so that nine-digit entries added up many times cannot overflow.
    std::int64_t _currentNum = 0;
    std::int64_t _currentTotal = 0;
    int _lastOperation = 1;
    int _numDecimalPlaces = 0;
    int _maxDigits = 0;
    std::int64_t _maxEntry = 0;
    std::int64_t _shown = 0;
    rt::Ptr<rt::TextField> _txtDisplay;
    std::vector<rt::Ptr<rt::Container>> _digitKeys;
};

}  // namespace lorvane::data::games::gameComponent
