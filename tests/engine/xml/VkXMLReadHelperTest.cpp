/*
 * Checks how XML turns into records: whole files read into a list or a dictionary, child elements
 * of one element, and single attributes converted to int, float, string or bool. The two record
 * types at the top pull their fields out of an element through the same attribute helpers that the
 * later tests call directly. A prototype record tells the helper which type to produce, and the
 * results land in a collection owned by the test. The last tests parse inline documents and also
 * count log lines, since a bad number must be reported as well as converted.
 */
#include "LoaderTestSupport.h"

#include "engine/xml/VkXMLData.h"
#include "engine/xml/VkXMLReadHelper.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <climits>
#include <cmath>

namespace {

// A level-table record: its id, kind and speed, and the first drop it names.
class WaveRecord : public VkXMLData {
public:
    static WaveRecord* create() { return plat::makeAutoreleased<WaveRecord>(); }
    // FirstChildElement gives null for a wave without a drop, so the last line needs
    // getIntAttribute to answer a null element with the default, -1.
    void readXML(const tinyxml2::XMLElement* element) override {
        setID(getIntAttribute(element, "id"));
        // The explicit empty default matters: without one an absent attribute comes back as
        // nullptr, which must not be assigned to a std::string.
        kind = getStrAttribute(element, "kind", "");
        speed = getFloatAttribute(element, "speed", 1.0f);
        boss = getBoolAttribute(element, "boss");
        firstDrop = getIntAttribute(element->FirstChildElement("drop"), "id", -1);
    }
    // Hands back a blank record, not a duplicate of the fields; the values come from a later
    // readXML.
    VkXMLData* copy() const override { return create(); }

    std::string kind;
    float speed = 0;
    bool boss = false;
    int firstDrop = 0;
};

// A drop entry, read through readXMLItme / readXMLItmes.
class DropRecord : public VkXMLData {
public:
    static DropRecord* create() { return plat::makeAutoreleased<DropRecord>(); }
    void readXML(const tinyxml2::XMLElement* element) override {
        setID(getIntAttribute(element, "id"));
        chance = getFloatAttribute(element, "chance");
    }
    VkXMLData* copy() const override { return create(); }
    // Starts at -1, a value the tests use to tell that a record was never filled.
    float chance = -1;
};

// The cast is unchecked, so it is valid only for records produced from a WaveRecord prototype.
const WaveRecord& wave(const plat::RefPtr<VkXMLData>& record) {
    return static_cast<const WaveRecord&>(*record);
}

class VkXMLReadHelperTest : public ::testing::Test {
protected:
    void SetUp() override { plat::FileUtils::getInstance().setContentRoot(BROOM_TEST_DIR "/fixtures"); }
    VkXMLReadHelper* helper = VkXMLReadHelper::getInstance();
    // The RefPtr holds its own reference, as create() returns an autoreleased object.
    plat::RefPtr<WaveRecord> prototype{WaveRecord::create()};
};

TEST_F(VkXMLReadHelperTest, ListHoldsTheMatchingRootChildrenInDocumentOrder) {
    VkXMLList list;
    helper->readXML("level.xml", "wave", prototype.get(), list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(wave(list[0]).kind, "bear");
    EXPECT_EQ(wave(list[1]).kind, "copter");
    EXPECT_EQ(wave(list[2]).kind, "pudding");
    EXPECT_EQ(list[0]->getID(), 3);
    EXPECT_FLOAT_EQ(wave(list[0]).speed, 1.5f);
    EXPECT_FLOAT_EQ(wave(list[1]).speed, -2.0f);
    EXPECT_FLOAT_EQ(wave(list[2]).speed, 1.0f) << "the default when absent";
    EXPECT_EQ(wave(list[0]).firstDrop, 40);
    EXPECT_EQ(wave(list[1]).firstDrop, -1);
    // The prototype only serves as a pattern.
    EXPECT_NE(list[0].get(), prototype.get());
    EXPECT_EQ(prototype->kind, "");
}

TEST_F(VkXMLReadHelperTest, BoolAttributesAreTrueOnlyForTheExactText) {
    VkXMLList list;
    helper->readXML("level.xml", "wave", prototype.get(), list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(wave(list[0]).boss);
    EXPECT_FALSE(wave(list[1]).boss) << "True";
    EXPECT_FALSE(wave(list[2]).boss) << "1";
}

// bear and pudding both carry id 3, so three waves make two entries and pudding, the later one,
// replaces bear. The list overload keeps all three.
TEST_F(VkXMLReadHelperTest, DictionaryKeepsTheLastRecordOfAnId) {
    VkXMLDictionary byId;
    helper->readXML("level.xml", "wave", prototype.get(), byId);
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_EQ(wave(byId.at(3)).kind, "pudding");
    EXPECT_EQ(wave(byId.at(1)).kind, "copter");
}

TEST_F(VkXMLReadHelperTest, ChildItemsOfAnElement) {
    tinyxml2::XMLDocument document;
    ASSERT_TRUE(helper->readXML("level.xml", document));
    const tinyxml2::XMLElement* bear = document.RootElement()->FirstChildElement("wave");
    plat::RefPtr<DropRecord> drops(DropRecord::create());

    plat::RefPtr<DropRecord> first(DropRecord::create());
    // The single-item form takes the first matching child: bear has drops 40 and 41, and 40 is
    // read.
    helper->readXMLItme(bear, "drop", first.get());
    EXPECT_EQ(first->getID(), 40);
    plat::RefPtr<DropRecord> none(DropRecord::create());
    // Without a matching child the record keeps its initial values, id 0 and chance -1.
    helper->readXMLItme(bear, "loot", none.get());
    EXPECT_EQ(none->getID(), 0);
    EXPECT_FLOAT_EQ(none->chance, -1);

    VkXMLList list;
    helper->readXMLItmes(bear, "drop", drops.get(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<DropRecord&>(*list[1]).chance, 0.5f);
    VkXMLDictionary byId;
    helper->readXMLItmes(bear, "drop", drops.get(), byId);
    EXPECT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId.count(41), 1u);
}

// An absent file and a malformed one must look alike to the caller: an empty collection and one
// log line naming the file. The line count is checked before the second read of the same file,
// which goes through the document overload and would share the same capture.
TEST_F(VkXMLReadHelperTest, MissingOrMalformedFilesGiveNoRecords) {
    for (const char* file : {"absent.xml", "broken.xml"}) {
        LogCapture log;
        VkXMLList list;
        helper->readXML(file, "wave", prototype.get(), list);
        EXPECT_TRUE(list.empty()) << file;
        EXPECT_EQ(log.lines.size(), 1u) << file;
        EXPECT_EQ(log.count(file), 1) << file;
        tinyxml2::XMLDocument document;
        EXPECT_FALSE(helper->readXML(file, document));
        EXPECT_EQ(document.RootElement(), nullptr);
    }
}

TEST_F(VkXMLReadHelperTest, AttributeHelpers) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(R"(<r n="42" neg="-7" f="2.5" junk="abc" t="true" T="TRUE" one="1" s="text"/>)"),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* e = document.RootElement();
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "n"), 42);
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "neg"), -7);
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "f"), 2);
    // The default stands in for a missing attribute only. Here the attribute exists, so unreadable
    // text gives 0 and not the 9 passed in.
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "junk", 9), 0) << "present but not a number";
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "absent"), 0);
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "absent", 9), 9);
    EXPECT_FLOAT_EQ(VkXMLData::getFloatAttribute(e, "f"), 2.5f);
    EXPECT_FLOAT_EQ(VkXMLData::getFloatAttribute(e, "absent", 0.75f), 0.75f);
    EXPECT_STREQ(VkXMLData::getStrAttribute(e, "s"), "text");
    EXPECT_EQ(VkXMLData::getStrAttribute(e, "absent"), nullptr);
    EXPECT_STREQ(VkXMLData::getStrAttribute(e, "absent", "none"), "none");
    EXPECT_TRUE(VkXMLData::getBoolAttribute(e, "t"));
    // XML names are case-sensitive, so T is a different attribute from t; its text TRUE does not
    // count as true, and neither do 1, 42 or a missing attribute.
    for (const char* name : {"T", "one", "n", "absent"})
        EXPECT_FALSE(VkXMLData::getBoolAttribute(e, name)) << name;
}

