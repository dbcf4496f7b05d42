#pragma once
#include <charconv>
#include <cstdint>
#include <system_error>

namespace rt {

/// Reads the number at the start of [begin, end) exactly as std::from_chars does for a double (a leading '-',
/// no '+', the longest number that reads; the same value to the last bit). Most numbers of a package are
/// short plain decimals ("12", "-0.25"): those it reads itself, the rest it leaves to from_chars.
[[nodiscard]] inline std::from_chars_result readNumber(const char* begin, const char* end, double& v) {
    // Up to 15 digits the digits make a whole number that a double holds exactly, and so does its power of
    // ten: their quotient is the correctly rounded value, as from_chars gives it.
    static constexpr double POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* const first = p;
    std::uint64_t digits = 0;
    unsigned digit = 0;
    while (p != end && (digit = static_cast<unsigned char>(*p) - unsigned('0')) < 10) {
        digits = digits * 10 + digit;
        ++p;
    }
    long count = p - first, fraction = 0;
    if (p != end && *p == '.') {
        const char* const point = ++p;
        while (p != end && (digit = static_cast<unsigned char>(*p) - unsigned('0')) < 10) {
            digits = digits * 10 + digit;
            ++p;
        }
        fraction = p - point;
        count += fraction;
        // "5." and "." are from_chars's to judge.
        if (fraction == 0) count = 0;
    }
    // An exponent ('e' or 'E') is from_chars's too, but a text that starts with none of what it reads (a digit, a
    // point, "inf", "nan") is no number.
    if (static_cast<unsigned long>(count - 1) >= 15 || (p != end && (*p | 0x20) == 'e')) {
        if (p == first && (p == end || (*p != '.' && (*p | 0x20) != 'i' && (*p | 0x20) != 'n'))) return {begin, std::errc::invalid_argument};
        return std::from_chars(begin, end, v);
    }
    // Below 10^15: a signed whole number, which turns into a double in one step.
    double value = static_cast<double>(static_cast<std::int64_t>(digits));
    if (fraction) value /= POWERS[fraction];
    v = negative ? -value : value;
    return {p, std::errc()};
}

}  // namespace rt
