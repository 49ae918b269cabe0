// Feeds arbitrary text to the touch-script parser, which must never crash or read outside its input.
#include "TouchScript.h"

#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        const TouchScript script =
            TouchScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        (void)script;
    });
}
