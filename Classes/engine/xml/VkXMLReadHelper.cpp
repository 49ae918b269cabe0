/*
 * Loads a file into bytes, parses them and makes one record for each matching direct child of the
 * root. The overloads that fill a list or dictionary parse into a local document and then run
 * readXMLItmes over its root. That document dies when the call returns, so records must copy any
 * text they keep. The prototype is only asked for copies and is not filled itself. A failed load
 * leaves the caller's list or dictionary as it was.
 */
#include "engine/xml/VkXMLReadHelper.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <tinyxml2.h>

VkXMLReadHelper* VkXMLReadHelper::getInstance() {
    static VkXMLReadHelper instance;
    return &instance;
}

bool VkXMLReadHelper::readXML(const std::string& path, tinyxml2::XMLDocument& document) {
    // Emptied first, so that a missing file does not leave the caller with the previous document's
    // content.
    document.Clear();
    std::vector<uint8_t> bytes;
    if (!plat::FileUtils::getInstance().readFile(path, bytes)) {
        plat::log("VkXMLReadHelper::readXML ~~ file not found (%s) !!!", path.c_str());
        return false;
    }
    return readXMLBuffer(bytes.data(), bytes.size(), path, document);
}

bool VkXMLReadHelper::readXMLBuffer(const uint8_t* data, size_t size, const std::string& name,
                                    tinyxml2::XMLDocument& document) {
    document.Clear();
    // tinyxml2 treats an empty buffer as an error, so an empty file is logged and returns false.
    const auto error = document.Parse(reinterpret_cast<const char*>(data), size);
    if (error != tinyxml2::XML_SUCCESS) {
        plat::log("VkXMLReadHelper::readXML ~~ bad XML in (%s): %s", name.c_str(), document.ErrorStr());
        // This comes after the log line because Clear() also resets the error text.
        document.Clear();
        return false;
    }
    return true;
}

void VkXMLReadHelper::readXML(const std::string& path, const char* elementName, const VkXMLData* prototype,
                              VkXMLList& list) {
    tinyxml2::XMLDocument document;
    // A document without a root element gives null here, and readXMLItmes then adds nothing.
    if (readXML(path, document)) readXMLItmes(document.RootElement(), elementName, prototype, list);
}

void VkXMLReadHelper::readXML(const std::string& path, const char* elementName, const VkXMLData* prototype,
                              VkXMLDictionary& dictionary) {
    tinyxml2::XMLDocument document;
    if (readXML(path, document)) readXMLItmes(document.RootElement(), elementName, prototype, dictionary);
}

void VkXMLReadHelper::readXMLItme(const tinyxml2::XMLElement* element, const char* name, VkXMLData* record) {
    if (!element || !record) return;
    if (const tinyxml2::XMLElement* child = element->FirstChildElement(name)) record->readXML(child);
}

void VkXMLReadHelper::readXMLItmes(const tinyxml2::XMLElement* element, const char* name,
                                   const VkXMLData* prototype, VkXMLList& list) {
    if (!element || !prototype) return;
    for (auto* child = element->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        // copy() returns an autoreleased record, so the RefPtr holds it while it is filled and
        // stored.
        plat::RefPtr<VkXMLData> record(prototype->copy());
        if (!record) continue;
        record->readXML(child);
        list.push_back(record);
    }
}

void VkXMLReadHelper::readXMLItmes(const tinyxml2::XMLElement* element, const char* name,
                                   const VkXMLData* prototype, VkXMLDictionary& dictionary) {
    if (!element || !prototype) return;
    for (auto* child = element->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        plat::RefPtr<VkXMLData> record(prototype->copy());
        if (!record) continue;
        record->readXML(child);
        // The id is asked for only after readXML, since a fresh copy has not read its element yet.
        // Children with ids 3, 5 and 3 leave two entries, and the last child holds 3.
        dictionary[record->getID()] = record;
    }
}
