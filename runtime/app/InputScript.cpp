/*
 * Turns the text of an input script into a list of steps ordered by time. Loading reads the whole
 * file and hands its bytes to the parser, which cuts words off the front of each line: first the
 * time, then the kind, then what the kind's table row asks for. Whatever is left on the line after
 * that is a mistake. The first mistake ends the parse with a message naming its line, and no
 * partial script is returned.
 */
#include "runtime/app/InputScript.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "runtime/core/RegularFile.hpp"
#include "runtime/event/Keyboard.hpp"

namespace rt {
namespace {

struct NamedKey {
    const char* name;
    unsigned keyCode;
    unsigned charCode;
};

// Names are compared exactly, so "enter" is not found here and the step is refused.
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", Keyboard::ENTER, 13},   {"Escape", Keyboard::ESCAPE, 27}, {"Tab", Keyboard::TAB, 9},
    {"Backspace", Keyboard::BACKSPACE, 8}, {"Space", Keyboard::SPACE, 32}, {"Delete", Keyboard::DELETE, 127},
    {"Left", Keyboard::LEFT, 0},      {"Up", Keyboard::UP, 0},         {"Right", Keyboard::RIGHT, 0},
    {"Down", Keyboard::DOWN, 0},      {"Home", Keyboard::HOME, 0},     {"End", Keyboard::END, 0},
    {"Shift", Keyboard::SHIFT, 0},    {"Control", Keyboard::CONTROL, 0},
};

struct KindName {
    const char* name;
    InputStep::Kind kind;
    int numbers;  // pointer coordinates and wheel lines it takes
};

constexpr KindName KINDS[] = {
    {"down", InputStep::Kind::Down, 2},
    {"move", InputStep::Kind::Move, 2},
    {"up", InputStep::Kind::Up, 2},
    {"click", InputStep::Kind::Click, 2},
    {"wheel", InputStep::Kind::Wheel, 3},
    {"key", InputStep::Kind::Key, 0},
    {"text", InputStep::Kind::Text, 0},
    {"activate", InputStep::Kind::Activate, 0},
    {"deactivate", InputStep::Kind::Deactivate, 0},
    {"screenshot", InputStep::Kind::Screenshot, 0},
    {"quit", InputStep::Kind::Quit, 0},
};

// The whole word has to be a number: "1.5x" and "" fail. from_chars also reads "inf" and "nan",
// which isfinite turns away. `out` may have changed even when this returns false.
bool number(std::string_view word, double& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

// The casts matter because isspace is undefined for negative char values, which bytes of non-ASCII
// text can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The next word of `rest`, taken off it.
std::string_view word(std::string_view& rest) {
    // Gives "" once the line is used up, which the callers then report as a bad time, step, number
    // or key. The result is a view into the script text, not a copy.
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end);
    return w;
}

// Tries a key name, then a single character, then a numeric key code, and the order decides what
// digits mean. "5" is the character 5 (both codes 53), while "13" is key code 13 with charCode
// left at 0.
bool key(std::string_view name, InputStep& step) {
    for (const auto& k : NAMED_KEYS)
        if (name == k.name) {
            step.keyCode = k.keyCode;
            step.charCode = k.charCode;
            return true;
        }
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        step.charCode = c;
        // Letters take the key code of their capital: "a" gives charCode 97 and keyCode 65.
        step.keyCode = std::isalpha(c) ? static_cast<unsigned>(std::toupper(c)) : c;
        return true;
    }
    double code = 0;
    // The range is checked before the cast, since converting a double that does not fit an
    // unsigned is undefined.
    if (number(name, code) && code >= 0 && code == std::floor(code) && code <= double(UINT_MAX)) {
        step.keyCode = static_cast<unsigned>(code);
        return true;
    }
    return false;
}

// A whole number beyond what the step's field holds: named, not converted.
std::string outOfRange(std::string_view what, std::string_view word) {
    return std::string(what) + " \"" + std::string(word) + "\" is out of range";
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline. Without this case npos + 1 would wrap to 0, nothing
        // would be taken off and the loop would not end.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        InputStep step;
        step.line = lineNumber;
        double seconds = 0;
        const std::string_view time = word(line);
        if (!number(time, seconds) || seconds < 0)
            return fail("a step starts with its time in seconds, not \"" + std::string(time) + "\"");
        step.at = seconds * 1000;

        const std::string_view kindWord = word(line);
        const auto kind = std::find_if(std::begin(KINDS), std::end(KINDS),
                                       [&](const auto& k) { return kindWord == k.name; });
        if (kind == std::end(KINDS)) return fail("unknown step \"" + std::string(kindWord) + "\"");
        step.kind = kind->kind;

        // Kinds that take fewer numbers leave the rest at 0, so the wheel range check below lets
        // them pass.
        double values[3] = {0, 0, 0};
        std::string_view words[3];
        for (int n = 0; n < kind->numbers; ++n) {
            words[n] = word(line);
            if (!number(words[n], values[n]))
                return fail(std::string(kind->name) + " needs " +
                            (kind->numbers == 3 ? "x, y and lines" : "x and y"));
        }
        step.x = values[0];
        step.y = values[1];
        // The limits are those of the value after the cast has cut its fraction: -2.7 lines become
        // -2, and anything that would not fit an int is refused first.
        if (!(values[2] > double(INT_MIN) - 1 && values[2] < double(INT_MAX) + 1))
            return fail(outOfRange("wheel turn", words[2]));
        step.delta = static_cast<int>(values[2]);

        switch (step.kind) {
            case InputStep::Kind::Key: {
                const std::string_view name = word(line);
                double code = 0;
                // Only whole numbers too large for a key code get this message, such as
                // 4294967296. Others that do not fit, such as -1 or 2.5, are left to the general
                // message below.
                if (number(name, code) && code == std::floor(code) && code > double(UINT_MAX))
                    return fail(outOfRange("key code", name));
                if (!key(name, step))
                    return fail("key needs a character, a key code or a key name, not \"" +
                                std::string(name) + "\"");
                break;
            }
            case InputStep::Kind::Text:
                // Takes the rest of the line as it stands, inner spaces and "#" included, with
                // only the ends trimmed. Emptying `line` afterwards keeps the check for leftover
                // words from refusing it.
                step.text = std::string(trim(line));
                line = {};
                if (step.text.empty()) return fail("text needs the text to type");
                break;
            case InputStep::Kind::Screenshot:
                step.text = std::string(trim(line));
                line = {};
                if (step.text.empty()) return fail("screenshot needs a file");
                break;
            default:
                break;
        }
        // Catches surplus words, such as the 7 in "1 click 100 550 7".
        if (!trim(line).empty())
            return fail("more than " + std::string(kind->name) + " takes: \"" + std::string(trim(line)) +
                        "\"");
        script.steps.push_back(std::move(step));
    }
    // Has to be stable: std::sort could put an up before its down when both have the same time.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readRegularFile(path, MAX_FILE_BYTES, bytes, why)) {
        error = "can not read the input script " + path + ": " + why;
        return std::nullopt;
    }
    auto script = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!script) error = path + ", " + error;
    return script;
}

}  // namespace rt
