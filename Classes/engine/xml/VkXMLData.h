#pragma once
// The base of records that read themselves from an XML element, with the attribute helpers they use.

#include "plat/Ref.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class VkXMLData : public plat::Ref {
public:
    // Records start empty: a kind's create() is `return plat::makeAutoreleased<Kind>();`.
    bool init() { return true; }
    virtual int getID() const { return id_; }
    virtual void setID(int id) { id_ = id; }
    // Fills the record from an element.
    virtual void readXML(const tinyxml2::XMLElement* element) = 0;
    // A new, empty, autoreleased record of the same class: the reader uses a record as a prototype.
    virtual VkXMLData* copy() const = 0;

    static int getIntAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback = 0);
    static float getFloatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback = 0);
    static const char* getStrAttribute(const tinyxml2::XMLElement* element, const char* name,
                                       const char* fallback = nullptr);
    // True only for the exact text "true".
    static bool getBoolAttribute(const tinyxml2::XMLElement* element, const char* name);

    // The values the last readXML held to their range, as "name=text (read as value)" joined by ", ";
    // empty when every value was in range. The reader of the file logs it with the file's name.
    const std::string& getClamped() const { return clamped_; }

protected:
    VkXMLData() = default;

    // Like the plain readers, then held within [low, high]; a value outside is noted in getClamped().
    int getBoundedInt(const tinyxml2::XMLElement* element, const char* name, int fallback, int low, int high);
    float getBoundedFloat(const tinyxml2::XMLElement* element, const char* name, float fallback, float low,
                          float high);
    // Called at the start of readXML, so that the note speaks of one element only.
    void clearClamped() { clamped_.clear(); }

private:
    void noteClamped(const char* name, const char* text, double value);

    int id_ = 0;
    std::string clamped_;
};
