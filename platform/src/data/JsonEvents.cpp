/*
 * Turns JSON text into a run of callback events without building a tree. A size check comes first;
 * then the flags are chosen and run joins the parts: CommentedStream feeds bytes to the rapidjson
 * reader, the reader calls EventHandler, and that fills its one event and passes it to the
 * callback. A false from the callback, or nesting past the limit, stops the parser, and run
 * reports this as an error code with a byte offset.
 */
#include "plat/JsonEvents.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <limits>

namespace plat {
namespace {

// Reads the input bytes and shows each '#' comment (outside strings and C-style comments) as spaces, so the
// parser sees plain whitespace there and error offsets still count the original bytes.
class CommentedStream {
public:
    using Ch = char;

    CommentedStream(const char* data, size_t size, bool hashComments, bool cComments)
        : begin_(data), cur_(data), end_(data + size), hashComments_(hashComments), cComments_(cComments) {}

    // Changes no state. The '#' that opens a comment is still read in Normal, so it needs its own
    // test besides Hash; the newline stays a newline.
    Ch Peek() const {
        if (cur_ == end_) return '\0';
        if (state_ == State::Hash) return *cur_ == '\n' ? '\n' : ' ';
        if (state_ == State::Normal && hashComments_ && *cur_ == '#') return ' ';
        return *cur_;
    }
    Ch Take() {
        const Ch c = Peek();
        // At the end the cursor stays put, so further calls keep giving '\0' and read nothing past
        // the input.
        if (cur_ != end_) advance();
        return c;
    }
    size_t Tell() const { return size_t(cur_ - begin_); }

    // Only used by in-place parsing, which this stream does not offer.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

private:
    // Only Hash changes what the parser sees. The C-style comment states pass their bytes through
    // for the parser to skip, and exist so that a '#' or a quote inside such a comment is not
    // taken for a real one.
    enum class State { Normal, String, Escape, LineComment, BlockOpen, Block, BlockClose, Hash };

    Ch next() const { return cur_ + 1 < end_ ? cur_[1] : '\0'; }

    void advance() {
        const Ch c = *cur_;
        switch (state_) {
        case State::Normal:
            if (c == '"') {
                state_ = State::String;
            } else if (hashComments_ && c == '#') {
                state_ = State::Hash;
            } else if (cComments_ && c == '/' && next() == '/') {
                state_ = State::LineComment;
            } else if (cComments_ && c == '/' && next() == '*') {
                state_ = State::BlockOpen;
            }
            break;
        case State::String:
            if (c == '\\') state_ = State::Escape;
            if (c == '"') state_ = State::Normal;
            break;
        case State::Escape:
            state_ = State::String;
            break;
        case State::LineComment:
        case State::Hash:
            if (c == '\n') state_ = State::Normal;
            break;
        case State::BlockOpen:
            state_ = State::Block;
            break;
        case State::Block:
            if (c == '*' && next() == '/') state_ = State::BlockClose;
            break;
        case State::BlockClose:
            // The closing '/' is consumed in a state of its own; read in Normal, it could open a
            // new comment together with the byte after it.
            state_ = State::Normal;
            break;
        }
        ++cur_;
    }

    const char* begin_;
    const char* cur_;
    const char* end_;
    bool hashComments_;
    bool cComments_;
    State state_ = State::Normal;
};

// Turns the parser's handler calls into events and keeps the nesting depth within its limit.
class EventHandler {
public:
    EventHandler(int maxDepth, const JsonEvents::Callback& callback)
        : maxDepth_(maxDepth), callback_(callback) {}

