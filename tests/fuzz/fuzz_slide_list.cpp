// Slide lists: the slide list of any module script, with its generated slides and items.
#include <exception>
#include <string>

#include "src/load/SlideObject.hpp"
#include "src/load/XmlNode.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietTraces();
    std::string error;
    const auto script = lorvane::load::XmlNode::parse(fuzz::text(data, size), error);
    if (!script) return 0;
    try {
        for (const auto& slide : lorvane::load::SlideObject::buildList(script)) (void)slide->data().toString();
    } catch (const std::exception&) {
    }
    return 0;
}
