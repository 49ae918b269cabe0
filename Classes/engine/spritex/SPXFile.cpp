/*
 * Converts sprite files between bytes and plain records. Reading moves once through the stream,
 * from header to flags, tiles, frames, actions and trailing bytes, and checks that enough bytes
 * remain before it allocates or reads a table. Frame references are checked against the tiles read
 * before them, and action entries against the frame count, so the table order matters. Writing
 * emits the same sequence from the fields, using the stored count words inside frames and actions;
 * validate tells whether those words still agree with the lists.
 */
#include "engine/spritex/SPXFile.h"

#include "engine/stream/DataInputStream.h"

namespace {

// Three 4-byte count words and four 2-byte edges make 20 bytes; an action head is a word, a byte
// and a word, 9 bytes. Being the smallest size of a record, they also bound the counts before
// memory is reserved.
constexpr int64_t kFrameHeadBytes = 3 * 4 + 4 * 2;
constexpr int64_t kActionHeadBytes = 4 + 1 + 4;

std::string at(int32_t offset, const std::string& what) {
    return what + " at offset " + std::to_string(offset);
}

// The checks run before the read they protect, so the position named is where the missing data
// should have begun.
std::string at(const DataInputStream& stream, const std::string& what) {
    return at(stream.getPosition(), what);
}

// The stream holds `count` records of `bytes` each; otherwise the error names what did not fit.
bool fits(const DataInputStream& stream, int64_t count, int64_t bytes, const char* what, std::string& error) {
    // The product is formed in 64 bits, so a huge count cannot wrap to a small one: 4294967295
    // tiles of 8 bytes need 34359738360 bytes and are refused before any allocation. A count of
    // zero always fits.
    if (count * bytes <= stream.size()) return true;
    error = at(stream, std::string(what) + " needs " + std::to_string(count * bytes) +
                           " bytes, the file has " + std::to_string(stream.size()) + " left");
    return false;
}

// Writes the low byte first. The unsigned copy keeps the bit pattern of negative values, so -2
// becomes the bytes FE FF.
void putShort(std::vector<uint8_t>& out, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(bits & 0xff));
    out.push_back(static_cast<uint8_t>(bits >> 8));
}

// Low byte first as well: 0x01020304 is written as 04 03 02 01.
void putInt(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xff));
}

std::string frameError(size_t frame, const std::string& what) {
    return "frame " + std::to_string(frame) + ": " + what;
}

} // namespace

// Keeps the header values so that write can return them; callers that have already consumed the 5
// header bytes go to readBody directly.
bool SPXFile::read(DataInputStream& stream, std::string& error) {
    if (!fits(stream, 1, 5, "the header", error)) return false;
    headerWord = stream.readInt();
    headerByte = static_cast<uint8_t>(stream.readChar());
    return readBody(stream, error);
}

