// The package reader: any bytes either parse or give a PackageError naming the fault.
#include "runtime/load/Package.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietTraces();
    try {
        (void)rt::Package::parse(fuzz::text(data, size), "Data/fuzz.pkg");
    } catch (const rt::PackageError&) {
    }
    return 0;
}
