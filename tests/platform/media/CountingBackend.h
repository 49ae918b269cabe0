/*
 * Both texture overrides pass through one private helper, which raises the upload count and stores
 * the size and a copy of the pixels, so a test can tell when a texture was sent and what it held.
 */
#pragma once
// A recording backend that also counts texture uploads and keeps the pixels of the latest one.

#include "plat/RecordingBackend.h"

#include <cstdint>
#include <vector>

class CountingBackend : public plat::RecordingBackend {
public:
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override {
        remember(width, height, rgba);
        return RecordingBackend::createTexture(width, height, rgba);
    }
    void updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) override {
        remember(width, height, rgba);
    }

    int uploads = 0;
    int lastWidth = 0, lastHeight = 0;
    std::vector<uint8_t> lastPixels;

private:
    void remember(int width, int height, const uint8_t* rgba) {
        ++uploads;
        lastWidth = width;
        lastHeight = height;
        // Four bytes a pixel: a 3 x 2 picture copies 24 bytes.
        lastPixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    }
};