TEST_F(VkXMLReadHelperTest, AnIntAttributeThatIsNotAWholeNumberIsReadAndNamedInTheLog) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(
                  R"(<item id="3" Laser="abc" f="2.5" big="-99999999999" huge="99999999999999999999"/>)"),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* e = document.RootElement();
    struct Case {
        const char* name;
        int value;
    };
    // Unreadable text gives 0, a fraction is cut (2.5 to 2), and numbers out of range stop at the
    // nearest int limit. big would still fit in 64 bits but huge would not, so both sizes of
    // overflow are covered.
    for (const Case& c : {Case{"Laser", 0}, Case{"f", 2}, Case{"big", INT_MIN}, Case{"huge", INT_MAX}}) {
        LogCapture log{LogCapture::Stderr::Silence};
        EXPECT_EQ(VkXMLData::getIntAttribute(e, c.name), c.value) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        // The log line must show the element and the attribute together, such as <item Laser=, so
        // that the bad entry can be found in its table.
        EXPECT_NE(log.lines[0].find(std::string("<item ") + c.name + "="), std::string::npos) << log.lines[0];
    }
    LogCapture quiet;
    EXPECT_EQ(VkXMLData::getIntAttribute(e, "id"), 3);
    EXPECT_TRUE(quiet.lines.empty());
}

// Three outcomes are told apart, with 0.25 as the default. Text without a number gives 0, a value
// that is not finite gives the default, and a number with trailing text keeps its leading part, so
// 2.5x reads as 2.5. 1e99 is finite as a double but beyond the float range, so it falls in the
// second group. Each case logs one line.
TEST_F(VkXMLReadHelperTest, AFloatAttributeThatIsNotAFiniteNumberIsNamedInTheLog) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(R"(<item s="1.5" Laser="abc" n="nan" i="inf" big="1e99" tail="2.5x"/>)"),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* e = document.RootElement();
    struct Case {
        const char* name;
        float value;
    };
    for (const Case& c :
         {Case{"Laser", 0}, Case{"n", 0.25f}, Case{"i", 0.25f}, Case{"big", 0.25f}, Case{"tail", 2.5f}}) {
        LogCapture log{LogCapture::Stderr::Silence};
        // Exact comparison works because 0, 0.25 and 2.5 have exact binary forms.
        EXPECT_EQ(VkXMLData::getFloatAttribute(e, c.name, 0.25f), c.value) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(std::string("<item ") + c.name + "="), std::string::npos) << log.lines[0];
    }
    LogCapture quiet;
    EXPECT_EQ(VkXMLData::getFloatAttribute(e, "s"), 1.5f);
    EXPECT_TRUE(quiet.lines.empty());
}

} // namespace
