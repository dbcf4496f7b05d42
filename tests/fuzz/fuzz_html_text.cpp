// The HTML reader of text fields: anything reads, and the normalised form it writes reads back to
// itself.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/text/HtmlText.hpp"
#include "runtime/text/TextFormat.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const rt::TextFormat defaults = rt::TextFormat::base();
    const bool condenseWhite = data[0] & 1;
    const auto html = fuzz::text(data + 1, size - 1);
    const std::string written = rt::HtmlText::write(rt::HtmlText::parse(html, defaults, condenseWhite));
    const std::string again = rt::HtmlText::write(rt::HtmlText::parse(written, defaults, false));
    if (again != written) {
        std::size_t at = 0;
        while (at < written.size() && at < again.size() && written[at] == again[at]) ++at;
        auto show = [at](const std::string& t) {
            std::string out;
            for (std::size_t i = at; i < t.size() && i < at + 60; ++i)
                out += (unsigned char)t[i] < 0x20 ? "\\x" + std::to_string(int(t[i])) : std::string(1, t[i]);
            return out;
        };
        std::fprintf(stderr, "differs at byte %zu\nwritten:   %s\nread back: %s\n", at, show(written).c_str(),
                     show(again).c_str());
        std::abort();
    }
    return 0;
}
