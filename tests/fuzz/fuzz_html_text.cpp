// The HTML reader of text fields: anything reads, and the normalised form it writes reads back to
// itself, through the reader alone and through a text field (whose setter and getter keep their own
// copy of the text and its formats).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/text/HtmlText.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"
#include "tests/fuzz/FuzzInput.hpp"

namespace {

void expectSame(const std::string& written, const std::string& again) {
    if (again == written) return;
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

}  // namespace

// The first byte: bit 0 condenses white space, bit 1 goes through a text field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::quietTraces();
    const bool condenseWhite = data[0] & 1;
    const std::string html(fuzz::text(data + 1, size - 1));
    if (data[0] & 2) {
        auto field = rt::make<rt::TextField>();
        field->setCondenseWhite(condenseWhite);
        field->setHtmlText(html);
        const std::string written = field->htmlText();
        auto copy = rt::make<rt::TextField>();
        copy->setHtmlText(written);
        expectSame(written, copy->htmlText());
        field->setCondenseWhite(false);
        field->setHtmlText(written);
        expectSame(written, field->htmlText());
        return 0;
    }
    static const rt::TextFormat defaults = rt::TextFormat::base();
    const std::string written = rt::HtmlText::write(rt::HtmlText::parse(html, defaults, condenseWhite));
    expectSame(written, rt::HtmlText::write(rt::HtmlText::parse(written, defaults, false)));
    return 0;
}
