// Feeds arbitrary bytes to the XML record reader as a level table: it must log and return no records, never
// crash or hang.
#include "FuzzInput.h"
#include "engine/xml/VkXMLData.h"
#include "engine/xml/VkXMLReadHelper.h"

#include "plat/Log.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A record that reads every kind of attribute and a child element, as the level tables' records do.
class FuzzRecord : public VkXMLData {
public:
    static FuzzRecord* create() { return plat::makeAutoreleased<FuzzRecord>(); }
    void readXML(const tinyxml2::XMLElement* element) override {
        setID(getIntAttribute(element, "id"));
        speed = getFloatAttribute(element, "speed", 1.0f);
        boss = getBoolAttribute(element, "boss");
        const char* kind = getStrAttribute(element, "kind", "");
        name = kind;
        VkXMLReadHelper::getInstance()->readXMLItme(element, "drop", this);
    }
    VkXMLData* copy() const override { return create(); }

    float speed = 0;
    bool boss = false;
    std::string name;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        VkXMLReadHelper* helper = VkXMLReadHelper::getInstance();
        tinyxml2::XMLDocument document;
        if (!helper->readXMLBuffer(data, size, "fuzz", document)) return;
        plat::RefPtr<FuzzRecord> prototype(FuzzRecord::create());
        VkXMLList list;
        VkXMLDictionary byId;
        helper->readXMLItmes(document.RootElement(), "wave", prototype.get(), list);
        helper->readXMLItmes(document.RootElement(), "wave", prototype.get(), byId);
    });
}
