// The reader behind SPXScript::pack: the argument lists of one script line, and a packer that builds the
// file from the calls through a table of verbs, one small handler each.

#include "engine/spritex/SPXScriptPacker.h"

#include <cctype>
#include <cstdint>

namespace spxscript {

// Fills out in the order written: "0, { x = 1 }" gives a number, then a table. Empty text gives no
// arguments and succeeds.
bool ArgReader::readAll(std::vector<Value>& out, std::string& error) {
    skip();
    while (pos < s.size()) {
        Value value;
        if (!readValue(value, error)) return false;
        out.push_back(std::move(value));
        skip();
        // A comma is demanded only if more text follows, so the last argument needs none, though
        // one trailing comma passes.
        if (pos < s.size() && !expect(',', error)) return false;
        skip();
    }
    return true;
}

// Stops at the end of the text, so callers must still test pos before they look at a character.
// The cast keeps negative char values out of isspace, which isn't defined for them.
void ArgReader::skip() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
        ++pos;
}

// Moves past c only on a match. Columns count from 1 within the argument text, so column 1 is the
// character after the opening bracket of the call, not the start of the line.
bool ArgReader::expect(char c, std::string& error) {
    skip();
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    error = std::string("expected '") + c + "' at column " + std::to_string(pos + 1);
    return false;
}

// Reads an optional sign and decimal digits; the range is left to the caller, mostly
// Packer::field.
bool ArgReader::readInteger(int64_t& out, std::string& error) {
    skip();
    const size_t start = pos;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
        ++pos;
    const std::string digits = s.substr(start, pos - start);
    // The limit of 12 characters, sign included, keeps stoll from overflowing and throwing, yet
    // leaves room for the 10 digits of UINT32_MAX.
    if (digits.empty() || digits == "-" || digits == "+" || digits.size() > 12) {
        error = "expected a number at column " + std::to_string(start + 1);
        return false;
    }
    out = std::stoll(digits);
    return true;
}

// Each round either consumes a number or fails, so the loop ends even on broken text. Text that
// runs out before the '}' is caught by the last expect.
bool ArgReader::readList(List& out, std::string& error) {
    if (!expect('{', error)) return false;
    skip();
    while (pos < s.size() && s[pos] != '}') {
        int64_t n = 0;
        if (!readInteger(n, error)) return false;
        out.push_back(n);
        skip();
        // Commas between list items are optional: "{ 1 2 }" and "{ 1, 2, }" both give 1 and 2.
        if (pos < s.size() && s[pos] == ',') ++pos;
        skip();
    }
    return expect('}', error);
}

// Reads key = value pairs, where a value is a whole number or a list of them; nested tables and
// strings are refused. Which keys make sense is decided later by the verb's handler.
bool ArgReader::readTable(Table& out, std::string& error) {
    if (!expect('{', error)) return false;
    skip();
    while (pos < s.size() && s[pos] != '}') {
        const size_t start = pos;
        while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_'))
            ++pos;
        const std::string key = s.substr(start, pos - start);
        if (key.empty()) {
            error = "expected a field name at column " + std::to_string(start + 1);
            return false;
        }
        // Without this check the second value would silently replace the first, since the fields
        // live in a map.
        if (out.fields.count(key)) {
            error = "field '" + key + "' given twice";
            return false;
        }
        if (!expect('=', error)) return false;
        skip();
        if (pos < s.size() && s[pos] == '{') {
            List list;
            if (!readList(list, error)) return false;
            out.fields[key] = std::move(list);
        } else {
            int64_t n = 0;
            if (!readInteger(n, error)) return false;
            out.fields[key] = n;
        }
        skip();
        if (pos < s.size() && s[pos] == ',') ++pos;
        skip();
    }
    return expect('}', error);
}

// The first character picks the kind: '{' a table, '"' a string, anything else must be a number. A
// bare list is therefore no argument; it can only be the value of a table field.
bool ArgReader::readValue(Value& out, std::string& error) {
    skip();
    if (pos < s.size() && s[pos] == '{') {
        Table table;
        if (!readTable(table, error)) return false;
        out.v = std::move(table);
        return true;
    }
    if (pos < s.size() && s[pos] == '"') {
        // There are no escapes: the string ends at the next quote, whatever stands before it.
        const size_t end = s.find('"', pos + 1);
        if (end == std::string::npos) {
            error = "unterminated string";
            return false;
        }
        out.v = s.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }
    int64_t n = 0;
    if (!readInteger(n, error)) return false;
    out.v = n;
    return true;
}

