/*
 * Turns an XML property list, from memory or from a file, into a PlistValue tree, or logs the
 * reason and returns nullopt. readPlistFile loads the bytes and hands them to readPlistBuffer,
 * which checks the frame (not empty, not binary, a plist root holding exactly one value) and gives
 * that value to a PlistParser. parseValue picks a method by element name, and arrays and dicts
 * call back into it for their contents. A fault at any depth passes up as nullopt, so no partial
 * tree comes out, while its message waits in error_ for readPlistBuffer to log.
 */
#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Walks one document; the first fault found is kept for the single log line.
class PlistParser {
public:
    std::optional<PlistValue> parseValue(const XMLElement& element);
    const std::string& getError() const { return error_; }

private:
    std::optional<PlistValue> fail(const XMLElement& element, const std::string& what);
    std::optional<std::string> textOf(const XMLElement& element);
    std::optional<PlistValue> parseInteger(const XMLElement& element);
    std::optional<PlistValue> parseReal(const XMLElement& element);
    std::optional<PlistValue> parseArray(const XMLElement& element);
    std::optional<PlistValue> parseDict(const XMLElement& element);

    // Empty means no fault yet, so a parser serves one document only: a second one would keep the
    // first one's message.
    std::string error_;
};

// For "  12 " first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters stay. All-blank
// text must return early, because substr throws when it starts at npos.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Returns nullopt so that a parse method can record a fault and give up in one statement. textOf
// has another return type and calls it for the message alone.
std::optional<PlistValue> PlistParser::fail(const XMLElement& element, const std::string& what) {
    if (error_.empty()) error_ = what + " (line " + std::to_string(element.GetLineNum()) + ")";
    return std::nullopt;
}

// The element's text, joined from its text and CDATA children; an element inside it is a fault.
std::optional<std::string> PlistParser::textOf(const XMLElement& element) {
    std::string text;
    // An element without children gives an empty string, not a fault. Comments are neither text
    // nor element, so they are passed over and the text on both sides is joined.
    for (const XMLNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (child->ToText()) {
            text += child->Value();
        } else if (child->ToElement()) {
            fail(*child->ToElement(),
                 std::string("unexpected <") + child->Value() + "> inside <" + element.Name() + ">");
            return std::nullopt;
        }
    }
    return text;
}

std::optional<PlistValue> PlistParser::parseInteger(const XMLElement& element) {
    const auto text = textOf(element);
    if (!text) return std::nullopt;
    const std::string digits = trimmed(*text);
    if (digits.empty()) return fail(element, "empty <integer>");
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // condemn a good number.
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    // The scan must reach the end of the text: "12x" and "0x10" stop at the x and "abc" stops at
    // its start, so all three are refused.
    if (*end != '\0') return fail(element, "bad <integer> \"" + digits + "\"");
    if (errno == ERANGE) return fail(element, "<integer> out of range \"" + digits + "\"");
    return PlistValue::makeInteger(value);
}

// Takes whatever strtod reads to the end, so 1e3, inf and nan all count as reals.
std::optional<PlistValue> PlistParser::parseReal(const XMLElement& element) {
    const auto text = textOf(element);
    if (!text) return std::nullopt;
    const std::string digits = trimmed(*text);
    if (digits.empty()) return fail(element, "empty <real>");
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (*end != '\0') return fail(element, "bad <real> \"" + digits + "\"");
    return PlistValue::makeReal(value);
}

// Only child elements are visited, so comments and loose text between items are skipped. One bad
// item drops the whole array.
std::optional<PlistValue> PlistParser::parseArray(const XMLElement& element) {
    PlistValue array = PlistValue::makeArray();
    for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto item = parseValue(*child);
        if (!item) return std::nullopt;
        array.append(std::move(*item));
    }
    return array;
}

