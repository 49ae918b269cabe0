/*
 * Hands out little-endian values from a byte buffer that the stream owns, moving a single position
 * forward through it. Each scalar read first checks with has that its full width is left;
 * assemble32 makes no check of its own and relies on its callers for it. The array reads check the
 * whole span once through hasSpan and then loop over the scalar reads. Streams are built through
 * fromBytes, and the factories that return a raw pointer leave the caller to delete the stream.
 */
#include "engine/stream/DataInputStream.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Members are initialized in declaration order, so bytes is filled before data and length are
// taken from it. Declaring data ahead of bytes, or resizing bytes later, would break the pointer.
DataInputStream::DataInputStream(std::vector<uint8_t> bytes_)
    : bytes(std::move(bytes_)), data(bytes.data()), length(static_cast<uint32_t>(bytes.size())) {}

std::unique_ptr<DataInputStream> DataInputStream::fromBytes(std::vector<uint8_t> bytes) {
    return std::unique_ptr<DataInputStream>(new DataInputStream(std::move(bytes)));
}

unsigned char* DataInputStream::getFileData(const std::string& path, const char* mode, uint32_t* size) {
    std::vector<uint8_t> bytes;
    if (size) *size = 0;
    if (!plat::FileUtils::getInstance().readFile(path, bytes)) return nullptr;
    // An empty file still gets a one-byte buffer, so a null result means only that the file could
    // not be read.
    auto* buffer = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    std::copy(bytes.begin(), bytes.end(), buffer);
    if (size) *size = static_cast<uint32_t>(bytes.size());
    return buffer;
}

DataInputStream* DataInputStream::createDataInputStream(const std::string& path) {
    std::vector<uint8_t> bytes;
    plat::FileUtils::getInstance().readFile(path, bytes);
    return fromBytes(std::move(bytes)).release();
}

DataInputStream* DataInputStream::wrapInputStream(unsigned char* buffer, uint32_t length) {
    // The vector below copies the buffer, and owned then frees the original with delete[] on
    // return.
    const std::unique_ptr<unsigned char[]> owned(buffer);
    return fromBytes(buffer ? std::vector<uint8_t>(buffer, buffer + length) : std::vector<uint8_t>())
        .release();
}

int DataInputStream::next() {
    if (!has(1)) {
        plat::log("EOF");
        return 0;
    }
    return data[position++];
}

bool DataInputStream::hasSpan(int n, int width) const {
    // The product is formed in 64 bits: 1,000,000,000 elements of 8 bytes would wrap in an int. A
    // negative n fails in has, and n = 0 passes.
    if (has(static_cast<int64_t>(n) * width)) return true;
    plat::log("EOF");
    return false;
}

uint32_t DataInputStream::assemble32() {
    uint32_t value = 0;
    // The first byte is the lowest: 78 56 34 12 gives 0x12345678.
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(data[position++]) << shift;
    return value;
}

int DataInputStream::readChar() {
    return next();
}

bool DataInputStream::readBool() {
    if (!has(1)) {
        plat::log("EOF");
        return false;
    }
    return next() != 0;
}

int16_t DataInputStream::readShort() {
    if (!has(2)) {
        plat::log("EOF");
        return 0;
    }
    const unsigned low = data[position++];
    const unsigned high = data[position++];
    // The cast restores the sign: FE FF gives 0xFFFE, which is -2.
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

int32_t DataInputStream::readInt() {
    if (!has(4)) {
        plat::log("EOF");
        return 0;
    }
    return static_cast<int32_t>(assemble32());
}

int32_t DataInputStream::readLong() {
    if (!has(8)) {
        plat::log("EOF");
        return 0;
    }
    const auto low = static_cast<int32_t>(assemble32());
    // The high half is skipped, not checked: 2^32 + 5 reads as 5.
    position += 4;
    return low;
}

float DataInputStream::readFloat() {
    if (!has(4)) {
        plat::log("EOF");
        return 0.0f;
    }
    const unsigned char* b = data + position;
    position += 4;
    // Summed term by term in single precision, the top byte signed.
    float value = static_cast<float>(b[0]);
    // FF FF FF FF sums to 255 + 65280 + 16711680 - 16777216 = -1.
    value += static_cast<float>(b[1] << 8);
    value += static_cast<float>(b[2] << 16);
    value += static_cast<float>(static_cast<int8_t>(b[3])) * 16777216.0f;
    return value;
}

std::string DataInputStream::readString() {
    if (!has(4)) {
        plat::log("EOF");
        return {};
    }
    const uint32_t count = assemble32();
    // Compared as unsigned, so a stored length of 0xFFFFFFFF fails here instead of passing as -1.
    if (static_cast<uint32_t>(size()) < count) {
        plat::log("EOF");
        return {};
    }
    std::string text(reinterpret_cast<const char*>(data + position), count);
    position += static_cast<int32_t>(count);
    return text;
}

int32_t DataInputStream::readAll(unsigned char* buffer) {
    // The buffer's capacity is not known here, so the caller must provide at least size() bytes
    // before the call.
    const int32_t count = std::max(size(), 0);
    if (count > 0) std::memcpy(buffer, data + position, static_cast<size_t>(count));
    position += count;
    return count;
}

void DataInputStream::readBoolArray(bool* out, int n) {
    if (!hasSpan(n, 1)) return;
    for (int i = 0; i < n; ++i)
        out[i] = readBool();
}

void DataInputStream::readCharArray(int* out, int n) {
    if (!hasSpan(n, 1)) return;
    for (int i = 0; i < n; ++i)
        out[i] = readChar();
}

void DataInputStream::readShortArray(int16_t* out, int n) {
    if (!hasSpan(n, 2)) return;
    for (int i = 0; i < n; ++i)
        out[i] = readShort();
}

void DataInputStream::readIntArray(int32_t* out, int n) {
    if (!hasSpan(n, 4)) return;
    for (int i = 0; i < n; ++i)
        out[i] = readInt();
}

void DataInputStream::readLongArray(int32_t* out, int n) {
    // Each element takes eight bytes in the data, so the span is checked at that width.
    if (!hasSpan(n, 8)) return;
    for (int i = 0; i < n; ++i)
        out[i] = readLong();
}

void DataInputStream::readFloatArray(float* out, int n) {
    if (!hasSpan(n, 4)) return;
    for (int i = 0; i < n; ++i)
        out[i] = readFloat();
}
