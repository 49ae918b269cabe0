/*
 * Turns an SPXFile into a script of one call per line, and builds an SPXFile from such a script.
 * The dump walks the records in the order the packer demands: header, tiles, frames with their
 * elements, actions, trailer, end. Packing checks only the outline of a line here;
 * spxscript::ArgReader splits the arguments, and a single spxscript::Packer takes every call and
 * keeps the state between lines.
 */
#include "engine/spritex/SPXScript.h"

#include "engine/spritex/SPXScriptPacker.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// One line of any length (long actions and trailers run to thousands of characters), with its line feed.
std::string format(const char* pattern, ...) {
    // The arguments are walked twice, once to measure and once to write, and a va_list can't be
    // used again after vsnprintf, hence the copy.
    va_list args, again;
    va_start(args, pattern);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    // The extra character takes the terminating zero of vsnprintf and then becomes the line feed:
    // "ab" measures 2, gets 3 characters and ends as a, b, line feed. A formatting error leaves
    // just the line feed.
    std::string line(size_t(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), pattern, again);
    va_end(again);
    line.back() = '\n';
    return line;
}

// Entries 3 and -1 give "{ 3, -1 }"; no entries give "{}", which the packer reads as an empty
// list.
std::string joinEntries(const std::vector<int16_t>& entries) {
    std::string text = "{";
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? ", " : " ") + std::to_string(entries[i]);
    return text + (entries.empty() ? "}" : " }");
}

std::string hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

} // namespace

std::string SPXScript::dump(const SPXFile& file) {
    std::string text = format("%s", kBeginLine);
    text += format("  SpxModule:header({ word = %d, byte = %d, flags = %d })", file.headerWord,
                   file.headerByte, file.flags);
    for (size_t i = 0; i < file.tiles.size(); ++i) {
        const SPXTile& t = file.tiles[i];
        text += format(kTileLine, int(i), t.x, t.y, t.w, t.h);
    }
    for (size_t i = 0; i < file.frames.size(); ++i) {
        const SPXFrameRecord& f = file.frames[i];
        text += format(kBeginFrameLine, int(i));
        text += format("    SpxModule:bounds({ top = %d, bottom = %d, left = %d, right = %d })", f.top,
                       f.bottom, f.left, f.right);
        // A tileWord of 65539 with 3 tiles needs a counts line; when all three words equal the
        // real counts, Packer::endFrame can work them out.
        if (f.tileWord != f.tiles.size() || f.collisionWord != f.collisions.size() ||
            f.referenceWord != f.points.size())
            text += format("    SpxModule:counts({ tiles = %u, collisions = %u, references = %u })",
                           f.tileWord, f.collisionWord, f.referenceWord);
        for (size_t j = 0; j < f.tiles.size(); ++j) {
            const SPXTileRef& r = f.tiles[j];
            text += format(kFxTileLine, int(j), r.x, r.y, r.transform);
            // The packer takes an index only for the newest fxTile, so this line must follow at
            // once.
            text += format("    SpxModule:fxTileIndex(%d, { tile = %d })", int(j), r.tile);
        }
        for (size_t j = 0; j < f.collisions.size(); ++j) {
            const SPXRect& c = f.collisions[j];
            text += format(kFxCollisionLine, int(j), c.x, c.y, c.w, c.h);
        }
        for (size_t j = 0; j < f.points.size(); ++j)
            text += format(kFxReferenceLine, int(j), f.points[j].x, f.points[j].y);
        text += format(kEndFrameLine, int(i));
    }
    for (size_t i = 0; i < file.actions.size(); ++i) {
        const SPXActionRecord& a = file.actions[i];
        // With delays the entries are pairs, so 6 values count as 3, and a length is written only
        // if the stored word isn't 3.
        const size_t count = a.entries.size() / (a.hasDelays() ? 2 : 1);
        const std::string length = a.lengthWord != count ? ", length = " + std::to_string(a.lengthWord) : "";
        text += format("  SpxModule:action(%d, { mode = %d, value = %u%s, entries = %s })", int(i), a.mode,
                       a.valueWord, length.c_str(), joinEntries(a.entries).c_str());
    }
    if (!file.trailer.empty()) text += format("  SpxModule:trailer(\"%s\")", hex(file.trailer).c_str());
    text += format("%s", kEndLine);
    return text;
}

// Making the packer clears out, and each line adds to it, so after a false return it may hold part
// of a sprite.
bool SPXScript::pack(const std::string& text, SPXFile& out, std::string& error) {
    spxscript::Packer packer(out);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line.compare(start, 2, "--") == 0) continue;
        const size_t end = line.find_last_not_of(" \t\r");
        const std::string call = line.substr(start, end - start + 1);
        const std::string prefix = "SpxModule:";
        const size_t open = call.find('(');
        std::string message;
        std::vector<spxscript::Value> args;
        if (call.compare(0, prefix.size(), prefix) != 0 || open == std::string::npos || call.back() != ')') {
            message = "expected SpxModule:name(...)";
        } else {
            const std::string name = call.substr(prefix.size(), open - prefix.size());
            // The last character is ')' and open lies before it, so the length can't drop below
            // zero; "()" gives an empty argument text.
            spxscript::ArgReader reader(call.substr(open + 1, call.size() - open - 2));
            // Some handlers can fail without a reason, such as fxTileIndex with a string for its
            // index; the general message then stands in, because an empty message counts as
            // success below.
            if (reader.readAll(args, message) && !packer.call(name, args, message) && message.empty())
                message = "bad call SpxModule:" + name;
        }
        if (!message.empty()) {
            error = "line " + std::to_string(number) + ": " + message;
            return false;
        }
    }
    std::string message;
    if (!packer.finish(message)) {
        // Problems found at the end carry the number of the last line read, which is 0 for an
        // empty text.
        error = "line " + std::to_string(number) + ": " + message;
        return false;
    }
    return true;
}
