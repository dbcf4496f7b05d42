// The input-script reader of headless runs: any text parses or gives an error.
#include <string>

#include "runtime/app/InputScript.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    (void)rt::InputScript::parse(fuzz::text(data, size), error);
    return 0;
}
