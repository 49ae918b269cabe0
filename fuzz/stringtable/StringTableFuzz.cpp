// Feeds arbitrary bytes to the string table as its document: it must log and keep an empty table, never
// crash or hang.
#include "FuzzInput.h"
#include "engine/xml/VkXml.h"

#include "plat/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        VkXml* xml = VkXml::sharedXml();
        if (xml->loadFromBuffer(data, size, "fuzz")) {
            for (const char* key : {"helpWords", "say1", "", "jiceng"})
                (void)xml->getStringByKey(key).size();
        }
    });
}