// Fills the fields as it goes, so after a false result the object may hold part of a file and
// should be discarded.
bool SPXFile::readBody(DataInputStream& stream, std::string& error) {
    if (!fits(stream, 1, 5, "the flags and tile count", error)) return false;
    flags = static_cast<uint8_t>(stream.readChar());
    // Stops before the count is read, since with this bit set the following bytes are not taken to
    // be a tile table.
    if (flags & kNoTileTableFlag) {
        error = at(stream, "the file has no tile table (flags " + std::to_string(flags) + ")");
        return false;
    }
    // Taken as unsigned, so a stored negative count turns into a very large one and fails the size
    // check.
    const uint32_t tileCount = static_cast<uint32_t>(stream.readInt());
    if (!fits(stream, tileCount, 8, "the tile table", error)) return false;
    tiles.assign(tileCount, SPXTile{});
    for (SPXTile& tile : tiles) {
        tile.x = stream.readShort();
        tile.y = stream.readShort();
        tile.w = stream.readShort();
        tile.h = stream.readShort();
    }

    if (!fits(stream, 1, 4, "the frame count", error)) return false;
    const uint32_t frameCount = static_cast<uint32_t>(stream.readInt());
    // A first bound that counts heads only: 10 frames need at least 200 bytes. The elements inside
    // each frame are checked later, when their counts are known.
    if (!fits(stream, frameCount, kFrameHeadBytes, "the frame table", error)) return false;
    frames.assign(frameCount, SPXFrameRecord{});
    for (size_t f = 0; f < frames.size(); ++f) {
        SPXFrameRecord& frame = frames[f];
        // Repeated for each frame because the elements of earlier frames have used up bytes that
        // the first bound counted as available.
        if (!fits(stream, 1, kFrameHeadBytes, ("frame " + std::to_string(f)).c_str(), error)) return false;
        frame.tileWord = static_cast<uint32_t>(stream.readInt());
        frame.collisionWord = static_cast<uint32_t>(stream.readInt());
        frame.referenceWord = static_cast<uint32_t>(stream.readInt());
        frame.top = stream.readShort();
        frame.bottom = stream.readShort();
        frame.left = stream.readShort();
        frame.right = stream.readShort();
        // Only the low 16 bits count, so 0x00010003 means 3 elements. The full words stay in the
        // record for write to repeat.
        const int64_t n = frame.tileWord & 0xffff, c = frame.collisionWord & 0xffff,
                      r = frame.referenceWord & 0xffff;
        // Tile references and collisions take 8 bytes each and points 4: counts of 2, 1 and 3 need
        // 16 + 8 + 12 = 36 bytes.
        if (!fits(stream, 1, n * 8 + c * 8 + r * 4, ("frame " + std::to_string(f)).c_str(), error))
            return false;
        frame.tiles.assign(static_cast<size_t>(n), SPXTileRef{});
        for (SPXTileRef& ref : frame.tiles) {
            // Remembered before the four reads so that an error names the start of the faulty
            // reference, not the byte after it.
            const int32_t refAt = stream.getPosition();
            ref.tile = stream.readShort();
            ref.x = stream.readShort();
            ref.y = stream.readShort();
            ref.transform = stream.readShort();
            // The sign is tested first because a negative index must not reach the unsigned
            // comparison. SPXData later indexes its tile table with this value without another
            // check.
            if (ref.tile < 0 || static_cast<uint32_t>(ref.tile) >= tileCount) {
                error = at(refAt, frameError(f, "tile index " + std::to_string(ref.tile) + " outside the " +
                                                    std::to_string(tileCount) + " tiles"));
                return false;
            }
            // The code selects a row in SPXData's corner table, which has exactly this many rows.
            if (ref.transform < 0 || ref.transform >= kTransformCount) {
                error =
                    at(refAt, frameError(f, "transform code " + std::to_string(ref.transform) + " above 7"));
                return false;
            }
        }
        frame.collisions.assign(static_cast<size_t>(c), SPXRect{});
        for (SPXRect& rect : frame.collisions) {
            rect.x = stream.readShort();
            rect.y = stream.readShort();
            rect.w = stream.readShort();
            rect.h = stream.readShort();
        }
        frame.points.assign(static_cast<size_t>(r), SPXPoint{});
        for (SPXPoint& point : frame.points) {
            point.x = stream.readShort();
            point.y = stream.readShort();
        }
    }

    if (!fits(stream, 1, 4, "the action count", error)) return false;
    const uint32_t actionCount = static_cast<uint32_t>(stream.readInt());
    if (!fits(stream, actionCount, kActionHeadBytes, "the action table", error)) return false;
    actions.assign(actionCount, SPXActionRecord{});
    for (size_t a = 0; a < actions.size(); ++a) {
        SPXActionRecord& action = actions[a];
        // Checked again for each action, as the entries of earlier ones have shortened what is
        // left.
        if (!fits(stream, 1, kActionHeadBytes, ("action " + std::to_string(a)).c_str(), error)) return false;
        action.lengthWord = static_cast<uint32_t>(stream.readInt());
        action.mode = static_cast<uint8_t>(stream.readChar());
        action.valueWord = static_cast<uint32_t>(stream.readInt());
        // The low byte limits an action to 255 steps; the upper bits survive only in the stored
        // word.
        const int64_t length = action.lengthWord & 0xff;
        const int64_t stride = action.hasDelays() ? 2 : 1;
        // Counted in shorts: 3 steps with delays are 6 entries, or 12 bytes.
        if (!fits(stream, length * stride, 2, ("action " + std::to_string(a)).c_str(), error)) return false;
        action.entries.resize(static_cast<size_t>(length * stride));
        for (size_t i = 0; i < action.entries.size(); ++i) {
            const int32_t entryAt = stream.getPosition();
            const int16_t entry = stream.readShort();
            action.entries[i] = entry;
            // With delays the even positions hold frames and the odd ones delays, which may have
            // any value. Without delays the stride is 1 and every entry is a frame.
            const bool isFrameIndex = i % stride == 0;
            if (isFrameIndex && (entry < 0 || static_cast<uint32_t>(entry) >= frameCount)) {
                error = at(entryAt, "action " + std::to_string(a) + ": frame index " + std::to_string(entry) +
                                        " outside the " + std::to_string(frameCount) + " frames");
                return false;
            }
        }
    }

    // Whatever is left is kept so that write can repeat it. The resize also clears the trailer of
    // an earlier read, and an empty one skips the read because its data pointer may be null.
    trailer.resize(static_cast<size_t>(stream.size()));
    if (!trailer.empty()) stream.readAll(trailer.data());
    return true;
}

