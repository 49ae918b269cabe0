#pragma once
// A little-endian reader over a byte buffer held in memory. Reads past the end log "EOF", yield 0 and
// leave the position where it was.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataInputStream {
public:
    // The whole file through the platform's file access; a missing file gives a stream with no data.
    static DataInputStream* createDataInputStream(const std::string& path);
    // A stream that owns the bytes moved into it (no copy).
    static std::unique_ptr<DataInputStream> fromBytes(std::vector<uint8_t> bytes);
    // Takes ownership of `buffer`, which must come from new[] (as getFileData's buffers do).
    static DataInputStream* wrapInputStream(unsigned char* buffer, uint32_t length);
    // The whole file in a new[] buffer (null when it cannot be read) and its size; `mode` is always binary.
    static unsigned char* getFileData(const std::string& path, const char* mode, uint32_t* size);

    DataInputStream(const DataInputStream&) = delete;
    DataInputStream& operator=(const DataInputStream&) = delete;

    // The byte at the position; 0 (and "EOF") at the end of the data, never reading outside the buffer.
    int readChar();
    bool readBool();
    int16_t readShort();
    int32_t readInt();
    // Eight bytes; keeps the low 32 bits.
    int32_t readLong();
    // The four bytes as a signed integer, converted to float (they are not an IEEE bit pattern).
    float readFloat();
    // A 32-bit length, then that many raw bytes.
    std::string readString();
    // Copies every remaining byte into `buffer` and returns the count.
    int32_t readAll(unsigned char* buffer);

    // Each fills out[0..n-1], or logs "EOF" and touches nothing when the whole span is not there.
    void readBoolArray(bool* out, int n);
    void readCharArray(int* out, int n);
    void readShortArray(int16_t* out, int n);
    void readIntArray(int32_t* out, int n);
    void readLongArray(int32_t* out, int n);
    void readFloatArray(float* out, int n);

    int32_t size() const { return static_cast<int32_t>(length) - position; }
    bool isEOF() const { return size() <= 0; }
    void reset() { position = 0; }
    uint32_t getLength() const { return length; }
    int32_t getPosition() const { return position; }
    // The byte at the position, then one step on; 0 (and "EOF") at the end of the data.
    int next();

private:
    explicit DataInputStream(std::vector<uint8_t> bytes);
    bool has(int64_t bytes) const { return bytes >= 0 && size() >= bytes; }
    // Whole-span check of an array read: logs "EOF" when n elements of `width` bytes are not all there.
    bool hasSpan(int n, int width) const;
    uint32_t assemble32();

    std::vector<uint8_t> bytes;
    const unsigned char* data;
    uint32_t length;
    int32_t position = 0;
};
