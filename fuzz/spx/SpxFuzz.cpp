// Feeds arbitrary bytes to the byte reader and the sprite reader. A file the reader accepts must answer every
// lookup inside its tables and come back byte for byte through write and through its script text.

#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include "FuzzInput.h"
#include "plat/Ref.h"
#include "plat/Texture2D.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Copies the input, so each stream starts at its first byte and reads on its own.
std::unique_ptr<DataInputStream> streamOver(const uint8_t* data, size_t size) {
    return DataInputStream::fromBytes(std::vector<uint8_t>(data, data + size));
}

plat::Texture2D* sheet() {
    static plat::RefPtr<plat::Texture2D> texture;
    if (!texture) {
        const std::vector<uint8_t> pixels(16 * 16 * 4, 0);
        texture = plat::Texture2D::createWithRGBA(16, 16, pixels.data());
    }
    return texture.get();
}

// Treats the input as a small program: one character picks a read, whose data follows it. Each
// turn uses up at least that character, which is what ends the loop, and a read may begin with too
// few bytes left.
void exerciseStream(const uint8_t* data, size_t size) {
    auto stream = streamOver(data, size);
    int32_t ints[4];
    float floats[4];
    int16_t shorts[4];
    while (!stream->isEOF()) {
        const int op = stream->readChar() % 8;
        switch (op) {
        case 0:
            stream->readString();
            break;
        case 1:
            stream->readIntArray(ints, 4);
            break;
        case 2:
            stream->readFloatArray(floats, 4);
            break;
        case 3:
            stream->readShortArray(shorts, 4);
            break;
        case 4:
            stream->readLong();
            break;
        case 5:
            stream->readFloat();
            break;
        case 6:
            stream->readShort();
            break;
        // Takes 7, and also a negative remainder should the character be below zero.
        default:
            stream->readInt();
            break;
        }
    }
}

// The sprite reader and the file model agree, and an accepted file survives every lookup and both round
// trips.
void check(const uint8_t* data, size_t size) {
    auto stream = streamOver(data, size);
    plat::RefPtr<SPXData> spx(SPXData::data(*stream, sheet(), "fuzz"));
    SPXFile file;
    std::string error;
    // Reading moves a stream forward, so the second reader needs a fresh one.
    auto again = streamOver(data, size);
    const bool accepted = file.read(*again, error);
    // Both readers must give the same verdict. Input that both turn down is a normal result and
    // ends the check on the next line.
    if (accepted != static_cast<bool>(spx)) std::abort();
    if (!spx) return;

    plat::Rect rect;
    plat::Vec2 point;
    for (int f = 0; f < spx->getTotalFrameCount(); ++f) {
        spx->getFrameBounds(f, rect);
        // The bound is `<=` on purpose: with two collisions it asks for 0, 1 and 2, so the index
        // just past the end is tried as well. The loops over points and sequences do the same.
        for (int i = 0; i <= spx->getCollisionCount(f); ++i)
            spx->getCollision(f, i, rect);
        for (int i = 0; i <= spx->getReferencePointCount(f); ++i)
            spx->getReferencePoint(f, i, point);
        const float* vertices = spx->getFrameVertices(f, true);
        const float* uv = spx->getFrameTexCoords(f);
        volatile float sum = 0;
        // Reads 12 floats per tile from both arrays, 36 each for three tiles; the volatile sum
        // keeps the reads from being optimised away.
        for (int k = 0; k < spx->getTileCount(f) * 12; ++k)
            sum = sum + vertices[k] + uv[k];
    }
    for (int a = 0; a < spx->getActionCount(); ++a)
        for (int i = 0; i <= spx->getSequenceLength(a); ++i)
            spx->getSequenceFrame(a, i);

    // Compares with the whole input, so the reader may accept only what write can reproduce
    // exactly.
    if (file.write() != std::vector<uint8_t>(data, data + size)) std::abort();
    SPXFile packed;
    // `packed` is written out only if pack succeeded, since `||` stops at the first failure.
    if (!SPXScript::pack(SPXScript::dump(file), packed, error) || packed.write() != file.write())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        exerciseStream(data, size);
        check(data, size);
    });
}
