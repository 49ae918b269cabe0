/*
 * Checks the reader that turns XML property lists into PlistValue trees. Small documents are built
 * from strings and read from memory; good ones are compared with trees put together by hand, and
 * faulty ones must give no value and exactly one log line, caught by LogCapture. Further tests
 * cover the order of dictionary keys, the converting getters and reading a file below the content
 * root.
 */
#include "plat/PropertyList.h"
#include "LogCapture.h"
#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::PlistValue;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

// Arrays inside arrays, `depth` levels deep.
std::string nested(int depth) {
    // The innermost array is empty: nested(3) gives an array holding an array holding an empty
    // array.
    std::string body;
    for (int i = 0; i < depth; ++i)
        body += "<array>";
    for (int i = 0; i < depth; ++i)
        body += "</array>";
    return body;
}

// "case" is the source name handed to the reader; the tests on faults look for it in the log line.
std::optional<PlistValue> read(const std::string& document) {
    return plat::readPlistBuffer(document.data(), document.size(), "case");
}

// Entries go in through set() in the order given, the order in which the dictionary lists its
// keys.
PlistValue dictOf(std::initializer_list<std::pair<std::string, PlistValue>> entries) {
    PlistValue dict = PlistValue::makeDict();
    for (const auto& [key, value] : entries)
        dict.set(key, value);
    return dict;
}

PlistValue arrayOf(std::initializer_list<PlistValue> items) {
    PlistValue array = PlistValue::makeArray();
    for (const auto& item : items)
        array.append(item);
    return array;
}

// The body is wrapped by plist() before reading, unlike the document of a BadCase, which is taken
// as it stands.
struct GoodCase {
    const char* label;
    std::string body;
    PlistValue expected;
};

TEST(PropertyList, ReadsEveryKindOfValue) {
    // Blanks are treated by kind: strings keep them, integers and dates lose those at the ends,
    // and data keeps its text as written, line breaks and tab included, without being decoded. An
    // empty key is a valid key.
    const std::vector<GoodCase> cases = {
        {"string", "<string>hello &amp; bye</string>", PlistValue::makeString("hello & bye")},
        {"string keeps blanks", "<string>  a b </string>", PlistValue::makeString("  a b ")},
        {"empty string", "<string/>", PlistValue::makeString("")},
        {"cdata string", "<string><![CDATA[<x>]]></string>", PlistValue::makeString("<x>")},
        {"integer", "<integer> -42 </integer>", PlistValue::makeInteger(-42)},
        {"large integer", "<integer>9000000000</integer>", PlistValue::makeInteger(9000000000LL)},
        {"real", "<real>0.25</real>", PlistValue::makeReal(0.25)},
        {"real exponent", "<real>-1.5e2</real>", PlistValue::makeReal(-150)},
        {"true", "<true/>", PlistValue::makeBool(true)},
        {"false", "<false/>", PlistValue::makeBool(false)},
        {"date", "<date> 2012-05-01T10:00:00Z </date>", PlistValue::makeDate("2012-05-01T10:00:00Z")},
        {"data", "<data>\n\tAAEC\n</data>", PlistValue::makeData("\n\tAAEC\n")},
        {"empty array", "<array/>", PlistValue::makeArray()},
        {"empty dict", "<dict></dict>", PlistValue::makeDict()},
        {"nested arrays", nested(3), arrayOf({arrayOf({PlistValue::makeArray()})})},
        {"array", "<array><integer>1</integer><string>two</string><array/></array>",
         arrayOf({PlistValue::makeInteger(1), PlistValue::makeString("two"), PlistValue::makeArray()})},
        {"nested dict", "<dict><key>a</key><dict><key>b</key><true/></dict><key></key><real>1</real></dict>",
         dictOf({{"a", dictOf({{"b", PlistValue::makeBool(true)}})}, {"", PlistValue::makeReal(1)}})},
        {"comments between entries", "<dict><!-- c --><key>k</key><!-- c --><integer>3</integer></dict>",
         dictOf({{"k", PlistValue::makeInteger(3)}})},
    };
    for (const auto& c : cases) {
        // Made anew for each case and before the read, so the lines it holds belong to this
        // document alone. A good document must log nothing.
        LogCapture capture{LogCapture::Stderr::Silence};
        const auto value = read(plist(c.body));
        // Leaves the test on failure, since the next check dereferences the optional.
        ASSERT_TRUE(value.has_value()) << c.label;
        EXPECT_EQ(*value, c.expected) << c.label;
        EXPECT_TRUE(capture.lines.empty()) << c.label;
    }
}

