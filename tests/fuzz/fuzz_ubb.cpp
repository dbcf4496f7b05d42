// The markup decoder of language texts.
#include <string>

#include "src/text/UbbDecoder.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)lorvane::text::UbbDecoder::decode(std::string(fuzz::text(data, size)));
    return 0;
}
