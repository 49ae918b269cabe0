#pragma once
// The complete content of one SPX sprite file as plain data: every field the file carries, including the raw
// count words whose high bits the game ignores, so that a file read and written again gives the same bytes.
// Reading checks the structure and rejects a file the game could not use safely.

#include <cstdint>
#include <string>
#include <vector>

class DataInputStream;

struct SPXTile {
    int16_t x = 0, y = 0, w = 0, h = 0;
};

struct SPXTileRef {
    int16_t tile = 0, x = 0, y = 0, transform = 0;
};

struct SPXRect {
    int16_t x = 0, y = 0, w = 0, h = 0;
};

struct SPXPoint {
    int16_t x = 0, y = 0;
};

struct SPXFrameRecord {
    // The count words as stored; only their low 16 bits count.
    uint32_t tileWord = 0, collisionWord = 0, referenceWord = 0;
    int16_t top = 0, bottom = 0, left = 0, right = 0;
    std::vector<SPXTileRef> tiles;
    std::vector<SPXRect> collisions;
    std::vector<SPXPoint> points;
};

struct SPXActionRecord {
    // The length word as stored; only its low 8 bits count.
    uint32_t lengthWord = 0;
    uint8_t mode = 0;
    uint32_t valueWord = 0;
    // Frame indices; in mode 1 each is followed by its delay.
    std::vector<int16_t> entries;
    bool hasDelays() const { return mode == 1; }
};

class SPXFile {
public:
    static constexpr uint8_t kNoTileTableFlag = 2;
    static constexpr int kTransformCount = 8;

    // The whole file from the stream's position; false with a message naming the problem and its byte offset.
    bool read(DataInputStream& stream, std::string& error);
    // Everything after the header word and header byte.
    bool readBody(DataInputStream& stream, std::string& error);
    // The file's bytes; read then write gives back the bytes that were read.
    std::vector<uint8_t> write() const;
    // The count words and cross references agree with the tables (what write needs for a readable file).
    bool validate(std::string& error) const;

    int32_t headerWord = 0;
    uint8_t headerByte = 0;
    uint8_t flags = 0;
    std::vector<SPXTile> tiles;
    std::vector<SPXFrameRecord> frames;
    std::vector<SPXActionRecord> actions;
    // Bytes after the action table; the game ignores them.
    std::vector<uint8_t> trailer;
};