// Applies the rules of readBody to a model in memory, for instance after its lists were edited,
// and stops at the first mismatch. The error names the frame or action, as there is no byte offset
// to give.
bool SPXFile::validate(std::string& error) const {
    if (flags & kNoTileTableFlag) {
        error = "flags " + std::to_string(flags) + " mark a file without a tile table";
        return false;
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        const SPXFrameRecord& frame = frames[f];
        // Only the low 16 bits are compared, so the upper ones may hold anything. A list of more
        // than 65535 elements can never match.
        if ((frame.tileWord & 0xffff) != frame.tiles.size() ||
            (frame.collisionWord & 0xffff) != frame.collisions.size() ||
            (frame.referenceWord & 0xffff) != frame.points.size()) {
            error = frameError(f, "a count word does not match its elements");
            return false;
        }
        for (const SPXTileRef& ref : frame.tiles) {
            if (ref.tile < 0 || static_cast<size_t>(ref.tile) >= tiles.size()) {
                error = frameError(f, "tile index " + std::to_string(ref.tile) + " outside the tile table");
                return false;
            }
            if (ref.transform < 0 || ref.transform >= kTransformCount) {
                error = frameError(f, "transform code " + std::to_string(ref.transform) + " above 7");
                return false;
            }
        }
    }
    for (size_t a = 0; a < actions.size(); ++a) {
        const SPXActionRecord& action = actions[a];
        const size_t stride = action.hasDelays() ? 2 : 1;
        // The low byte must equal the number of steps, so 256 or more cannot be expressed: a
        // length word of 300 counts as 44.
        if ((action.lengthWord & 0xff) * stride != action.entries.size()) {
            error = "action " + std::to_string(a) + ": the length word does not match its entries";
            return false;
        }
        // Advancing by the stride skips the delays, which are not frame indices.
        for (size_t i = 0; i < action.entries.size(); i += stride) {
            if (action.entries[i] < 0 || static_cast<size_t>(action.entries[i]) >= frames.size()) {
                error = "action " + std::to_string(a) + ": frame index " + std::to_string(action.entries[i]) +
                        " outside the frame table";
                return false;
            }
        }
    }
    return true;
}

// Emits the fields in the order read consumes them and checks nothing. Run validate first on a
// changed model, since a wrong count word would make a reader lose its place.
std::vector<uint8_t> SPXFile::write() const {
    std::vector<uint8_t> out;
    putInt(out, static_cast<uint32_t>(headerWord));
    out.push_back(headerByte);
    out.push_back(flags);
    // The tile, frame and action totals come from the list sizes, so they need no separate upkeep
    // when records are added or removed.
    putInt(out, static_cast<uint32_t>(tiles.size()));
    for (const SPXTile& tile : tiles) {
        putShort(out, tile.x);
        putShort(out, tile.y);
        putShort(out, tile.w);
        putShort(out, tile.h);
    }
    putInt(out, static_cast<uint32_t>(frames.size()));
    for (const SPXFrameRecord& frame : frames) {
        // The count words go out as stored, upper bits included, not recomputed from the lists;
        // this keeps a file that is read and rewritten identical.
        putInt(out, frame.tileWord);
        putInt(out, frame.collisionWord);
        putInt(out, frame.referenceWord);
        putShort(out, frame.top);
        putShort(out, frame.bottom);
        putShort(out, frame.left);
        putShort(out, frame.right);
        for (const SPXTileRef& ref : frame.tiles) {
            putShort(out, ref.tile);
            putShort(out, ref.x);
            putShort(out, ref.y);
            putShort(out, ref.transform);
        }
        for (const SPXRect& rect : frame.collisions) {
            putShort(out, rect.x);
            putShort(out, rect.y);
            putShort(out, rect.w);
            putShort(out, rect.h);
        }
        for (const SPXPoint& point : frame.points) {
            putShort(out, point.x);
            putShort(out, point.y);
        }
    }
    putInt(out, static_cast<uint32_t>(actions.size()));
    for (const SPXActionRecord& action : actions) {
        // The same holds here: code that adds or removes entries has to update the low byte of
        // this word itself.
        putInt(out, action.lengthWord);
        out.push_back(action.mode);
        putInt(out, action.valueWord);
        for (int16_t entry : action.entries)
            putShort(out, entry);
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}
