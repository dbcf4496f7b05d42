/*
 * Parses the command line into one options object and keeps the options of the run for the whole
 * process. The parser walks the arguments once, with one index that also moves past the values of
 * options. Rules that concern several options are checked after the walk, so the order of the
 * arguments does not matter to them. The first mistake ends the parse and returns no options.
 */
#include "runtime/app/LaunchOptions.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rt {
namespace {

// Built on first use, so the defaults are there even when nothing was set. Setting assigns into
// this same object, so a reference taken earlier sees the new values; there is no lock around it.
LaunchOptions& stored() {
    static LaunchOptions options;
    return options;
}

// The options that take one text.
const std::pair<const char*, std::string LaunchOptions::*> TEXT_OPTIONS[] = {
    {"--app", &LaunchOptions::appDir},         {"--module", &LaunchOptions::module},
    {"--game", &LaunchOptions::game},          {"--input", &LaunchOptions::inputFile},
    {"--audio-out", &LaunchOptions::audioOut}, {"--mic", &LaunchOptions::mic},
    {"--save-dir", &LaunchOptions::saveDir},
};

// Zero is accepted. "2s", "inf" and negative numbers are not.
bool parseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

// from_chars reads no sign into an unsigned number, so "-1" fails, as does a count too large for
// 64 bits.
bool parseCount(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

}  // namespace

const LaunchOptions& LaunchOptions::current() {
    return stored();
}
void LaunchOptions::setCurrent(LaunchOptions options) {
    stored() = std::move(options);
}

std::string LaunchOptions::usage() {
    return "usage: lorvane [--app DIR] [--module ID | --game ID | PACKAGE]\n"
           "               [--headless] [--frames N | --seconds S] [--realtime]\n"
           "               [--input FILE] [--screenshot-at T FILE] [--audio-out FILE.wav] [--mic FILE.wav]\n"
           "               [--save-dir DIR] [--os-name NAME] [--touch finger|stylus|none]\n";
}

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    std::size_t i = 0;
    // Moves `i` onto the value, and the loop's own ++i then steps past it. The next argument is
    // taken even if it starts with a dash; an empty one counts as missing.
    auto value = [&](const std::string& option, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = option + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        // Stays bound to the option itself when `value` moves `i`, so messages name the option and
        // not its value.
        const std::string& a = args[i];
        std::string v;
        const auto text = std::find_if(std::begin(TEXT_OPTIONS), std::end(TEXT_OPTIONS),
                                       [&](const auto& t) { return a == t.first; });
        if (text != std::end(TEXT_OPTIONS)) {
            // Writes straight into the field the table points at, so when an option is repeated
            // the last value stays.
            if (!value(a, o.*(text->second))) return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            // Does not end the parse: a mistake elsewhere on the line still fails it.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--os-name") {
            if (!value(a, v)) return std::nullopt;
            o.osName = v;
        } else if (a == "--frames") {
            std::uint64_t n = 0;
            if (!value(a, v)) return std::nullopt;
            if (!parseCount(v, n)) {
                error = "--frames needs a whole number above 0, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(a, v)) return std::nullopt;
            if (!parseSeconds(v, s)) {
                error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--screenshot-at") {
            ScreenshotRequest shot;
            if (!value(a, v)) return std::nullopt;
            if (!parseSeconds(v, shot.seconds)) {
                error = "--screenshot-at needs a time in seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            // The second value of the same option: in "--screenshot-at 2 shot.png" the first call
            // took "2" and this one takes the file. The request is added only when both are there.
            if (!value(a, shot.file)) return std::nullopt;
            o.screenshots.push_back(std::move(shot));
        } else if (a == "--touch") {
            TouchscreenType t{};
            if (!value(a, v)) return std::nullopt;
            if (!touchscreenTypeFromName(v, t)) {
                error = "--touch is finger, stylus or none, not \"" + v + "\"";
                return std::nullopt;
            }
            // A lone "-" is too short to be an option and is taken as the package.
            o.touch = t;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.package.empty()) {
            o.package = a;
        } else {
            error = "one package to start, not \"" + o.package + "\" and \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Adds up the bools, so --module together with a package gives 2 and is refused; 0 is allowed.
    const int starts = !o.module.empty() + !o.game.empty() + !o.package.empty();
    if (starts > 1) {
        error = "start one thing: --module, --game or a package";
        return std::nullopt;
    }
    // Tests whether the options were given, not their values: --seconds 0 counts as given here and
    // in the headless check below.
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    if (!o.headless &&
        (o.frames || o.seconds || o.realtime || !o.inputFile.empty() || !o.screenshots.empty())) {
        error = "--frames, --seconds, --realtime, --input and --screenshot-at need --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace rt
