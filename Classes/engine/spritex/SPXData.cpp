/*
 * Turns a parsed sprite file into flat 16-bit arrays and ready-made triangle lists, then answers
 * lookups by slot arithmetic on those arrays. Data flows from a stream through SPXFile::readBody
 * into store, which flattens the records, and then into the argument-less init, which reads the
 * flattened frames and the texture size to fill the vertex and texture lists. That order matters,
 * since geometry built before store would describe the earlier frames. The lookups rely on the
 * slot layout that store writes, so a change to one has to be matched in the others.
 */
#include "engine/spritex/SPXData.h"

#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Slots before the variable part of a frame array: length, three counts and four edges. An action
// array has four: length, step count, mode and value.
constexpr int kFrameHead = 8;
constexpr int kActionHead = 4;
// Six vertices of two floats each, because a tile is drawn as two separate triangles without an
// index list.
constexpr int kFloatsPerTile = 12;

// The existence check turns a missing file into null, which the path-based data call reports as
// not found.
DataInputStream* openContentFile(const std::string& path) {
    if (!plat::FileUtils::getInstance().isFileExist(path)) return nullptr;
    return DataInputStream::createDataInputStream(path);
}

// One opener shared by all loads through the path-based data call. It is never null, because
// setStreamOpener puts the default back when given null.
SPXData::StreamOpener g_opener = &openContentFile;

// The order is used as an index: init lists its corner coordinates as top-left, top-right,
// bottom-left, bottom-right, so reordering these names would scramble every tile.
enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// For each transform, the texture corner shown at the drawn rectangle's bottom-left, bottom-right, top-left
// and top-right corners.
constexpr Corner kCornerMap[SPXFile::kTransformCount][4] = {
    {BottomLeft, BottomRight, TopLeft, TopRight}, // none
    {TopLeft, TopRight, BottomLeft, BottomRight}, // vertical flip
    {BottomRight, BottomLeft, TopRight, TopLeft}, // horizontal flip
    {TopRight, TopLeft, BottomRight, BottomLeft}, // rotate 180
    {TopRight, BottomRight, TopLeft, BottomLeft}, // transpose
    {BottomRight, TopRight, BottomLeft, TopLeft}, // rotate 90 clockwise
    {TopLeft, BottomLeft, TopRight, BottomRight}, // rotate 270 clockwise
    {BottomLeft, TopLeft, BottomRight, TopRight}, // mirror and rotate 90
};

// The two triangles of a rectangle: bottom-left, bottom-right, top-left, then top-left, bottom-right,
// top-right.
constexpr int kTriangleCorners[6] = {0, 1, 2, 2, 1, 3};

} // namespace

void SPXData::setStreamOpener(StreamOpener opener) {
    g_opener = opener ? opener : &openContentFile;
}

// Gives a sprite with no tiles, frames or actions, on which counts return 0 and lookups report
// failure. readSpxFile can fill it later.
SPXData* SPXData::create() {
    return plat::makeAutoreleased<SPXData>(SPXFile());
}

// Only the tables are taken and no triangle lists are built, which is enough for an empty model.
bool SPXData::init(const SPXFile& file) {
    store(file);
    return true;
}

// The texture is looked up first, so an unknown key fails without opening the file.
SPXData* SPXData::data(const std::string& path, const std::string& textureKey) {
    plat::Texture2D* texture = plat::TextureCache::getInstance().getTextureForKey(textureKey);
    if (!texture) {
        plat::log("SPXData::data ~~ undefined texture-key(%s) !!!", textureKey.c_str());
        return nullptr;
    }
    // The opener hands over ownership: the stream is deleted when this call returns, whether or
    // not the parse succeeds.
    std::unique_ptr<DataInputStream> stream(g_opener(path));
    if (!stream) {
        plat::log("SPXData::data ~~ file not found (%s) !!!", path.c_str());
        return nullptr;
    }
    return data(*stream, texture, path);
}

SPXData* SPXData::data(DataInputStream& stream, plat::Texture2D* texture, const std::string& name) {
    // The header is a 4-byte word and a 1-byte value. Both are read only to move the stream on to
    // the body, and their values are dropped.
    if (stream.size() < 5) {
        plat::log("SPXData::data ~~ bad sprite file (%s): the file ends inside the header !!!", name.c_str());
        return nullptr;
    }
    stream.readInt();
    stream.readChar();
    return plat::makeAutoreleased<SPXData>(stream, texture, name);
}

