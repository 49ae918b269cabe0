#pragma once
// A data stream over a copy of some bytes, for tests that read what they just made.

#include "engine/stream/DataInputStream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The stream owns the buffer it is given, so it gets a copy (one byte longer, so an empty one is still
// new[]).
inline std::unique_ptr<DataInputStream> streamOf(const std::vector<uint8_t>& bytes) {
    auto* buffer = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    return std::unique_ptr<DataInputStream>(
        DataInputStream::wrapInputStream(buffer, static_cast<uint32_t>(bytes.size())));
}