// Where each verb may stand: Before is beginSpriteX alone; Frame verbs only inside beginFrame ... endFrame.
const Packer::Verb Packer::kVerbs[] = {
    {"beginSpriteX", Where::Before, &Packer::beginSpriteX},
    {"header", Where::Sprite, &Packer::header},
    {"tile", Where::Sprite, &Packer::tile},
    {"beginFrame", Where::Sprite, &Packer::beginFrame},
    {"bounds", Where::Frame, &Packer::bounds},
    {"counts", Where::Frame, &Packer::counts},
    {"fxTile", Where::Frame, &Packer::fxTile},
    {"fxTileIndex", Where::Frame, &Packer::fxTileIndex},
    {"fxCollision", Where::Frame, &Packer::fxCollision},
    {"fxReference", Where::Frame, &Packer::fxReference},
    {"endFrame", Where::Frame, &Packer::endFrame},
    {"action", Where::Sprite, &Packer::action},
    {"trailer", Where::Sprite, &Packer::trailer},
    {"endSpriteX", Where::Sprite, &Packer::endSpriteX},
};

// Finds the verb, checks that it may stand at this point and only then runs its handler. The
// handlers of Frame verbs rely on this: they use file.frames.back() without a test, as beginFrame
// has added a record before the state becomes Frame.
bool Packer::call(const std::string& name, const std::vector<Value>& args, std::string& error) {
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (name == v.name) verb = &v;
    if (!verb) {
        error = "unknown call SpxModule:" + name;
        return false;
    }
    // The state never returns to Before, so a second beginSpriteX fails even after endSpriteX.
    if (verb->where == Where::Before) {
        if (where != Where::Before) {
            error = name + " given twice";
            return false;
        }
    } else if (where == Where::Before || where == Where::After) {
        error = name + " outside beginSpriteX ... endSpriteX";
        // Both sides must agree: a Frame verb needs an open frame and a Sprite verb needs none.
        // This also stops beginFrame or endSpriteX while a frame is still open.
        return false;
    } else if ((verb->where == Where::Frame) != (where == Where::Frame)) {
        error = name + (where == Where::Frame ? " inside a frame" : " outside beginFrame ... endFrame");
        return false;
    }
    return (this->*verb->handle)(args, error);
}

// Arguments are ignored here, as in endSpriteX; the call only moves the state on.
bool Packer::beginSpriteX(const std::vector<Value>&, std::string&) {
    where = Where::Sprite;
    return true;
}

bool Packer::header(const std::vector<Value>& args, std::string& error) {
    const Table* t = table(args, 0, "header", error);
    int64_t word = 0, byte = 0, flags = 0;
    // A missing table has already set the error, and the test of t comes first so that the later
    // checks never use a null pointer.
    if (!t || !noOtherFields(*t, {"word", "byte", "flags"}, error) ||
        !field(*t, "word", INT32_MIN, INT32_MAX, word, error, 0) ||
        !field(*t, "byte", 0, 255, byte, error, 0) || !field(*t, "flags", 0, 255, flags, error, 0))
        return false;
    // The flags are stored as given, so a bit that denies the tile table would contradict the
    // tiles this packer collects.
    if (flags & SPXFile::kNoTileTableFlag) {
        error = "flags " + std::to_string(flags) + " would mark a file without a tile table";
        return false;
    }
    if (!file.tiles.empty() || !file.frames.empty()) {
        error = "header must come before the tiles and frames";
        return false;
    }
    file.headerWord = static_cast<int32_t>(word);
    file.headerByte = static_cast<uint8_t>(byte);
    file.flags = static_cast<uint8_t>(flags);
    return true;
}

// Adds one tile; all four fields are required. The table is looked up before the index is checked,
// so if both are wrong the message about the index is the one that remains.
bool Packer::tile(const std::vector<Value>& args, std::string& error) {
    const Table* t = table(args, 1, "tile", error);
    SPXTile tile;
    if (!index(args, file.tiles.size(), "tile", error) || !t ||
        !noOtherFields(*t, {"x", "y", "w", "h"}, error) || !shortField(*t, "x", tile.x, error) ||
        !shortField(*t, "y", tile.y, error) || !shortField(*t, "w", tile.w, error) ||
        !shortField(*t, "h", tile.h, error))
        return false;
    // The tile table has to be complete before the first frame, so the range checks of fxTile and
    // fxTileIndex work against its final size.
    if (!file.frames.empty()) {
        error = "tiles must come before the frames";
        return false;
    }
    file.tiles.push_back(tile);
    return true;
}

