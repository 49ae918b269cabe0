/*
 * Implements the value tree of a property list: kind_ says which stored field counts, and the make
 * functions set it along with that field. The as methods convert where a conversion is defined and
 * otherwise return the fallback, or a shared empty object for text, arrays and dicts. The get
 * methods look a key up with find first, so a missing key and an unusable value both give the
 * fallback. Changing a value of the wrong kind through append or set does nothing.
 */
#include "plat/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace plat {
namespace {

// Handed out by reference when the kind does not match, so they need static storage to stay valid
// after the call.
const std::string kEmptyText;
const PlistValue::Array kEmptyArray;
const PlistValue::Dict kEmptyDict;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Parses a string that holds nothing but a number, with blanks allowed around it.
std::optional<double> parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (isBlank(*begin))
        ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // end equals begin when no number was read, as for "abc". ERANGE refuses a number too large
    // for a double, such as 1e999.
    if (end == begin || errno == ERANGE) return std::nullopt;
    while (isBlank(*end))
        ++end;
    // Anything left after the blanks spoils the whole text: "5 px" stops at the p and gives
    // nullopt.
    if (*end != '\0') return std::nullopt;
    return value;
}

// Cuts a real toward zero into the integer range; NaN has no integer value.
std::optional<int64_t> realToInteger(double value) {
    if (std::isnan(value)) return std::nullopt;
    // A double cannot hold 2^63 - 1, so this literal rounds up to 2^63. Hence >= below: casting
    // 2^63 itself to int64_t would be undefined. The infinities are caught by the same two tests.
    constexpr double limit = 9223372036854775807.0;
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value <= -limit) return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

} // namespace

PlistValue PlistValue::makeString(std::string text) {
    PlistValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::makeReal(double value) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::makeBool(bool value) {
    PlistValue v;
    v.kind_ = Kind::Boolean;
    v.boolean_ = value;
    return v;
}

// Shares text_ with strings, and only the kind differs. The text is not checked to be a date, and
// the number conversions do not read it as they would a string.
PlistValue PlistValue::makeDate(std::string text) {
    PlistValue v = makeString(std::move(text));
    v.kind_ = Kind::Date;
    return v;
}

PlistValue PlistValue::makeData(std::string text) {
    PlistValue v = makeString(std::move(text));
    v.kind_ = Kind::Data;
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.kind_ = Kind::Array;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.kind_ = Kind::Dict;
    return v;
}

const std::string& PlistValue::asString() const {
    const bool textual = kind_ == Kind::String || kind_ == Kind::Date || kind_ == Kind::Data;
    return textual ? text_ : kEmptyText;
}

// A real 2.9 gives 2, the string " -7.5 " gives -7 and true gives 1. NaN, text that is no number,
// dates, data, arrays and dicts give the fallback.
int64_t PlistValue::asInteger(int64_t fallback) const {
    switch (kind_) {
    case Kind::Integer:
        return integer_;
    case Kind::Real:
        return realToInteger(real_).value_or(fallback);
    case Kind::Boolean:
        return boolean_ ? 1 : 0;
    case Kind::String: {
        const auto number = parseNumber(text_);
        return number ? realToInteger(*number).value_or(fallback) : fallback;
    }
    default:
        return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (kind_) {
    case Kind::Integer:
        return double(integer_);
    case Kind::Real:
        return real_;
    case Kind::Boolean:
        return boolean_ ? 1.0 : 0.0;
    case Kind::String:
        return parseNumber(text_).value_or(fallback);
    default:
        return fallback;
    }
}

// Strings are not converted here, unlike in asInteger and asDouble: "1" gives the fallback.
bool PlistValue::asBool(bool fallback) const {
    switch (kind_) {
    case Kind::Boolean:
        return boolean_;
    case Kind::Integer:
        return integer_ != 0;
    case Kind::Real:
        return real_ != 0;
    default:
        return fallback;
    }
}

const PlistValue::Array& PlistValue::asArray() const {
    return kind_ == Kind::Array ? items_ : kEmptyArray;
}

const PlistValue::Dict& PlistValue::asDict() const {
    return kind_ == Kind::Dict ? entries_ : kEmptyDict;
}

// Counts direct children only; a string has size 0, whatever its length.
size_t PlistValue::size() const {
    if (kind_ == Kind::Array) return items_.size();
    if (kind_ == Kind::Dict) return entries_.size();
    return 0;
}

void PlistValue::append(PlistValue item) {
    if (kind_ == Kind::Array) items_.push_back(std::move(item));
}

// A linear search keeps keys unique and entries in order of first insertion: setting a, b and then
// a again leaves a first, with its new value.
void PlistValue::set(const std::string& key, PlistValue value) {
    if (kind_ != Kind::Dict) return;
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

// The pointer leads into this dict, so do not keep it past a change to the dict or the end of its
// life.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind_ != Kind::Dict) return nullptr;
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

float PlistValue::getFloat(const std::string& key, float fallback) const {
    return float(getDouble(key, fallback));
}

double PlistValue::getDouble(const std::string& key, double fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asDouble(fallback) : fallback;
}

int PlistValue::getInt(const std::string& key, int fallback) const {
    const PlistValue* value = find(key);
    if (!value) return fallback;
    const int64_t wide = value->asInteger(fallback);
    // Values beyond int are pinned to its limits rather than wrapped: with a 32-bit int,
    // 3000000000 gives 2147483647. The fallback came from an int, so it passes unchanged.
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(wide);
}

bool PlistValue::getBool(const std::string& key, bool fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asBool(fallback) : fallback;
}

// Numbers and booleans are not turned into text; they give the fallback. A stored empty string
// counts as present and is returned as it is.
std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    const PlistValue* value = find(key);
    if (!value) return fallback;
    const bool textual =
        value->kind_ == Kind::String || value->kind_ == Kind::Date || value->kind_ == Kind::Data;
    return textual ? value->text_ : fallback;
}

// Kinds must match before contents are compared, so integer 1 and real 1.0 differ. Dict entries
// are compared in stored order, so the same pairs set in another order are unequal. A real NaN
// does not even equal itself.
bool PlistValue::operator==(const PlistValue& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::None:
        return true;
    case Kind::String:
    case Kind::Date:
    case Kind::Data:
        return text_ == other.text_;
    case Kind::Integer:
        return integer_ == other.integer_;
    case Kind::Real:
        return real_ == other.real_;
    case Kind::Boolean:
        return boolean_ == other.boolean_;
    case Kind::Array:
        return items_ == other.items_;
    case Kind::Dict:
        return entries_ == other.entries_;
    }
    return false;
}

} // namespace plat
