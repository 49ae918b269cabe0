#pragma once
// The owned byte buffer in which the content loader holds one file while a loader runs.

#include <cstdint>

class xdf_buffer_wrapper {
public:
    xdf_buffer_wrapper() = default;
    xdf_buffer_wrapper(uint8_t* data, uint32_t length) : data(data), length(length) {}
    xdf_buffer_wrapper(const xdf_buffer_wrapper&) = delete;
    xdf_buffer_wrapper& operator=(const xdf_buffer_wrapper&) = delete;
    ~xdf_buffer_wrapper() { drop(); }

    // Frees the bytes; data becomes none and length 0.
    void drop();
    // Replaces the data by a copy one byte longer ending in 0, so the bytes can be read as text.
    void addEndSymbol();

    uint8_t* data = nullptr;
    uint32_t length = 0;
};