bool Packer::beginFrame(const std::vector<Value>& args, std::string& error) {
    if (!index(args, file.frames.size(), "beginFrame", error)) return false;
    // Actions are checked against the number of frames when they are read, so that number may not
    // change afterwards.
    if (!file.actions.empty()) {
        error = "frames must come before the actions";
        return false;
    }
    file.frames.emplace_back();
    // These two describe the open frame only; left over from the frame before, they would make
    // endFrame judge the wrong elements.
    tileIndexGiven.clear();
    countsGiven = false;
    where = Where::Frame;
    return true;
}

// Writes straight into the open frame. The line may be left out, but once it is there it needs all
// four sides.
bool Packer::bounds(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    const Table* t = table(args, 0, "bounds", error);
    return t && noOtherFields(*t, {"top", "bottom", "left", "right"}, error) &&
           shortField(*t, "top", frame->top, error) && shortField(*t, "bottom", frame->bottom, error) &&
           shortField(*t, "left", frame->left, error) && shortField(*t, "right", frame->right, error);
}

// Only stores the raw words. They can't be compared with the elements yet, since more may follow
// in this frame, so endFrame does that.
bool Packer::counts(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    const Table* t = table(args, 0, "counts", error);
    int64_t tiles = 0, collisions = 0, references = 0;
    if (!t || !noOtherFields(*t, {"tiles", "collisions", "references"}, error) ||
        !field(*t, "tiles", 0, UINT32_MAX, tiles, error) ||
        !field(*t, "collisions", 0, UINT32_MAX, collisions, error) ||
        !field(*t, "references", 0, UINT32_MAX, references, error))
        return false;
    frame->tileWord = static_cast<uint32_t>(tiles);
    frame->collisionWord = static_cast<uint32_t>(collisions);
    frame->referenceWord = static_cast<uint32_t>(references);
    countsGiven = true;
    return true;
}

// Adds a tile reference to the open frame. Its tile index may come in the same call or in the
// fxTileIndex that follows.
bool Packer::fxTile(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    const Table* t = table(args, 1, "fxTile", error);
    SPXTileRef ref;
    // -1 stands for "no tile given". A script can't produce it, because a given tile must be at
    // least 0, while the fallback of field is not range checked.
    int64_t transform = 0, tile = -1;
    if (!index(args, frame->tiles.size(), "fxTile", error) || !t ||
        !noOtherFields(*t, {"x", "y", "transform", "tile"}, error) || !shortField(*t, "x", ref.x, error) ||
        !shortField(*t, "y", ref.y, error) ||
        !field(*t, "transform", 0, SPXFile::kTransformCount - 1, transform, error) ||
        !field(*t, "tile", 0, static_cast<int64_t>(file.tiles.size()) - 1, tile, error, -1))
        return false;
    ref.transform = static_cast<int16_t>(transform);
    // The 0 is a placeholder until fxTileIndex replaces it; endFrame refuses the frame if that
    // never happens.
    ref.tile = static_cast<int16_t>(tile < 0 ? 0 : tile);
    frame->tiles.push_back(ref);
    // Pushed together with the tile, so that entry j here always belongs to frame->tiles[j].
    tileIndexGiven.push_back(tile >= 0);
    return true;
}

// Sets the tile of the newest fxTile: after fxTile 0 to 2, only index 2 is accepted. It also
// replaces a tile that the fxTile carried itself.
bool Packer::fxTileIndex(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    const Table* t = table(args, 1, "fxTileIndex", error);
    int64_t tile = 0;
    if (args.empty() || !std::holds_alternative<int64_t>(args[0].v) || !t ||
        !noOtherFields(*t, {"tile"}, error) ||
        !field(*t, "tile", 0, static_cast<int64_t>(file.tiles.size()) - 1, tile, error))
        return false;
    const int64_t j = std::get<int64_t>(args[0].v);
    if (j != static_cast<int64_t>(frame->tiles.size()) - 1) {
        error = "fxTileIndex " + std::to_string(j) + " does not follow its fxTile";
        return false;
    }
    frame->tiles.back().tile = static_cast<int16_t>(tile);
    tileIndexGiven.back() = true;
    return true;
}

// Adds a collision rectangle; its index counts within the open frame and so starts at 0 again in
// each one.
bool Packer::fxCollision(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    const Table* t = table(args, 1, "fxCollision", error);
    SPXRect rect;
    if (!index(args, frame->collisions.size(), "fxCollision", error) || !t ||
        !noOtherFields(*t, {"x", "y", "w", "h"}, error) || !shortField(*t, "x", rect.x, error) ||
        !shortField(*t, "y", rect.y, error) || !shortField(*t, "w", rect.w, error) ||
        !shortField(*t, "h", rect.h, error))
        return false;
    frame->collisions.push_back(rect);
    return true;
}

