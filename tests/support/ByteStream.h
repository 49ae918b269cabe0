#pragma once
// A data stream over a copy of some bytes, for tests that read what they just made.

#include "engine/stream/DataInputStream.h"

#include <cstdint>
#include <memory>
#include <vector>

// The stream owns what it reads, so it gets a copy and the caller keeps its bytes.
inline std::unique_ptr<DataInputStream> streamOf(const std::vector<uint8_t>& bytes) {
    return DataInputStream::fromBytes(bytes);
}
