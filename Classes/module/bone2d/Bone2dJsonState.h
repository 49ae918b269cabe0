#pragma once
// What both skeleton readers track while JSON events arrive: the depth, the top-level section, the last key
// and the last value (as a number and as text), within the bounds of the reader's buffers.

#include "plat/JsonEvents.h"

#include <cstdint>
#include <string>

class Bone2dJsonState {
public:
    enum class Section { None, Bones, Slots, Skins };

    static constexpr size_t kMaxKey = 63;
    static constexpr size_t kMaxText = 942;

    // Updates the state from one event; false (after one log line naming the reader and the file) when a
    // key or text does not fit, which stops that file's parse.
    bool take(const plat::JsonEvent& event, const char* reader, const std::string& fileName);

    int getDepth() const { return depth_; }
    Section getSection() const { return section_; }
    const std::string& getKey() const { return key_; }
    float getNumber() const { return number_; }
    bool isNull() const { return isNull_; }
    const std::string& getText() const { return text_; }
    // The text read as hexadecimal digits, four bits each, into 0xRRGGBBAA; other characters count as 0.
    uint32_t getHexColor() const;

    static bool isValue(plat::JsonEventType type);

private:
    int depth_ = 0;
    Section section_ = Section::None;
    std::string key_;
    std::string text_;
    float number_ = 0;
    bool isNull_ = false;
};