// Adds a reference point, numbered within the frame apart from tiles and collisions.
bool Packer::fxReference(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    const Table* t = table(args, 1, "fxReference", error);
    SPXPoint point;
    if (!index(args, frame->points.size(), "fxReference", error) || !t ||
        !noOtherFields(*t, {"x", "y"}, error) || !shortField(*t, "x", point.x, error) ||
        !shortField(*t, "y", point.y, error))
        return false;
    frame->points.push_back(point);
    return true;
}

// Closes the open frame after the checks that need all its elements. The index must repeat that of
// beginFrame, which is the last record's position.
bool Packer::endFrame(const std::vector<Value>& args, std::string& error) {
    SPXFrameRecord* frame = &file.frames.back();
    if (!index(args, file.frames.size() - 1, "endFrame", error)) return false;
    for (size_t j = 0; j < tileIndexGiven.size(); ++j) {
        if (!tileIndexGiven[j]) {
            error = "fxTile " + std::to_string(j) + " has no tile index (fxTileIndex or tile = n)";
            return false;
        }
    }
    // The element count must fit in the low 16 bits of its word; 65536 elements would leave 0
    // there.
    if (frame->tiles.size() > 0xffff || frame->collisions.size() > 0xffff || frame->points.size() > 0xffff) {
        error = "a frame holds at most 65535 elements of each kind";
        return false;
    }
    // Without a counts line the words are the plain counts. With one, only the low 16 bits must
    // agree: 65539 is 0x10003, which fits 3 tiles and keeps its high bits.
    if (!countsGiven) {
        frame->tileWord = static_cast<uint32_t>(frame->tiles.size());
        frame->collisionWord = static_cast<uint32_t>(frame->collisions.size());
        frame->referenceWord = static_cast<uint32_t>(frame->points.size());
    } else if ((frame->tileWord & 0xffff) != frame->tiles.size() ||
               (frame->collisionWord & 0xffff) != frame->collisions.size() ||
               (frame->referenceWord & 0xffff) != frame->points.size()) {
        error = "the counts line does not match the frame's elements";
        return false;
    }
    where = Where::Sprite;
    return true;
}

// Builds the record apart and adds it only when every check has passed, so a refused action leaves
// file.actions as it was.
bool Packer::action(const std::vector<Value>& args, std::string& error) {
    const Table* t = table(args, 1, "action", error);
    // A length of -1 means that none was given; a written one can't be negative.
    int64_t mode = 0, value = 0, length = -1;
    if (!index(args, file.actions.size(), "action", error) || !t ||
        !noOtherFields(*t, {"mode", "value", "length", "entries"}, error) ||
        !field(*t, "mode", 0, 255, mode, error) || !field(*t, "value", 0, UINT32_MAX, value, error) ||
        !field(*t, "length", 0, UINT32_MAX, length, error, -1))
        return false;
    const auto entriesField = t->fields.find("entries");
    // A number in place of the list is refused too, while an empty list is accepted and gives a
    // count of 0.
    if (entriesField == t->fields.end() || !std::holds_alternative<List>(entriesField->second)) {
        error = "action needs entries = { ... }";
        return false;
    }
    SPXActionRecord action;
    action.mode = static_cast<uint8_t>(mode);
    action.valueWord = static_cast<uint32_t>(value);
    // hasDelays is asked on the record itself, so the mode must be stored before this line.
    const size_t stride = action.hasDelays() ? 2 : 1;
    const List& entries = std::get<List>(entriesField->second);
    // The count has to fit in the low 8 bits of the length word. With stride 2, 6 values make 3
    // entries, and 5 values are refused as a broken pair.
    if (entries.size() % stride != 0 || entries.size() / stride > 255) {
        error = "an action holds at most 255 entries (frame and delay pairs in mode 1)";
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // With stride 1 every value is a frame; with stride 2 the even positions are frames and
        // the odd ones delays.
        const bool isFrame = i % stride == 0;
        // With no frames the limit is -1, so only an action without entries can pass.
        const int64_t high = isFrame ? static_cast<int64_t>(file.frames.size()) - 1 : INT16_MAX;
        if (entries[i] < (isFrame ? 0 : INT16_MIN) || entries[i] > high) {
            error = "entry " + std::to_string(i) + " (" + std::to_string(entries[i]) + ") is " +
                    (isFrame ? "not a frame of this sprite" : "not a 16-bit delay");
            return false;
        }
        action.entries.push_back(static_cast<int16_t>(entries[i]));
    }
    const uint32_t count = static_cast<uint32_t>(entries.size() / stride);
    action.lengthWord = length < 0 ? count : static_cast<uint32_t>(length);
    // For 2 entries a length of 258 passes, as 258 & 0xff is 2, and 259 fails with 3. A length
    // that was left out always passes.
    if ((action.lengthWord & 0xff) != count) {
        error = "length " + std::to_string(length) + " does not keep " + std::to_string(count) + " entries";
        return false;
    }
    file.actions.push_back(std::move(action));
    return true;
}