struct BadCase {
    const char* label;
    std::string document;
    const char* logged; // a piece of the single log line
};

TEST(PropertyList, MalformedDocumentsLogOneLineAndGiveNothing) {
    // Faults in the outer shell, such as an empty buffer, text that is not XML, a binary list or a
    // wrong root, are given as bare documents because plist() would wrap them in a valid one. The
    // 150 nested arrays go over the reader's depth limit, while the 3 in the good cases do not.
    // The deep fault sits inside four containers and shows that leaving them adds no further log
    // lines.
    const std::vector<BadCase> cases = {
        {"empty buffer", "", "empty document"},
        {"not xml", "just some words <", "XML error"},
        {"binary plist", std::string("bplist00\xd1\x01\x02", 11), "binary property list"},
        {"unclosed element", plist("<dict><key>a</key><string>x</dict>"),
         "XML error XML_ERROR_MISMATCHED_ELEMENT"},
        {"nesting too deep", plist(nested(150)), "XML error XML_ELEMENT_DEPTH_EXCEEDED"},
        {"other root", "<dict><key>a</key><true/></dict>", "not a property list (root element <dict>)"},
        {"empty plist", plist(""), "holds no value"},
        {"two values", plist("<true/><false/>"), "more than one value"},
        {"unknown element", plist("<array><float>1</float></array>"), "unknown element <float>"},
        {"key without value at end", plist("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {"key followed by key", plist("<dict><key>a</key><key>b</key><true/></dict>"),
         "key \"a\" has no value"},
        {"value without key", plist("<dict><string>x</string></dict>"), "<string> in <dict> where a <key>"},
        {"bad integer", plist("<integer>12abc</integer>"), "bad <integer> \"12abc\""},
        {"real in integer", plist("<integer>1.5</integer>"), "bad <integer>"},
        {"empty integer", plist("<integer/>"), "empty <integer>"},
        {"huge integer", plist("<integer>99999999999999999999</integer>"), "out of range"},
        {"bad real", plist("<real>fast</real>"), "bad <real> \"fast\""},
        {"empty real", plist("<real> </real>"), "empty <real>"},
        {"element inside string", plist("<string>a<b/>c</string>"), "unexpected <b> inside <string>"},
        {"element inside key", plist("<dict><key><x/></key><true/></dict>"), "unexpected <x> inside <key>"},
        {"deep fault", plist("<array><dict><key>k</key><array><nope/></array></dict></array>"),
         "unknown element <nope>"},
    };
    for (const auto& c : cases) {
        LogCapture capture{LogCapture::Stderr::Silence};
        EXPECT_FALSE(read(c.document).has_value()) << c.label;
        // Has to be an ASSERT: with no line captured, the index below would read past the end of
        // an empty vector.
        ASSERT_EQ(capture.lines.size(), 1u) << c.label;
        // The expected text is just a part of the line, so the rest of the wording may change
        // without breaking the case.
        EXPECT_NE(capture.lines[0].find(c.logged), std::string::npos) << c.label << ": " << capture.lines[0];
        EXPECT_NE(capture.lines[0].find("case"), std::string::npos) << c.label << ": names the source";
    }
}

TEST(PropertyList, FaultsInsideTheDocumentNameTheirLine) {
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_FALSE(read(plist("<dict>\n<key>a</key>\n<integer>x</integer>\n</dict>")).has_value());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("(line 5)"), std::string::npos) << capture.lines[0];
}

TEST(PropertyList, DictionaryKeepsKeyOrderAndLastDuplicateWins) {
    // The key "z" comes twice, as 1 and then 3, with "a" between. The entry stays in its first
    // place and takes the last value, so the order is z, a and "z" reads 3.
    const auto value = read(plist("<dict><key>z</key><integer>1</integer><key>a</key><integer>2</integer>"
                                  "<key>z</key><integer>3</integer></dict>"));
    ASSERT_TRUE(value.has_value());
    const auto& entries = value->asDict();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "z");
    EXPECT_EQ(entries[1].first, "a");
    EXPECT_EQ(value->getInt("z"), 3);
}

