/*
 * Checks the text table, which maps keys to strings read from a plist document, and the event read
 * that never goes below zero. The tests work on one shared VkXml instance, so a document loaded by
 * one of them would be seen by the next if TearDown did not load the fixture again. Event values
 * take another path: they are written to VkEventSaver and read back through VkXml.
 */
#include "LoaderTestSupport.h"

#include "engine/xml/VkXml.h"
#include "save/VkEventSaver.h"

#include <gtest/gtest.h>

namespace {

// The instance reads the fixture table once; tests that load other documents put it back.
class VkXmlTest : public ::testing::Test {
protected:
    // The content root has to be set before the first sharedXml() call, which reads the table.
    // This runs before any fixture object is built, and so before the xml member calls
    // sharedXml().
    static void SetUpTestSuite() {
        plat::FileUtils::getInstance().setContentRoot(loadertest::fixturePackages());
        VkXml::sharedXml();
    }
    void TearDown() override {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(plat::FileUtils::getInstance().readFile(
            loadertest::fixturePackages() + "/font/string.xml", bytes));
        xml->loadFromBuffer(bytes.data(), bytes.size(), "font/string.xml");
    }
    bool load(const std::string& text) { return xml->loadFromBuffer(text.data(), text.size(), "test table"); }

    VkXml* xml = VkXml::sharedXml();
};

TEST_F(VkXmlTest, TextsComeByKey) {
    EXPECT_EQ(xml, VkXml::sharedXml());
    EXPECT_EQ(xml->getStringByKey("jiceng"), "Floor");
    EXPECT_EQ(xml->getStringByKey("helpWords"),
              "Drag to fly. Your wand fires on its own.\nTap the star for a bomb, the bubble for a shield.");
    EXPECT_EQ(xml->getStringByKey("say1"), "Welcome, little witch! \u2606");
    EXPECT_EQ(xml->getStringByKey("absent"), "");
    EXPECT_EQ(xml->getStringByKey("count"), "") << "only string values are texts";
    EXPECT_EQ(xml->getStringByKey("Floor"), "") << "texts are no keys";
}

TEST_F(VkXmlTest, ABrokenOrForeignDocumentLeavesTheTableEmpty) {
    struct Case {
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"truncated", "<plist><dict><key>jiceng</key><string>Floor</string>"},
        {"array root", "<plist><array><string>Floor</string></array></plist>"},
        {"not xml", "jiceng = Floor"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(load(c.text)) << c.label;
        // The fixture table was loaded before this, so size 0 shows that a failed load also drops
        // the old entries; jiceng no longer gives Floor.
        EXPECT_EQ(xml->size(), 0u) << c.label;
        EXPECT_EQ(xml->getStringByKey("jiceng"), "") << c.label;
        EXPECT_EQ(log.lines.size(), 1u) << c.label;
    }
}

TEST_F(VkXmlTest, ALaterKeyOfTheSameNameWins) {
    ASSERT_TRUE(load("<plist><dict><key>k</key><string>first</string><key>k</key><string>second</string>"
                     "</dict></plist>"));
    EXPECT_EQ(xml->getStringByKey("k"), "second");
}

// duQvShuJv gives the stored value with negatives raised to 0: 4 stays 4, while -1 and -250 read
// as 0. The store itself still returns -1.
TEST_F(VkXmlTest, NonNegativeEventRead) {
    VkEventSaver* store = VkEventSaver::getInstance();
    store->setEventValue(3, -1);
    store->setEventValue(7101, 4);
    store->setEventValue(40001, 0);
    EXPECT_EQ(store->getEventValue(3), -1);
    EXPECT_EQ(xml->duQvShuJv(3), 0);
    EXPECT_EQ(xml->duQvShuJv(7101), 4);
    EXPECT_EQ(xml->duQvShuJv(40001), 0);
    EXPECT_EQ(xml->duQvShuJv(123456), 0) << "a key never written";
    store->setEventValue(3, -250);
    EXPECT_EQ(xml->duQvShuJv(3), 0);
}

} // namespace
