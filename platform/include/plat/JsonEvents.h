#pragma once
// JSON read as a stream of events (object and array begin and end, key, integer, float, string, true, false,
// null) delivered to a callback, with limits on nesting and input size and optional comments.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

enum class JsonEventType {
    ObjectBegin,
    ObjectEnd,
    ArrayBegin,
    ArrayEnd,
    Key,
    Integer,
    Float,
    String,
    True,
    False,
    Null
};

// One event. Text (keys and strings) points into the parser's buffer and is valid during the callback only;
// it is not NUL-terminated when the JSON text holds an escaped NUL, so use the length.
struct JsonEvent {
    JsonEventType type = JsonEventType::Null;
    const char* text = nullptr;
    size_t length = 0;
    int64_t integer = 0; // Integer events
    double number = 0;   // Integer and Float events
    int depth = 0;       // open objects and arrays after this event
};

struct JsonLimits {
    int maxDepth = 16;
    size_t maxBytes = 204800;
    size_t initialBuffer = 4096;
    bool comments = true;     // /* block */ and // line comments
    bool hashComments = true; // '#' to the end of the line, outside strings
};

// Error codes: 0 for success, the parser's own codes 1 to 17 (16 when the callback stopped the parse),
// and the limits of JsonLimits.
enum JsonError : int {
    JSON_OK = 0,
    JSON_STOPPED = 16,
    JSON_TOO_DEEP = 100,
    JSON_TOO_LARGE = 101,
};

struct JsonResult {
    int code = JSON_OK;
    size_t offset = 0; // byte offset of the error in the input
    bool ok() const { return code == JSON_OK; }
};

class JsonEvents {
public:
    // Returning false from the callback stops the parse with JSON_STOPPED.
    using Callback = std::function<bool(const JsonEvent&)>;

    static JsonResult parse(const char* data, size_t size, const JsonLimits& limits,
                            const Callback& callback);
    // A short English description of an error code.
    static const char* errorText(int code);
};

} // namespace plat
