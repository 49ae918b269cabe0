// Picture decoding and PNG writing through SDL2_image.
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

namespace plat {

namespace {

// The initialiser of a function-local static runs once, even when several decoder threads arrive
// together.
void initImageLoaders() {
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF);
        return true;
    }();
    (void)initialised;
}

} // namespace

// Reports failure through error instead of logging it. On every failure width and height stay 0
// and rgba stays empty, since they are filled only after the conversion has succeeded.
bool decodeImageQuietly(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                        std::string& error) {
    width = height = 0;
    rgba.clear();
    // SDL_RWFromConstMem takes the length as an int, so anything above INT32_MAX is refused before
    // the cast.
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        error = "no image data (" + std::to_string(size) + " bytes)";
        return false;
    }
    initImageLoaders();
    SDL_RWops* stream = SDL_RWFromConstMem(data, int(size));
    // The 1 makes IMG_Load_RW close the stream, whether or not decoding succeeds.
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        error = "cannot decode " + std::to_string(size) + " bytes: " + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!converted) {
        error = std::string("cannot convert the image to RGBA: ") + SDL_GetError();
        return false;
    }
    width = converted->w;
    height = converted->h;
    const size_t rowBytes = size_t(width) * 4;
    rgba.resize(rowBytes * size_t(height));
    SDL_LockSurface(converted);
    for (int y = 0; y < height; ++y) {
        // SDL may pad its rows, so pitch can exceed rowBytes; copying row by row leaves rgba
        // tightly packed. A picture 3 pixels wide takes 12 bytes a row here, whatever the pitch.
        std::memcpy(rgba.data() + size_t(y) * rowBytes,
                    static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

bool decodeImage(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::string error;
    if (decodeImageQuietly(data, size, width, height, rgba, error)) return true;
    plat::log("decodeImage: %s", error.c_str());
    return false;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        plat::log("writePng: nothing to write to %s (%dx%d)", path.c_str(), width, height);
        return false;
    }
    initImageLoaders();
    // The surface only borrows the pixels; IMG_SavePNG reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        plat::log("writePng: %s", SDL_GetError());
        return false;
    }
    // IMG_SavePNG returns 0 on success.
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) plat::log("writePng: cannot write %s: %s", path.c_str(), IMG_GetError());
    return ok;
}

// Scales each colour by its alpha in place, with 127 added so the division rounds to nearest.
// Colour 200 at alpha 128 gives (25600 + 127) / 255 = 100; alpha 255 leaves the colour unchanged
// and alpha 0 makes it 0.
void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    // Testing i + 3 skips an incomplete last pixel and also copes with an empty vector.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        rgba[i] = uint8_t((rgba[i] * a + 127) / 255);
        rgba[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
    }
}

} // namespace plat
