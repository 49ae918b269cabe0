// Feeds arbitrary bytes to the JSON event layer: every event must arrive with consistent text and depth.
#include "FuzzInput.h"
#include "plat/JsonEvents.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        plat::JsonLimits limits;
        // A low limit lets even short inputs reach it.
        limits.maxDepth = 8;
        int depth = 0;
        plat::JsonEvents::parse(
            reinterpret_cast<const char*>(data), size, limits, [&](const plat::JsonEvent& e) {
                // The count changes before it is compared, so a begin event must report the depth
                // inside its container and an end event the depth outside. The input [[]] must
                // give 1, 2, 1, 0.
                if (e.type == plat::JsonEventType::ObjectBegin || e.type == plat::JsonEventType::ArrayBegin)
                    ++depth;
                if (e.type == plat::JsonEventType::ObjectEnd || e.type == plat::JsonEventType::ArrayEnd)
                    --depth;
                if (depth != e.depth || depth < 0 || depth > limits.maxDepth) abort();
                // Being volatile, the sink forces a real read of every byte the event claims to
                // have.
                volatile char sink = 0;
                for (size_t i = 0; i < e.length; ++i)
                    sink = sink ^ e.text[i];
                return true;
            });
    });
}
