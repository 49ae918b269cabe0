/*
 * Turns attribute text into ints, floats, strings and flags, giving the caller's fallback when the
 * element or attribute is absent. The bounded readers call the plain ones, clamp the result and
 * add each changed value to clamped_. That note grows until clearClamped() empties it, so a record
 * must clear it before its first bounded read. The plain readers keep no state and report odd
 * numbers only to the log.
 */
#include "engine/xml/VkXMLData.h"

#include "plat/Log.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

int VkXMLData::getIntAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return fallback;
    // Whatever leads the text as a number is read (none: 0), kept within int; anything else earns a line.
    errno = 0;
    // errno was zeroed just before because strtoll sets it on overflow but does not clear it on
    // success.
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    // Text beyond long long already stops at that type's limit, and the clamp then brings it into
    // int: "3000000000" gives 2147483647 and "12abc" gives 12, both logged.
    const int value = int(std::clamp<long long>(parsed, INT_MIN, INT_MAX));
    if (end == text || *end != '\0' || errno == ERANGE || value != parsed)
        plat::log("VkXMLData ~~ <%s %s=\"%s\"> (line %d) is not a whole number of int range, read as %d",
                  element->Name(), name, text, element->GetLineNum(), value);
    return value;
}

float VkXMLData::getFloatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return fallback;
    // The leading number is read (none: 0); a value that is not a finite number in float range is not one
    // the game can count with, so it reads as the fallback; either case earns a line.
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    // "nan" and "inf" parse without complaint, so isfinite has to turn them away; ERANGE catches
    // numbers too large for a float.
    const bool finite = std::isfinite(parsed) && errno != ERANGE;
    const float value = finite ? parsed : fallback;
    if (end == text || *end != '\0' || !finite)
        plat::log("VkXMLData ~~ <%s %s=\"%s\"> (line %d) is not a finite number, read as %g", element->Name(),
                  name, text, element->GetLineNum(), double(value));
    return value;
}

int VkXMLData::getBoundedInt(const tinyxml2::XMLElement* element, const char* name, int fallback, int low,
                             int high) {
    const int value = getIntAttribute(element, name, fallback);
    // low must not exceed high, as std::clamp requires. With a range of 0 to 10, the text "15"
    // returns 10 and is noted.
    const int bounded = std::clamp(value, low, high);
    if (bounded != value) noteClamped(name, element->Attribute(name), bounded);
    return bounded;
}

float VkXMLData::getBoundedFloat(const tinyxml2::XMLElement* element, const char* name, float fallback,
                                 float low, float high) {
    const float value = getFloatAttribute(element, name, fallback);
    const float bounded = std::clamp(value, low, high);
    if (bounded != value) noteClamped(name, element->Attribute(name), double(bounded));
    return bounded;
}

void VkXMLData::noteClamped(const char* name, const char* text, double value) {
    // At most 40 bytes of the text are quoted, and snprintf cuts the whole note to 159 characters,
    // so a long attribute cannot overrun the buffer.
    char note[160];
    std::snprintf(note, sizeof note, "%s=\"%.40s\" (read as %g)", name, text ? text : "", value);
    if (!clamped_.empty()) clamped_ += ", ";
    clamped_ += note;
}

const char* VkXMLData::getStrAttribute(const tinyxml2::XMLElement* element, const char* name,
                                       const char* fallback) {
    // The text belongs to the element's document, so a caller that outlives the document must copy
    // it.
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? text : fallback;
}

bool VkXMLData::getBoolAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text && std::strcmp(text, "true") == 0;
}
