/*
 * Condenses the event stream into a few current facts that the readers query after each event.
 * Depth counts objects and arrays alike, the section follows the keys of the outermost object, and
 * a scalar is kept both as text and as a number, so a reader can ask for either form. take must
 * see each event once and in order, or depth and section drift from the file.
 */
#include "Bone2dJsonState.h"

#include "plat/Log.h"

#include <cfloat>
#include <cinttypes>
#include <cstdio>

using plat::JsonEventType;

bool Bone2dJsonState::isValue(JsonEventType type) {
    return type == JsonEventType::Integer || type == JsonEventType::Float || type == JsonEventType::String ||
           type == JsonEventType::True || type == JsonEventType::False || type == JsonEventType::Null;
}

bool Bone2dJsonState::take(const plat::JsonEvent& event, const char* reader, const std::string& fileName) {
    switch (event.type) {
    case JsonEventType::ObjectBegin:
    case JsonEventType::ArrayBegin:
        ++depth_;
        break;
    case JsonEventType::ObjectEnd:
    case JsonEventType::ArrayEnd:
        --depth_;
        // Back at depth 1 the section's own container has closed; the end of one bone in the list
        // only returns to depth 2 and keeps the section.
        if (depth_ <= 1) section_ = Section::None;
        break;
    case JsonEventType::Key:
        if (event.length > kMaxKey) {
            plat::log("%s -- key of %zu bytes is longer than %zu in (%s)", reader, event.length, kMaxKey,
                      fileName.c_str());
            return false;
        }
        key_.assign(event.text, event.length);
        // Deeper keys leave the section alone, so an animated bone named slots causes no switch.
        if (depth_ == 1) {
            section_ = key_ == "bones"   ? Section::Bones
                       : key_ == "slots" ? Section::Slots
                       : key_ == "skins" ? Section::Skins
                                         : Section::None;
        }
        break;
    case JsonEventType::String:
        if (event.length > kMaxText) {
            plat::log("%s -- text of %zu bytes is longer than %zu in (%s)", reader, event.length, kMaxText,
                      fileName.c_str());
            return false;
        }
        text_.assign(event.text, event.length);
        number_ = 0;
        isNull_ = false;
        break;
    case JsonEventType::Integer: {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%" PRId64, event.integer);
        text_ = digits;
        number_ = float(event.integer);
        isNull_ = false;
        break;
    }
    case JsonEventType::Float: {
        char digits[32];
        // The text keeps six significant digits, 0.1234567 becoming 0.123457; the number below is
        // not taken from it.
        std::snprintf(digits, sizeof digits, "%g", event.number);
        text_ = digits;
        // Numbers beyond the float range are held at its ends rather than overflowing the conversion.
        number_ = event.number > FLT_MAX ? FLT_MAX : event.number < -FLT_MAX ? -FLT_MAX : float(event.number);
        isNull_ = false;
        break;
    }
    case JsonEventType::True:
    case JsonEventType::False:
        text_ = event.type == JsonEventType::True ? "true" : "false";
        number_ = event.type == JsonEventType::True ? 1 : 0;
        isNull_ = false;
        break;
    case JsonEventType::Null:
        text_.clear();
        number_ = 0;
        isNull_ = true;
        break;
    }
    return true;
}

uint32_t Bone2dJsonState::getHexColor() const {
    uint32_t color = 0;
    for (const char c : text_) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        // Each digit moves the earlier ones up by four bits: "1a" gives 1, then 16 + 10 = 26.
        // Beyond eight digits the first ones are shifted out, and empty text gives 0.
        color = (color << 4) | digit;
    }
    return color;
}
