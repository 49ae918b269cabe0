#pragma once
// The reader behind SPXScript::pack (not part of the sprite module's interface): the argument lists of one
// script line, and the packer that builds an SPXFile from the calls of a script, one handler per verb.

#include "engine/spritex/SPXFile.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace spxscript {

// One argument of a call: a number, a "string" or a { key = value } table whose values are numbers or
// { lists }.
struct Value;
using List = std::vector<int64_t>;
struct Table {
    std::map<std::string, std::variant<int64_t, List>> fields;
};
struct Value {
    std::variant<int64_t, std::string, Table> v;
};

// Reads the comma-separated arguments of one call: numbers, "strings" and { key = value } tables.
class ArgReader {
public:
    explicit ArgReader(std::string text) : s(std::move(text)) {}
    bool readAll(std::vector<Value>& out, std::string& error);

private:
    void skip();
    bool expect(char c, std::string& error);
    bool readInteger(int64_t& out, std::string& error);
    bool readList(List& out, std::string& error);
    bool readTable(Table& out, std::string& error);
    bool readValue(Value& out, std::string& error);

    const std::string s;
    size_t pos = 0;
};

class Packer {
public:
    explicit Packer(SPXFile& out) : file(out) { file = SPXFile{}; }

    // One call of the script; false with the reason when the verb is unknown, misplaced or malformed.
    bool call(const std::string& name, const std::vector<Value>& args, std::string& error);
    // The end of the script: everything closed and the file valid.
    bool finish(std::string& error);

private:
    enum class Where { Before, Sprite, Frame, After };
    using Handler = bool (Packer::*)(const std::vector<Value>& args, std::string& error);
    struct Verb {
        const char* name;
        Where where;
        Handler handle;
    };
    static const Verb kVerbs[];

    bool beginSpriteX(const std::vector<Value>& args, std::string& error);
    bool header(const std::vector<Value>& args, std::string& error);
    bool tile(const std::vector<Value>& args, std::string& error);
    bool beginFrame(const std::vector<Value>& args, std::string& error);
    bool bounds(const std::vector<Value>& args, std::string& error);
    bool counts(const std::vector<Value>& args, std::string& error);
    bool fxTile(const std::vector<Value>& args, std::string& error);
    bool fxTileIndex(const std::vector<Value>& args, std::string& error);
    bool fxCollision(const std::vector<Value>& args, std::string& error);
    bool fxReference(const std::vector<Value>& args, std::string& error);
    bool endFrame(const std::vector<Value>& args, std::string& error);
    bool action(const std::vector<Value>& args, std::string& error);
    bool trailer(const std::vector<Value>& args, std::string& error);
    bool endSpriteX(const std::vector<Value>& args, std::string& error);

    bool index(const std::vector<Value>& args, size_t expected, const char* what, std::string& error);
    const Table* table(const std::vector<Value>& args, size_t at, const char* what, std::string& error);
    // A whole-number field within [low, high]; absent gives `fallback` when one is allowed.
    bool field(const Table& t, const char* key, int64_t low, int64_t high, int64_t& out, std::string& error,
               std::optional<int64_t> fallback = std::nullopt);
    bool shortField(const Table& t, const char* key, int16_t& out, std::string& error);
    bool noOtherFields(const Table& t, std::initializer_list<const char*> keys, std::string& error);

    SPXFile& file;
    Where where = Where::Before;
    std::vector<bool> tileIndexGiven;
    bool countsGiven = false;
};

} // namespace spxscript
