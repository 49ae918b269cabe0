// The block pool carves a shot, its look and its timer one after another from the same chunk: a block of
// whole cache lines must start on a line, and no two blocks may share a byte.
#include "plat/BlockPool.h"

#include "HeapCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace plat {
namespace {

TEST(BlockPool, BlocksOfWholeLinesStartOnALineAndNoneOverlap) {
    if (HeapCounter::kSanitized) GTEST_SKIP() << "the address sanitizer serves every block itself";
    // The sizes of a shot, its look, its timer and a few others, in the order a battle asks for them.
    const std::size_t pattern[] = {192, 192, 48, 16, 128, 64, 80, 256};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (int round = 0; round < 400; ++round)
        for (std::size_t size : pattern) {
            auto* block = static_cast<unsigned char*>(BlockPool::allocate(size));
            std::memset(block, int(blocks.size() % 251), size);
            blocks.emplace_back(block, size);
        }
    for (const auto& [block, size] : blocks) {
        if (size % 64 == 0) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size << " bytes";
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [block, size] = blocks[i];
        EXPECT_TRUE(std::all_of(block, block + size, [i](unsigned char b) { return b == i % 251; }))
            << "block " << i << " was written over";
    }
    for (const auto& [block, size] : blocks)
        BlockPool::deallocate(block, size);
}

} // namespace
} // namespace plat