// Walks the children in pairs, a key and then its value, and steps from each value to the next
// key.
std::optional<PlistValue> PlistParser::parseDict(const XMLElement& element) {
    PlistValue dict = PlistValue::makeDict();
    const XMLElement* child = element.FirstChildElement();
    while (child) {
        if (std::strcmp(child->Name(), "key") != 0)
            return fail(*child, std::string("<") + child->Name() + "> in <dict> where a <key> belongs");
        // Keys are not trimmed, so blanks inside the key element become part of the key.
        const auto key = textOf(*child);
        if (!key) return std::nullopt;
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) return fail(*child, "key \"" + *key + "\" has no value");
        // Two keys in a row mean that the first lacks its value. Without this test parseValue
        // would report the second as an unknown element.
        if (std::strcmp(valueElement->Name(), "key") == 0)
            return fail(*child, "key \"" + *key + "\" has no value");
        auto value = parseValue(*valueElement);
        if (!value) return std::nullopt;
        // When a key is repeated, set replaces the earlier value, so the last one wins.
        dict.set(*key, std::move(*value));
        child = valueElement->NextSiblingElement();
    }
    return dict;
}

std::optional<PlistValue> PlistParser::parseValue(const XMLElement& element) {
    const char* name = element.Name();
    if (std::strcmp(name, "dict") == 0) return parseDict(element);
    if (std::strcmp(name, "array") == 0) return parseArray(element);
    if (std::strcmp(name, "integer") == 0) return parseInteger(element);
    if (std::strcmp(name, "real") == 0) return parseReal(element);
    // For booleans the element name is the value; whatever the element contains is not looked at.
    if (std::strcmp(name, "true") == 0) return PlistValue::makeBool(true);
    if (std::strcmp(name, "false") == 0) return PlistValue::makeBool(false);
    const bool isString = std::strcmp(name, "string") == 0;
    const bool isDate = std::strcmp(name, "date") == 0;
    const bool isData = std::strcmp(name, "data") == 0;
    if (!isString && !isDate && !isData) return fail(element, std::string("unknown element <") + name + ">");
    auto text = textOf(element);
    if (!text) return std::nullopt;
    // Only dates lose their outer blanks. Strings keep theirs, and data is stored as the text that
    // was read, without decoding.
    if (isDate) return PlistValue::makeDate(trimmed(*text));
    if (isData) return PlistValue::makeData(std::move(*text));
    return PlistValue::makeString(std::move(*text));
}

} // namespace

std::optional<PlistValue> readPlistBuffer(const void* data, size_t size, const std::string& name) {
    if (!data || size == 0) {
        log("readPlist ~~ %s: empty document", name.c_str());
        return std::nullopt;
    }
    // The size is tested first so that memcmp cannot read past a buffer shorter than 6 bytes.
    if (size >= 6 && std::memcmp(data, "bplist", 6) == 0) {
        log("readPlist ~~ %s: a binary property list; only XML ones are read", name.c_str());
        return std::nullopt;
    }
    tinyxml2::XMLDocument document;
    // Parse gets the size, so the buffer needs no terminating zero.
    if (document.Parse(static_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) {
        log("readPlist ~~ %s: XML error %s at line %d", name.c_str(), document.ErrorName(),
            document.ErrorLineNum());
        return std::nullopt;
    }
    const XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
        log("readPlist ~~ %s: not a property list (root element <%s>)", name.c_str(),
            root ? root->Name() : "");
        return std::nullopt;
    }
    const XMLElement* top = root->FirstChildElement();
    if (!top) {
        log("readPlist ~~ %s: <plist> holds no value", name.c_str());
        return std::nullopt;
    }
    if (top->NextSiblingElement()) {
        log("readPlist ~~ %s: <plist> holds more than one value (line %d)", name.c_str(),
            top->NextSiblingElement()->GetLineNum());
        return std::nullopt;
    }
    // The values hold their own copies of the text, so the result outlives document, which owns
    // the XML nodes.
    PlistParser parser;
    auto value = parser.parseValue(*top);
    if (!value) log("readPlist ~~ %s: %s", name.c_str(), parser.getError().c_str());
    return value;
}

std::optional<PlistValue> readPlistFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().readFile(path, bytes)) {
        log("readPlist ~~ %s: file not found", path.c_str());
        return std::nullopt;
    }
    // A file with no bytes ends up in the empty document branch there.
    return readPlistBuffer(bytes.data(), bytes.size(), path);
}

} // namespace plat
