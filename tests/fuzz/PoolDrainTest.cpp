// A fuzz target runs millions of inputs in one process: after every input the autorelease pool must be empty
// again, or everything each input made stays alive until the process runs out of memory. This replays the
// target's corpus through its entry point, as libFuzzer would.
#include "FileContents.h"

#include "plat/Ref.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzTarget, LeavesTheAutoreleasePoolEmptyAfterEveryInput) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BROOM_FUZZ_CORPUS)) {
        if (!entry.is_regular_file()) continue;
        const std::vector<uint8_t> bytes = fileBytes(entry.path().string());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        EXPECT_EQ(plat::AutoreleasePool::getInstance().size(), 0u) << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
