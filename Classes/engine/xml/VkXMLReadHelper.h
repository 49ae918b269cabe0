#pragma once
// Reads an XML file and builds one record per matching element, from a prototype record.

#include "engine/xml/VkXMLData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

using VkXMLList = std::vector<plat::RefPtr<VkXMLData>>;
using VkXMLDictionary = std::map<int, plat::RefPtr<VkXMLData>>;

class VkXMLReadHelper {
public:
    static VkXMLReadHelper* getInstance();

    // One record per child of the root element named `elementName`, in document order.
    void readXML(const std::string& path, const char* elementName, const VkXMLData* prototype,
                 VkXMLList& list);
    // The same, stored by id: a later record with the same id replaces the earlier one.
    void readXML(const std::string& path, const char* elementName, const VkXMLData* prototype,
                 VkXMLDictionary& dictionary);
    // Parses the file into the caller's document; false (and an empty document) when missing or malformed.
    bool readXML(const std::string& path, tinyxml2::XMLDocument& document);
    // The same for a document already in memory; `name` only labels the log line.
    bool readXMLBuffer(const uint8_t* data, size_t size, const std::string& name,
                       tinyxml2::XMLDocument& document);

    // When the element has a child named `name`, the record reads the first such child.
    void readXMLItme(const tinyxml2::XMLElement* element, const char* name, VkXMLData* record);
    void readXMLItmes(const tinyxml2::XMLElement* element, const char* name, const VkXMLData* prototype,
                      VkXMLList& list);
    void readXMLItmes(const tinyxml2::XMLElement* element, const char* name, const VkXMLData* prototype,
                      VkXMLDictionary& dictionary);
};
