#pragma once
// The string table: every on-screen text that is not baked into art, looked up by key in "font/string.xml"
// (a property list whose root dictionary maps keys to texts), plus the non-negative event read.

#include <string>
#include <unordered_map>

class VkXml {
public:
    // The instance; the first call loads "font/string.xml".
    static VkXml* sharedXml();

    // The text under key; "" when the key is absent.
    const std::string& getStringByKey(const std::string& key) const;
    // The event store's value for the key, with a negative value (a key never written) read as 0.
    int duQvShuJv(int eventKey);

    // Replaces the table with the texts of a property-list document held in memory (the loader and tests).
    bool loadFromBuffer(const void* data, size_t size, const std::string& name);
    size_t size() const { return strings_.size(); }

private:
    VkXml();

    std::unordered_map<std::string, std::string> strings_;
    int lastValue_ = 0;
};