// Appends to the trailer, so several calls join up in order.
bool Packer::trailer(const std::vector<Value>& args, std::string& error) {
    if (args.size() != 1 || !std::holds_alternative<std::string>(args[0].v)) {
        error = "trailer needs one \"hex\" string";
        return false;
    }
    const std::string& text = std::get<std::string>(args[0].v);
    // Checked up front because stoi throws on text that isn't a number and would accept a sign or
    // leading space.
    if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        error = "trailer needs an even number of hex digits";
        return false;
    }
    // Two digits make one byte: "a5ff" gives 165 and 255.
    for (size_t i = 0; i < text.size(); i += 2)
        file.trailer.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return true;
}

// From here on call refuses every verb; finish still has to run to check the result.
bool Packer::endSpriteX(const std::vector<Value>&, std::string&) {
    where = Where::After;
    return true;
}

// --- argument checks ---

bool Packer::index(const std::vector<Value>& args, size_t expected, const char* what, std::string& error) {
    // Shared check for numbered calls. The caller passes the number of elements it already has, so
    // the third tile must be tile 2, and a gap or a repeat is an error.
    if (args.empty() || !std::holds_alternative<int64_t>(args[0].v)) {
        error = std::string(what) + " needs its index first";
        return false;
    }
    if (std::get<int64_t>(args[0].v) != static_cast<int64_t>(expected)) {
        error = std::string(what) + " index " + std::to_string(std::get<int64_t>(args[0].v)) +
                " out of order (expected " + std::to_string(expected) + ")";
        return false;
    }
    return true;
}

// The pointer leads into args and lives only as long as they do. A null result comes with the
// error set.
const Table* Packer::table(const std::vector<Value>& args, size_t at, const char* what, std::string& error) {
    if (args.size() <= at || !std::holds_alternative<Table>(args[at].v)) {
        error = std::string(what) + " needs a { ... } table";
        return nullptr;
    }
    return &std::get<Table>(args[at].v);
}

// A fallback covers only an absent field; one that is present but out of range or a list is still
// an error. On failure out keeps its value.
bool Packer::field(const Table& t, const char* key, int64_t low, int64_t high, int64_t& out,
                   std::string& error, std::optional<int64_t> fallback) {
    const auto it = t.fields.find(key);
    if (it == t.fields.end()) {
        if (fallback) {
            out = *fallback;
            return true;
        }
        error = std::string("field '") + key + "' is missing";
        return false;
    }
    if (!std::holds_alternative<int64_t>(it->second) || std::get<int64_t>(it->second) < low ||
        std::get<int64_t>(it->second) > high) {
        error = std::string("field '") + key + "' must be a number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    out = std::get<int64_t>(it->second);
    return true;
}

// Has no fallback, so the field must be there. The range check in field makes the cast to 16 bits
// lossless.
bool Packer::shortField(const Table& t, const char* key, int16_t& out, std::string& error) {
    int64_t n = 0;
    if (!field(t, key, INT16_MIN, INT16_MAX, n, error)) return false;
    out = static_cast<int16_t>(n);
    return true;
}

// Catches misspelt optional fields: "flag = 1" in a header would otherwise be dropped and flags
// would quietly become 0.
bool Packer::noOtherFields(const Table& t, std::initializer_list<const char*> keys, std::string& error) {
    for (const auto& [key, value] : t.fields) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known) {
            error = "unknown field '" + key + "'";
            return false;
        }
    }
    return true;
}

// Must follow the last call. An open frame is reported first, since it is the nearer cause of a
// missing endSpriteX.
bool Packer::finish(std::string& error) {
    if (where == Where::Frame) {
        error = "the last frame has no endFrame";
        return false;
    }
    if (where != Where::After) {
        error = "the script has no endSpriteX";
        return false;
    }
    // Rules about the file as a whole are left to the file's own check, which runs only on a
    // closed script.
    return file.validate(error);
}

} // namespace spxscript
