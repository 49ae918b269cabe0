#pragma once
// The text form of an SPX file: the diagnostic dump lines of SPXData::dumpScript, with further lines for
// everything that dump leaves out (header, flags, frame bounds, tile indices, actions, trailing bytes), so
// that a file dumped and packed again gives back the same bytes. Content is authored in this form.
//
// One call per line; blank lines and lines starting with "--" are skipped. Besides the dump lines:
//   SpxModule:header({ word = W, byte = B, flags = F })            after beginSpriteX; all three default to 0
//   SpxModule:bounds({ top = T, bottom = B, left = L, right = R })  inside a frame; defaults to all 0
//   SpxModule:counts({ tiles = N, collisions = C, references = R }) raw count words, only when their high
//   bits
//                                                                   are set (the low 16 bits must match)
//   SpxModule:fxTileIndex(j, { tile = K })                          the tile of the fxTile j just before it;
//                                                                   fxTile may carry "tile = K" instead
//   SpxModule:action(i, { mode = M, value = V, entries = { ... } }) after the frames; in mode 1 the entries
//   are
//                                                                   frame, delay pairs; "length = L" gives
//                                                                   the raw length word when it is not the
//                                                                   count
//   SpxModule:trailer("hex")                                        bytes after the action table
// Indices run from 0 in order; tile indices and action frames must exist; transforms are 0 to 7.

#include "engine/spritex/SPXFile.h"

#include <string>

class SPXScript {
public:
    // The lines the sprite data's own dump writes, in its order.
    static constexpr const char* kBeginLine = "SpxModule:beginSpriteX()";
    static constexpr const char* kTileLine = "  SpxModule:tile(%d, { x = %d, y = %d, w = %d, h = %d })";
    static constexpr const char* kBeginFrameLine = "  SpxModule:beginFrame(%d)";
    static constexpr const char* kFxTileLine = "    SpxModule:fxTile(%d, { x = %d, y = %d, transform = %d })";
    static constexpr const char* kFxCollisionLine =
        "    SpxModule:fxCollision(%d, { x = %d, y = %d, w = %d, h = %d })";
    static constexpr const char* kFxReferenceLine = "    SpxModule:fxReference(%d, { x = %d, y = %d })";
    static constexpr const char* kEndFrameLine = "  SpxModule:endFrame(%d)";
    static constexpr const char* kEndLine = "SpxModule:endSpriteX()";

    // The complete script of a file, one line each, ending with a line feed.
    static std::string dump(const SPXFile& file);
    // Reads a script; false with "line N: message" on the first problem.
    static bool pack(const std::string& text, SPXFile& out, std::string& error);
};
