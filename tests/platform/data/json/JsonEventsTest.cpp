/*
 * Checks a JSON parser that reports what it reads as a stream of events to a callback. A helper
 * renders the stream as one line of text, so a test can compare a whole parse with a string and
 * look at the result's code and byte offset beside it. Tests that need to stop the parse or see a
 * raw length pass their own callback.
 */
#include "plat/JsonEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Renders the event stream as compact text, e.g. "{ K:a I:1 }", with the depth after each begin and end.
std::string eventsOf(const std::string& json, const plat::JsonLimits& limits = {},
                     plat::JsonResult* result = nullptr) {
    // A begin shows the depth inside the container and an end the depth outside it, so an empty
    // root object gives "{1 }0". On a failed parse the text holds the events delivered before the
    // fault.
    std::string out;
    const auto r = plat::JsonEvents::parse(json.data(), json.size(), limits, [&](const plat::JsonEvent& e) {
        if (!out.empty()) out += ' ';
        switch (e.type) {
        case plat::JsonEventType::ObjectBegin:
            out += '{';
            out += std::to_string(e.depth);
            break;
        case plat::JsonEventType::ObjectEnd:
            out += '}';
            out += std::to_string(e.depth);
            break;
        case plat::JsonEventType::ArrayBegin:
            out += '[';
            out += std::to_string(e.depth);
            break;
        case plat::JsonEventType::ArrayEnd:
            out += ']';
            out += std::to_string(e.depth);
            break;
        case plat::JsonEventType::Key:
            out += "K:";
            // Appended by length, not as a C string, so a zero byte inside the text would not cut
            // it short.
            out.append(e.text, e.length);
            break;
        case plat::JsonEventType::String:
            out += "S:";
            out.append(e.text, e.length);
            break;
        case plat::JsonEventType::Integer:
            out += "I:";
            out += std::to_string(e.integer);
            break;
        case plat::JsonEventType::Float:
            out += "F:";
            // std::to_string prints six decimals, so -2.5 becomes "F:-2.500000".
            out += std::to_string(e.number);
            break;
        case plat::JsonEventType::True:
            out += "T";
            break;
        case plat::JsonEventType::False:
            // Written in full to stand apart from the "F:" of a float.
            out += "FALSE";
            break;
        case plat::JsonEventType::Null:
            out += "N";
            break;
        }
        // True asks the parser to go on; false would stop it.
        return true;
    });
    if (result) *result = r;
    return out;
}

TEST(JsonEvents, DeliversEveryEventKindInOrder) {
    plat::JsonResult result;
    const std::string events = eventsOf(
        R"({"a": [1, -2.5, "x#y", true, false, null], "b": {}, "big": 18446744073709551615})", {}, &result);
    EXPECT_TRUE(result.ok());
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, and arrives as a
    // float. The nearest double is 2^64, hence the last digit 6 in place of 5.
    EXPECT_EQ(
        events,
        "{1 K:a [2 I:1 F:-2.500000 S:x#y T FALSE N ]1 K:b {2 }1 K:big F:18446744073709551616.000000 }0");
}

TEST(JsonEvents, SkipsCommentsOfBothStyles) {
    // Comments stand before the root, between a key and its value, and after a value. The block
    // comment spans two lines.
    const std::string json =
        "/* exported\n by the editor */\n# a hash line\n{\"k\": // tail\n \"v\" # more\n}";
    plat::JsonResult result;
    EXPECT_EQ(eventsOf(json, {}, &result), "{1 K:k S:v }0");
    EXPECT_TRUE(result.ok());

    plat::JsonLimits strict;
    strict.comments = false;
    strict.hashComments = false;
    // With both styles off, the very first byte, the slash, is already a fault, hence offset 0.
    eventsOf(json, strict, &result);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.offset, 0u);
}

TEST(JsonEvents, HashInsideCommentOrStringIsNotAComment) {
    plat::JsonResult result;
    // The quote inside the block comment must not open a string, and the escaped quote in the key
    // must not close one. Otherwise the hash after it would be taken for a comment.
    EXPECT_EQ(eventsOf("/* # \" */ {\"a\\\"#\": \"#\"}", {}, &result), "{1 K:a\"# S:# }0");
    EXPECT_TRUE(result.ok());
}

// The offset counts bytes from zero. In {"a" 1} the parser wants a colon but finds the 1, which is
// byte 5. Code 0 with offset 0 stands for success.
struct BrokenCase {
    const char* json;
    int code;
    size_t offset;
};

class JsonEventsBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(JsonEventsBroken, ReportsCodeAndOffset) {
    plat::JsonLimits limits;
    // Three nested arrays are still accepted. The fourth bracket, at byte 3, goes over the limit,
    // and the offset points at it.
    limits.maxDepth = 3;
    plat::JsonResult result;
    eventsOf(GetParam().json, limits, &result);
    EXPECT_EQ(result.code, GetParam().code) << plat::JsonEvents::errorText(result.code);
    EXPECT_EQ(result.offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonEventsBroken,
                         ::testing::Values(BrokenCase{"", 1, 0},            // empty document
                                           BrokenCase{"{\"a\" 1}", 5, 5},   // missing colon
                                           BrokenCase{"{\"a\": 1,}", 4, 8}, // missing name
                                           BrokenCase{"[1, 2", 7, 5},       // unterminated array
                                           BrokenCase{"{} x", 2, 3},        // trailing garbage
                                           BrokenCase{"[[[1]]]", 0, 0},     // at the limit
                                           BrokenCase{"[[[[1]]]]", plat::JSON_TOO_DEEP, 3}));

TEST(JsonEvents, RejectsInputLargerThanTheLimitBeforeParsing) {
    plat::JsonLimits limits;
    limits.maxBytes = 8;
    plat::JsonResult result;
    // The text has 12 bytes against a limit of 8. The empty event string shows that the size is
    // checked up front: parsing up to the limit would already have delivered the array's begin.
    EXPECT_EQ(eventsOf("[1, 2, 3, 4]", limits, &result), "");
    EXPECT_EQ(result.code, plat::JSON_TOO_LARGE);
}

TEST(JsonEvents, CallbackCanStopTheParse) {
    int seen = 0;
    const std::string json = R"({"a": 1, "b": 2})";
    const auto result = plat::JsonEvents::parse(json.data(), json.size(), {}, [&](const plat::JsonEvent& e) {
        ++seen;
        // Stops at the first integer. The callback has then seen the object's begin, the key "a"
        // and the 1, so three events, and "b" is never delivered.
        return e.type != plat::JsonEventType::Integer;
    });
    EXPECT_EQ(result.code, plat::JSON_STOPPED);
    EXPECT_EQ(seen, 3);
}

TEST(JsonEvents, EmbeddedNulInStringKeepsItsLength) {
    // The JSON holds the escape for a zero character, not a raw zero byte. Decoded, the string is
    // a, zero, b: length 3, where strlen would report 1.
    const std::string json = "[\"a\\u0000b\"]";
    size_t length = 0;
    plat::JsonEvents::parse(json.data(), json.size(), {}, [&](const plat::JsonEvent& e) {
        if (e.type == plat::JsonEventType::String) length = e.length;
        return true;
    });
    EXPECT_EQ(length, 3u);
}

} // namespace