// The texture has to be set before the geometry is built, because the texture coordinates are
// fractions of its size.
bool SPXData::init(DataInputStream& stream, plat::Texture2D* texture_, const std::string& name) {
    texture = texture_;
    if (!read3_4(stream, name)) return false;
    init();
    return true;
}

// Refills an existing object. A null texture keeps the one already bound, and the file is opened
// directly, not through the installed opener.
bool SPXData::readSpxFile(const std::string& path, plat::Texture2D* texture_) {
    if (texture_) texture = texture_;
    std::unique_ptr<DataInputStream> stream(DataInputStream::createDataInputStream(path));
    // A length of zero is taken as a missing file, so an existing but empty file gets the same
    // message.
    if (stream->getLength() == 0) {
        plat::log("SPXData::readSpxFile ~~ file not found (%s) !!!", path.c_str());
        return false;
    }
    if (stream->size() < 5) {
        plat::log("SPXData::readSpxFile ~~ bad sprite file (%s): the file ends inside the header !!!",
                  path.c_str());
        return false;
    }
    stream->readInt();
    stream->readChar();
    if (!read3_4(*stream, path)) return false;
    init();
    return true;
}

// Parses into a local model and stores it only on success, so a malformed body leaves the present
// tables as they were. The triangle lists are not touched here; the caller must run init
// afterwards to bring them in line with the new frames.
bool SPXData::read3_4(DataInputStream& stream, const std::string& name) {
    SPXFile file;
    std::string error;
    if (!file.readBody(stream, error)) {
        plat::log("SPXData::read3_4 ~~ bad sprite file (%s): %s !!!", name.c_str(), error.c_str());
        return false;
    }
    store(file);
    return true;
}

// Flattens the records into one array per frame and per action, replacing earlier tables. Tile and
// transform codes are copied unchecked, so the model must already have passed the checks in
// readBody. A frame with 2 tiles, 1 collision and 1 point takes 8 + 8 + 4 + 2 = 22 slots.
void SPXData::store(const SPXFile& file) {
    tiles = file.tiles;
    frames.clear();
    actions.clear();
    maxTileCount = 0;
    for (const SPXFrameRecord& f : file.frames) {
        const int n = static_cast<int>(f.tiles.size()), c = static_cast<int>(f.collisions.size()),
                  r = static_cast<int>(f.points.size());
        std::vector<int16_t> array;
        array.reserve(static_cast<size_t>(kFrameHead + 4 * n + 4 * c + 2 * r));
        for (int value : {kFrameHead + 4 * n + 4 * c + 2 * r, n, c, r})
            array.push_back(static_cast<int16_t>(value));
        for (int16_t value : {f.top, f.bottom, f.left, f.right})
            array.push_back(value);
        for (const SPXTileRef& t : f.tiles)
            for (int16_t value : {t.tile, t.x, t.y, t.transform})
                array.push_back(value);
        for (const SPXRect& rect : f.collisions)
            for (int16_t value : {rect.x, rect.y, rect.w, rect.h})
                array.push_back(value);
        for (const SPXPoint& p : f.points)
            for (int16_t value : {p.x, p.y})
                array.push_back(value);
        frames.push_back(std::move(array));
        maxTileCount = std::max(maxTileCount, n);
    }
    for (const SPXActionRecord& a : file.actions) {
        // Only the low byte is the step count. It differs from the number of entries in mode 1,
        // where 3 steps bring 6 entries and an array of 10 slots.
        const int length = static_cast<int>(a.lengthWord & 0xff);
        std::vector<int16_t> array;
        array.push_back(static_cast<int16_t>(static_cast<int>(a.entries.size()) + kActionHead));
        array.push_back(static_cast<int16_t>(length));
        array.push_back(static_cast<int16_t>(a.mode));
        array.push_back(static_cast<int16_t>(a.valueWord & 0xffff));
        array.insert(array.end(), a.entries.begin(), a.entries.end());
        actions.push_back(std::move(array));
    }
}

