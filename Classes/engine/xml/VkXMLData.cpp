#include "engine/xml/VkXMLData.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

int VkXMLData::getIntAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? int(std::strtol(text, nullptr, 10)) : fallback;
}

float VkXMLData::getFloatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? std::strtof(text, nullptr) : fallback;
}

const char* VkXMLData::getStrAttribute(const tinyxml2::XMLElement* element, const char* name,
                                       const char* fallback) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? text : fallback;
}

bool VkXMLData::getBoolAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text && std::strcmp(text, "true") == 0;
}
