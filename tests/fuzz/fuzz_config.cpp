// The config file: any XML document assigns or gives an error.
#include <exception>
#include <string>

#include "src/Config.hpp"
#include "src/load/XmlNode.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietTraces();
    std::string error;
    const auto root = lorvane::load::XmlNode::parse(fuzz::text(data, size), error);
    if (!root) return 0;
    try {
        lorvane::Config::assign(root);
    } catch (const std::exception&) {
    }
    return 0;
}
