// Feeds arbitrary bytes to the property-list reader: it must log and return nothing, never crash or hang.
#include "FuzzInput.h"
#include "plat/Log.h"
#include "plat/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        const auto value = plat::readPlistBuffer(data, size, "fuzz");
        if (value) {
            // Touch the getters so that the value type is exercised along with the parser.
            (void)value->getFloat("duration", 0);
            (void)value->getString("textureFileName");
            (void)value->size();
        }
    });
}