// Rebuilds all three lists from the stored frames. Without a texture the positions are still built
// and the texture coordinates stay zero.
void SPXData::init() {
    const float width = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
    const float height = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
    const size_t count = frames.size();
    vertices.assign(count, {});
    mirroredVertices.assign(count, {});
    texCoords.assign(count, {});
    for (size_t f = 0; f < count; ++f) {
        const int n = getTileCount(static_cast<int>(f));
        std::vector<float>& pos = vertices[f];
        std::vector<float>& mirrored = mirroredVertices[f];
        std::vector<float>& uv = texCoords[f];
        pos.resize(static_cast<size_t>(n) * kFloatsPerTile);
        mirrored.resize(pos.size());
        uv.resize(pos.size());
        for (int j = 0; j < n; ++j) {
            const int16_t* ref = &frames[f][static_cast<size_t>(kFrameHead + 4 * j)];
            // The index needs no check here because readBody rejects references outside the tile
            // table; the same holds for the transform used as a row of the corner map.
            const SPXTile& tile = tiles[static_cast<size_t>(ref[0])];
            const float x = ref[1], y = ref[2];
            const int transform = ref[3];
            // Codes 4 to 7 swap the axes, so a 16 by 8 tile is drawn 8 wide and 16 high.
            const bool turned = transform >= 4;
            // The stored y points down and the node's points up, so y is negated: a tile at y 20
            // drawn 8 high spans -28 to -20.
            const float dw = turned ? tile.h : tile.w, dh = turned ? tile.w : tile.h;
            // Drawn rectangle corners: bottom-left, bottom-right, top-left, top-right.
            const plat::Vec2 corners[4] = {{x, -y - dh}, {x + dw, -y - dh}, {x, -y}, {x + dw, -y}};
            // Half a texel in from each edge so neighbouring tiles of the sheet never bleed in.
            float u[4] = {}, v[4] = {};
            // Guards the divisions below when no texture, or one without a size, is bound.
            if (width > 0 && height > 0) {
                // For a tile at x 16, 8 wide, on a 64-pixel texture this gives 33/128 and then
                // 47/128, the centres of texels 16 and 23.
                const float uL = (2.0f * tile.x + 1) / (2.0f * width);
                const float uR = uL + (2.0f * tile.w - 2) / (2.0f * width);
                const float vT = (2.0f * tile.y + 1) / (2.0f * height);
                const float vB = vT + (2.0f * tile.h - 2) / (2.0f * height);
                const float cornerU[4] = {uL, uR, uL, uR};
                const float cornerV[4] = {vT, vT, vB, vB};
                for (int k = 0; k < 4; ++k) {
                    u[k] = cornerU[kCornerMap[transform][k]];
                    v[k] = cornerV[kCornerMap[transform][k]];
                }
            }
            for (int k = 0; k < 6; ++k) {
                const int corner = kTriangleCorners[k];
                // Each tile owns 12 consecutive floats, so vertex 3 of tile 1 starts at 12 + 6 =
                // 18.
                const size_t at = static_cast<size_t>(j * kFloatsPerTile + 2 * k);
                pos[at] = corners[corner].x;
                pos[at + 1] = corners[corner].y;
                // Mirroring negates x about the node's origin, not the tile's centre, so the whole
                // frame flips as one. It also reverses the triangle winding, while the texture
                // coordinates serve both versions.
                mirrored[at] = -corners[corner].x;
                mirrored[at + 1] = corners[corner].y;
                uv[at] = u[corner];
                uv[at + 1] = v[corner];
            }
        }
    }
}

int SPXData::frameValue(int frame, int slot) const {
    if (!validFrame(frame)) return 0;
    // Counts may use all 16 bits, so the slot is widened as unsigned; a stored count of 40000
    // would otherwise come back negative.
    return static_cast<uint16_t>(frames[static_cast<size_t>(frame)][static_cast<size_t>(slot)]);
}

int SPXData::getSequenceLength(int action) const {
    if (action < 0 || action >= getActionCount()) return 0;
    return actions[static_cast<size_t>(action)][1];
}

// The index runs over raw entries, not steps. With 2 steps in mode 1, indices 0 to 3 are valid and
// 4 gives -1.
int SPXData::getSequenceFrame(int action, int i) const {
    if (action < 0 || action >= getActionCount()) return -1;
    const std::vector<int16_t>& array = actions[static_cast<size_t>(action)];
    if (i < 0 || static_cast<size_t>(i) + kActionHead >= array.size()) return -1;
    return array[static_cast<size_t>(i) + kActionHead];
}

