/*
 * Loads the string table once and answers lookups by key. The first sharedXml() call constructs
 * the instance, which reads the file and passes the bytes to loadFromBuffer to fill strings_. If
 * that fails the game still runs, and lookups yield the empty text.
 */
#include "engine/xml/VkXml.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/PropertyList.h"
#include "save/VkEventSaver.h"

#include <vector>

namespace {
const char* const kStringTable = "font/string.xml";
}

VkXml* VkXml::sharedXml() {
    static VkXml* instance = new VkXml();
    return instance;
}

VkXml::VkXml() {
    std::vector<uint8_t> bytes;
    if (!plat::FileUtils::getInstance().readFile(kStringTable, bytes)) {
        plat::log("VkXml ~~ string table not found (%s) !!!", kStringTable);
        return;
    }
    loadFromBuffer(bytes.data(), bytes.size(), kStringTable);
}

bool VkXml::loadFromBuffer(const void* data, size_t size, const std::string& name) {
    // Cleared before parsing, so a bad document leaves an empty table, not the old one. References
    // returned earlier by getStringByKey end here too.
    strings_.clear();
    const std::optional<plat::PlistValue> root = plat::readPlistBuffer(data, size, name);
    if (!root) return false;
    if (!root->isDict()) {
        plat::log("VkXml ~~ the string table (%s) is not a dictionary !!!", name.c_str());
        return false;
    }
    for (const auto& [key, value] : root->asDict()) {
        if (value.isString()) strings_[key] = value.asString();
    }
    return true;
}

const std::string& VkXml::getStringByKey(const std::string& key) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    const auto found = strings_.find(key);
    return found == strings_.end() ? empty : found->second;
}

int VkXml::duQvShuJv(int eventKey) {
    const int value = VkEventSaver::getInstance()->getEventValue(eventKey);
    lastValue_ = value < 0 ? 0 : value;
    return lastValue_;
}
