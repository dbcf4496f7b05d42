/*
 * Keeps a running total to which each finished entry is added with the sign chosen before it.
 * Digit keys build the current entry; equals, plus and minus fold it into the total through
 * pressEquals, and plus and minus then set the sign for the next one. Values reach the display
 * through show, which remembers the raw integer so that a change of decimals can redraw it.
 * onCreate must find the display and wire the keys before clicks have an effect.
 */
#include "src/data/games/gameComponent/PlusMinusCalculator.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::data::games::gameComponent {

void PlusMinusCalculator::describe(rt::ClassBuilder<PlusMinusCalculator>& b) {
    b.property("decimalPlaces", &PlusMinusCalculator::numDecimalPlaces, &PlusMinusCalculator::setDecimalPlaces)
        .property("maxEntryDigits", &PlusMinusCalculator::maxDigits, &PlusMinusCalculator::setMaxEntryDigits)
        .property(
            "ClearValue", [](PlusMinusCalculator&) { return rt::Value(); },
            [](PlusMinusCalculator& c, const rt::Value&) { c.clear(); })
        .property("currentNum", [](PlusMinusCalculator& c) { return rt::Value(static_cast<double>(c.currentNum())); })
        .property("currentTotal",
                  [](PlusMinusCalculator& c) { return rt::Value(static_cast<double>(c.currentTotal())); })
        .property("lastOperation", &PlusMinusCalculator::lastOperation)
        .method("setToButton", [](PlusMinusCalculator&, const rt::Args& a) {
            if (auto clip = a.empty() ? nullptr : a[0].as<rt::Container>()) setToButton(*clip);
            return rt::Value();
        });
}

rt::Ptr<rt::Container> PlusMinusCalculator::key(const std::string& name, bool needed) const {
    auto found = std::dynamic_pointer_cast<rt::Container>(getChildByName(name));
    if (!found && needed) throw rt::Error("PlusMinusCalculator: no key " + name);
    return found;
}

void PlusMinusCalculator::onCreate() {
    // Looked up before clear, which already shows 0. Without this field the calculator still
    // counts and show skips the drawing.
    _txtDisplay = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txtDisplay"));
    _numDecimalPlaces = 0;
    clear();

    std::weak_ptr<rt::Object> weak = weak_from_this();
    // The listener sits on a child key, so it holds the calculator weakly; a strong pointer would
    // let the two keep each other alive.
    auto onKey = [weak](void (*run)(PlusMinusCalculator&, rt::Container&)) {
        return rt::listener<rt::MouseEvent>([weak, run](rt::MouseEvent& e) {
            auto self = std::static_pointer_cast<PlusMinusCalculator>(weak.lock());
            auto key = std::dynamic_pointer_cast<rt::Container>(e.currentTarget());
            if (self && key) run(*self, *key);
        });
    };
    auto wire = [](rt::Container& key, const rt::Callback& onClick) {
        key.addEventListener(rt::MouseEvent::CLICK, onClick);
        setToButton(key);
    };

    _digitKeys.clear();
    for (int digit = 0; digit <= 9; ++digit) {
        auto digitKey = key("bt" + std::to_string(digit), false);
        // A missing key is stored as null, so an index in `_digitKeys` equals its digit.
        _digitKeys.push_back(digitKey);
        if (!digitKey) continue;
        wire(*digitKey, onKey([](PlusMinusCalculator& self, rt::Container& pressed) {
                 if (!pressed.enabled()) return;
                 // The digit is the last character of the key's name: "bt7" gives 7.
                 self.pressDigit(pressed.name().back() - '0');
             }));
    }
    wire(*key("btEquals", true), onKey([](PlusMinusCalculator& self, rt::Container&) { self.pressEquals(); }));
    wire(*key("btPlus", true), onKey([](PlusMinusCalculator& self, rt::Container&) { self.pressPlus(); }));
    wire(*key("btMinus", true), onKey([](PlusMinusCalculator& self, rt::Container&) { self.pressMinus(); }));
    wire(*key("btClear", true), onKey([](PlusMinusCalculator& self, rt::Container&) { self.clear(); }));
}

void PlusMinusCalculator::setDecimalPlaces(int decimals) {
    _numDecimalPlaces = decimals;
    // Redraws the last shown value, which may be either the entry or the total.
    show(_shown);
}

void PlusMinusCalculator::setMaxEntryDigits(int digits) {
    if (digits < 1 || digits > 9)
        throw rt::Error("PlusMinusCalculator: the digit limit must lie from 1 to 9, not " + std::to_string(digits));
    _maxDigits = digits;
    // For 2 digits this goes 1, 10, 100 and ends at 99.
    _maxEntry = 1;
    for (int i = 0; i < digits; ++i) _maxEntry *= 10;
    _maxEntry -= 1;
}

void PlusMinusCalculator::clear() {
    _lastOperation = 1;
    _currentNum = 0;
    _currentTotal = 0;
    show(0);
    setDigitKeysEnabled(true);
}

void PlusMinusCalculator::setToButton(rt::Container& clip) {
    clip.setMouseEnabled(true);
    clip.setMouseChildren(false);
    clip.setButtonMode(true);
    clip.setUseHandCursor(true);
}

void PlusMinusCalculator::pressDigit(int digit) {
    _currentNum = _currentNum * 10 + digit;
    show(_currentNum);
    // The keys stay on only while another digit still fits. With a limit of 99, entry 4 gives 40
    // and keeps them on; entry 47 gives 470 and turns them off. An entry of 0 keeps them on once a
    // limit is set.
    setDigitKeysEnabled(_currentNum * 10 < _maxEntry);
}

void PlusMinusCalculator::pressEquals() {
    _currentTotal += _currentNum * _lastOperation;
    show(_currentTotal);
    // Entry and sign both drop to 0, so pressing equals again adds nothing.
    _currentNum = 0;
    _lastOperation = 0;
    setDigitKeysEnabled(true);
}

// The sign must be set after pressEquals, which resets it to 0. For 7 - 2 =, minus adds 7 and
// stores -1, then equals adds 2 * -1 and shows 5. A second operation key in a row only replaces
// the sign.
void PlusMinusCalculator::operationKey(int sign) {
    pressEquals();
    _lastOperation = sign;
    _currentNum = 0;
}

std::string PlusMinusCalculator::formatFixed(std::int64_t value, int decimals) {
    if (decimals <= 0) return std::to_string(value);
    // Written from the digits, so no binary fraction can round 0.05 into 0.04.
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Pads until one digit stands left of the point: -3 with two decimals becomes "003", then
    // "0.03", then "-0.03".
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return value < 0 ? "-" + digits : digits;
}

void PlusMinusCalculator::show(std::int64_t value) {
    _shown = value;
    if (_txtDisplay) _txtDisplay->setText(formatFixed(value, _numDecimalPlaces));
}

void PlusMinusCalculator::setDigitKeysEnabled(bool enabled) {
    for (const auto& digitKey : _digitKeys)
        if (digitKey) digitKey->setEnabled(enabled);
}

}  // namespace lorvane::data::games::gameComponent
