/*
 * Both functions delete the old array, so a pointer taken from data earlier must not be used
 * afterwards.
 */
#include "engine/xdf/xdf_buffer_wrapper.h"

#include <cstring>

void xdf_buffer_wrapper::drop() {
    delete[] data;
    data = nullptr;
    length = 0;
}

void xdf_buffer_wrapper::addEndSymbol() {
    uint8_t* longer = new uint8_t[length + 1];
    if (data && length > 0) std::memcpy(longer, data, length);
    longer[length] = 0;
    delete[] data;
    data = longer;
    ++length;
}