TEST(PropertyList, TypedGettersConvertAndFallBack) {
    const auto value = read(plist("<dict>"
                                  "<key>real</key><real>2.75</real>"
                                  "<key>int</key><integer>7</integer>"
                                  "<key>numeric text</key><string> 0.5 </string>"
                                  "<key>word</key><string>fast</string>"
                                  "<key>yes</key><true/>"
                                  "<key>list</key><array/>"
                                  "<key>big</key><integer>9000000000</integer>"
                                  "</dict>"));
    ASSERT_TRUE(value.has_value());
    EXPECT_FLOAT_EQ(value->getFloat("real"), 2.75f);
    // A real is cut, not rounded, when read as an int: 2.75 gives 2.
    EXPECT_EQ(value->getInt("real"), 2);
    EXPECT_DOUBLE_EQ(value->getDouble("int"), 7.0);
    // Text that holds a number is converted, blanks around it included.
    EXPECT_FLOAT_EQ(value->getFloat("numeric text"), 0.5f);
    // "fast" is not a number, so the caller's fallback comes back, just as for a missing key or a
    // value of an unfit kind such as the list.
    EXPECT_FLOAT_EQ(value->getFloat("word", -1), -1.0f);
    EXPECT_FLOAT_EQ(value->getFloat("missing", 9), 9.0f);
    EXPECT_FLOAT_EQ(value->getFloat("list", 4), 4.0f);
    EXPECT_EQ(value->getInt("yes"), 1);
    EXPECT_TRUE(value->getBool("yes"));
    EXPECT_TRUE(value->getBool("int"));
    // "fast" does not read as a bool either, so this true is the fallback, while the one for "int"
    // above comes from the 7.
    EXPECT_TRUE(value->getBool("word", true));
    // 9000000000 does not fit in an int and is held at the largest one instead of wrapping round.
    EXPECT_EQ(value->getInt("big"), 2147483647);
    EXPECT_EQ(value->getString("word"), "fast");
    // Conversion does not run the other way: a number is not turned into text, so the fallback is
    // returned.
    EXPECT_EQ(value->getString("int", "none"), "none");
    EXPECT_EQ(value->getString("missing", "none"), "none");
    EXPECT_EQ(value->find("list")->size(), 0u);
    // Look-ups on something that is not a dictionary find nothing.
    EXPECT_EQ(value->find("list")->find("x"), nullptr);
    EXPECT_EQ(value->find("real")->getFloat("x", 3), 3.0f);
}

TEST(PropertyList, ReadsAFileThroughTheContentRoot) {
    // FileUtils is one shared instance, so its root is remembered here and put back below, or
    // later tests would look for their files in this folder.
    const std::string previousRoot = plat::FileUtils::getInstance().getContentRoot();
    plat::FileUtils::getInstance().setContentRoot(BROOM_TEST_DIR);
    const auto value = plat::readPlistFile("fixtures/particle.plist");
    {
        // The capture has its own block, so it covers the read of the missing file and nothing
        // after it.
        LogCapture capture{LogCapture::Stderr::Silence};
        EXPECT_FALSE(plat::readPlistFile("fixtures/missing.plist").has_value());
        // A missing file is handled like a faulty document: no value and one log line, here with
        // the path as it was asked for.
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("fixtures/missing.plist"), std::string::npos);
    }
    // Comes before the ASSERT on the value, which would leave the test on failure and skip this
    // step.
    plat::FileUtils::getInstance().setContentRoot(previousRoot);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->getInt("maxParticles"), 120);
    EXPECT_FLOAT_EQ(value->getFloat("duration"), -1.0f);
    EXPECT_FLOAT_EQ(value->getFloat("startColorRed"), 0.8f);
    EXPECT_EQ(value->getString("textureFileName"), "addHp.png");
    EXPECT_EQ(value->getInt("blendFuncDestination"), 1);
}

} // namespace
