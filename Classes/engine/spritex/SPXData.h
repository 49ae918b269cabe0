#pragma once
// One SPX sprite file bound to its texture: the tile table, the frames and actions as 16-bit arrays, and per
// frame the ready-to-draw triangle lists (positions, mirrored positions, texture coordinates). Immutable once
// loaded and shared by every sprite node made from it.

#include "plat/Ref.h"
#include "plat/Texture2D.h"
#include "plat/Types.h"

#include "engine/spritex/SPXFile.h"

#include <cstdint>
#include <string>
#include <vector>

class DataInputStream;

class SPXData : public plat::Ref {
public:
    // Opens a package file as a stream; the content loader installs its own, the default reads the content
    // root.
    using StreamOpener = DataInputStream* (*)(const std::string& path);
    static void setStreamOpener(StreamOpener opener);

    static SPXData* create();
    // The texture from the texture cache by key, the file through the stream opener; null (and a log line)
    // when either is missing or the file is malformed.
    static SPXData* data(const std::string& path, const std::string& textureKey);
    // Reads a whole file (header included) from the stream and binds the texture; null on failure.
    static SPXData* data(DataInputStream& stream, plat::Texture2D* texture, const std::string& name);

    // Holds the texture when one is given, reads the file and builds the geometry; false on failure.
    bool readSpxFile(const std::string& path, plat::Texture2D* texture);
    // Everything after the header word and byte; false (with a log line naming `name`) when malformed.
    bool read3_4(DataInputStream& stream, const std::string& name = "stream");
    // Builds the triangle lists of every frame against the bound texture's size.
    void init();

    plat::Texture2D* getTexture2D() const { return texture.get(); }
    int getTotalFrameCount() const { return static_cast<int>(frames.size()); }
    int getActionCount() const { return static_cast<int>(actions.size()); }
    int getTileCount(int frame) const { return frameValue(frame, 1); }
    int getCollisionCount(int frame) const { return frameValue(frame, 2); }
    int getReferencePointCount(int frame) const { return frameValue(frame, 3); }
    // The largest tile-reference count of any frame.
    int getMaxTileCount() const { return maxTileCount; }
    int getSequenceLength(int action) const;
    // The i-th raw entry of the action (in mode 1, odd entries are delays); -1 when outside the action.
    int getSequenceFrame(int action, int i) const;

    // 12 floats per tile reference (six vertices of x, y); null for a frame outside the table.
    const float* getFrameVertices(int frame, bool mirrored) const;
    const float* getFrameTexCoords(int frame) const;
    // The lookups turn the editor's y-down values into the node's y-up space; false outside the tables.
    bool getFrameBounds(int frame, plat::Rect& rect) const;
    bool getCollision(int frame, int i, plat::Rect& rect) const;
    bool getReferencePoint(int frame, int i, plat::Vec2& point) const;

    // Writes the tile table and frames as script text; false when the file cannot be written.
    bool dumpScript(const std::string& path) const;

    const std::vector<SPXTile>& getTiles() const { return tiles; }

private:
    friend struct plat::Creation;
    SPXData() = default;
    // Takes the tables of a file model (an empty one for an empty sprite).
    bool init(const SPXFile& file);
    // Holds the texture, reads the file after its header and builds the geometry; false when it is malformed.
    bool init(DataInputStream& stream, plat::Texture2D* texture, const std::string& name);
    void store(const SPXFile& file);
    bool validFrame(int frame) const { return frame >= 0 && frame < getTotalFrameCount(); }
    int frameValue(int frame, int slot) const;

    plat::RefPtr<plat::Texture2D> texture;
    std::vector<SPXTile> tiles;
    // Per frame: length, N, C, R, top, bottom, left, right, then tile references, collisions, reference
    // points.
    std::vector<std::vector<int16_t>> frames;
    // Per action: length, L, mode, value, then the entries.
    std::vector<std::vector<int16_t>> actions;
    std::vector<std::vector<float>> vertices, mirroredVertices, texCoords;
    int maxTileCount = 0;
};