    bool Null() { return emit(JsonEventType::Null); }
    bool Bool(bool b) { return emit(b ? JsonEventType::True : JsonEventType::False); }
    bool Int(int i) { return integer(i); }
    bool Uint(unsigned u) { return integer(int64_t(u)); }
    bool Int64(int64_t i) { return integer(i); }
    bool Uint64(uint64_t u) {
        // Values above the int64 range become Float events and may be rounded:
        // 18446744073709551615 arrives as 18446744073709551616.0.
        if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return integer(int64_t(u));
        return Double(double(u));
    }
    bool Double(double d) {
        event_ = JsonEvent{JsonEventType::Float, nullptr, 0, 0, d, depth_};
        return callback_(event_);
    }
    // The reader calls this only when told to give numbers as strings, a flag that parse does not
    // set.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return text_(JsonEventType::String, text, length);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return text_(JsonEventType::String, text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return text_(JsonEventType::Key, text, length);
    }
    bool StartObject() { return open(JsonEventType::ObjectBegin); }
    bool EndObject(rapidjson::SizeType) { return close(JsonEventType::ObjectEnd); }
    bool StartArray() { return open(JsonEventType::ArrayBegin); }
    bool EndArray(rapidjson::SizeType) { return close(JsonEventType::ArrayEnd); }

    bool tooDeep() const { return tooDeep_; }

private:
    bool emit(JsonEventType type) {
        event_ = JsonEvent{type, nullptr, 0, 0, 0, depth_};
        return callback_(event_);
    }
    bool integer(int64_t i) {
        // Carries the value as a double too, which is inexact for some integers beyond 2^53.
        event_ = JsonEvent{JsonEventType::Integer, nullptr, 0, i, double(i), depth_};
        return callback_(event_);
    }
    bool text_(JsonEventType type, const char* text, size_t length) {
        event_ = JsonEvent{type, text, length, 0, 0, depth_};
        return callback_(event_);
    }
    bool open(JsonEventType type) {
        if (depth_ >= maxDepth_) {
            // The reader reports the same termination error for any false, so this flag tells the
            // depth limit from a callback that stopped.
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return emit(type);
    }
    bool close(JsonEventType type) {
        // Lowered before the event goes out, so an end carries the depth outside its container:
        // [[1]] gives 1, 2, 2 for the number, then 1, 0.
        --depth_;
        return emit(type);
    }

    int maxDepth_;
    const JsonEvents::Callback& callback_;
    int depth_ = 0;
    bool tooDeep_ = false;
    JsonEvent event_;
};

// The flags are a template parameter because the reader's Parse takes them at compile time.
template <unsigned Flags>
JsonResult run(const char* data, size_t size, const JsonLimits& limits,
               const JsonEvents::Callback& callback) {
    CommentedStream stream(data, size, limits.hashComments, limits.comments);
    EventHandler handler(limits.maxDepth, callback);
    rapidjson::Reader reader(nullptr, limits.initialBuffer);
    const rapidjson::ParseResult parsed = reader.Parse<Flags>(stream, handler);
    JsonResult result;
    if (parsed.IsError()) {
        result.code = handler.tooDeep() ? JSON_TOO_DEEP : int(parsed.Code());
        result.offset = parsed.Offset();
    }
    return result;
}

} // namespace

JsonResult JsonEvents::parse(const char* data, size_t size, const JsonLimits& limits,
                             const Callback& callback) {
    // Exactly maxBytes is still accepted. Larger input is refused before a byte is read, with the
    // limit as the offset.
    if (size > limits.maxBytes) return JsonResult{JSON_TOO_LARGE, limits.maxBytes};
    // The iterative parser keeps its own stack, so hostile nesting cannot exhaust the machine stack.
    constexpr unsigned base = rapidjson::kParseIterativeFlag;
    if (limits.comments) return run<base | rapidjson::kParseCommentsFlag>(data, size, limits, callback);
    return run<base>(data, size, limits, callback);
}

const char* JsonEvents::errorText(int code) {
    if (code == JSON_TOO_DEEP) return "Nesting too deep.";
    if (code == JSON_TOO_LARGE) return "Input too large.";
    if (code < 0 || code > int(rapidjson::kParseErrorNumberMissExponent)) return "Unknown error.";
    return rapidjson::GetParseError_En(rapidjson::ParseErrorCode(code));
}

} // namespace plat
