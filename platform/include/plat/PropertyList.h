#pragma once
// XML property lists: a small value type (string, integer, real, boolean, date, data, array, dictionary)
// and a reader that turns a ".plist" document into it. Malformed input gives one log line and no value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class PlistValue {
public:
    enum class Kind { None, String, Integer, Real, Boolean, Date, Data, Array, Dict };
    using Array = std::vector<PlistValue>;
    // Dictionary entries keep the order in which the document lists their keys.
    using Dict = std::vector<std::pair<std::string, PlistValue>>;

    PlistValue() = default;
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBool(bool value);
    // Dates and data stay as the text of their element (data is base64, dates ISO 8601).
    static PlistValue makeDate(std::string text);
    static PlistValue makeData(std::string text);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Kind getKind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isString() const { return kind_ == Kind::String; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isDict() const { return kind_ == Kind::Dict; }

    // The text of a string, date or data value; empty for every other kind.
    const std::string& asString() const;
    // Numbers convert between integer and real (a real is cut toward zero); a boolean reads as 1 or 0; a
    // string that holds nothing but a number (blanks around it allowed) reads as that number. Else the
    // fallback.
    int64_t asInteger(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    // A boolean, or a number compared with zero; otherwise the fallback.
    bool asBool(bool fallback = false) const;
    // The items of an array and the entries of a dictionary; empty for every other kind.
    const Array& asArray() const;
    const Dict& asDict() const;
    // The number of items of an array or entries of a dictionary; 0 otherwise.
    size_t size() const;

    // Appends to an array (ignored for other kinds).
    void append(PlistValue item);
    // Sets a dictionary entry; a key that is already there keeps its place and takes the new value.
    void set(const std::string& key, PlistValue value);

    // Dictionary look-ups: null or the fallback when the key is missing or this is no dictionary.
    const PlistValue* find(const std::string& key) const;
    bool hasKey(const std::string& key) const { return find(key) != nullptr; }
    float getFloat(const std::string& key, float fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0) const;
    int getInt(const std::string& key, int fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::string getString(const std::string& key, const std::string& fallback = std::string()) const;

    bool operator==(const PlistValue& other) const;

private:
    Kind kind_ = Kind::None;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
    Array items_;
    Dict entries_;
};

// Reads a property-list document held in memory; `name` only labels log lines.
std::optional<PlistValue> readPlistBuffer(const void* data, size_t size, const std::string& name = "buffer");
// Reads a ".plist" file through FileUtils (relative paths resolve against the content root).
std::optional<PlistValue> readPlistFile(const std::string& path);

} // namespace plat