// The size check covers frames that were stored before their lists were built. The pointer leads
// into this object's own lists and must not be kept across a reload or another init. Read only 12
// floats per tile; a frame without tiles has none.
const float* SPXData::getFrameVertices(int frame, bool mirrored) const {
    if (!validFrame(frame) || static_cast<size_t>(frame) >= vertices.size()) return nullptr;
    return (mirrored ? mirroredVertices : vertices)[static_cast<size_t>(frame)].data();
}

const float* SPXData::getFrameTexCoords(int frame) const {
    if (!validFrame(frame) || static_cast<size_t>(frame) >= texCoords.size()) return nullptr;
    return texCoords[static_cast<size_t>(frame)].data();
}

bool SPXData::getFrameBounds(int frame, plat::Rect& rect) const {
    if (!validFrame(frame)) return false;
    const int16_t* f = frames[static_cast<size_t>(frame)].data();
    const float top = f[4], bottom = f[5], left = f[6], right = f[7];
    // The rectangle starts at its lower edge, which is the larger stored y. Top -30 and bottom 2
    // give y -2 and height 32.
    rect = plat::Rect(left, -bottom, right - left, bottom - top);
    return true;
}

bool SPXData::getCollision(int frame, int i, plat::Rect& rect) const {
    if (!validFrame(frame) || i < 0 || i >= getCollisionCount(frame)) return false;
    const int16_t* c = &frames[static_cast<size_t>(frame)]
                              [static_cast<size_t>(kFrameHead + 4 * getTileCount(frame) + 4 * i)];
    // The lower edge in y-up space is the negated sum of y and height: y 5 with height 10 becomes
    // -15, reaching up to -5.
    rect = plat::Rect(c[0], -(c[1] + c[3]), c[2], c[3]);
    return true;
}

// Points come last in the frame array, so the offset skips the head, the tile references and the
// collisions.
bool SPXData::getReferencePoint(int frame, int i, plat::Vec2& point) const {
    if (!validFrame(frame) || i < 0 || i >= getReferencePointCount(frame)) return false;
    const size_t at =
        static_cast<size_t>(kFrameHead + 4 * getTileCount(frame) + 4 * getCollisionCount(frame) + 2 * i);
    const int16_t* p = &frames[static_cast<size_t>(frame)][at];
    point = plat::Vec2(p[0], -p[1]);
    return true;
}

// Writes stored editor values, with y still pointing down, and replaces an existing file at the
// path. Actions are not part of the output.
bool SPXData::dumpScript(const std::string& path) const {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        plat::log("SPXData::dumpScript ~~ cannot write (%s) !!!", path.c_str());
        return false;
    }
    std::fprintf(out, "%s\n", SPXScript::kBeginLine);
    for (size_t i = 0; i < tiles.size(); ++i) {
        std::fprintf(out, SPXScript::kTileLine, int(i), tiles[i].x, tiles[i].y, tiles[i].w, tiles[i].h);
        std::fputc('\n', out);
    }
    for (int f = 0; f < getTotalFrameCount(); ++f) {
        // This pointer walks the frame once across the three loops below, so they must stay in the
        // order store uses: tiles, collisions, points.
        const int16_t* a = frames[static_cast<size_t>(f)].data() + kFrameHead;
        std::fprintf(out, SPXScript::kBeginFrameLine, f);
        std::fputc('\n', out);
        for (int j = 0; j < getTileCount(f); ++j, a += 4) {
            std::fprintf(out, SPXScript::kFxTileLine, j, a[1], a[2], a[3]);
            std::fputc('\n', out);
        }
        for (int j = 0; j < getCollisionCount(f); ++j, a += 4) {
            std::fprintf(out, SPXScript::kFxCollisionLine, j, a[0], a[1], a[2], a[3]);
            std::fputc('\n', out);
        }
        for (int j = 0; j < getReferencePointCount(f); ++j, a += 2) {
            std::fprintf(out, SPXScript::kFxReferenceLine, j, a[0], a[1]);
            std::fputc('\n', out);
        }
        std::fprintf(out, SPXScript::kEndFrameLine, f);
        std::fputc('\n', out);
    }
    std::fprintf(out, "%s\n", SPXScript::kEndLine);
    // Closing flushes the remaining buffered text, so a write that fails at that point makes the
    // result false.
    return std::fclose(out) == 0;
}
