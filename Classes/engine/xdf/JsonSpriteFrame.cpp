/*
 * Turns the event stream of an atlas JSON file into sprite frames in the shared cache, without
 * building a document tree. readFile refuses overlong keys and texts, then passes each event to an
 * AtlasReader, which tells by nesting depth and the last keys seen what a value belongs to.
 * Numbers collect in the reader's rect, offset and sourceSize; when an image's object closes,
 * finishFrame copies them into the frame and registers it. Names are built during the parse from
 * the shared prefix, so setFramePrefix must be called before readFile.
 */
#include "engine/xdf/JsonSpriteFrame.h"

#include "plat/JsonEvents.h"
#include "plat/Log.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <cfloat>
#include <cmath>
#include <string_view>

namespace json {
namespace {

std::string g_prefix;

// With the prefix "ui", "hero.run.png" becomes "ui/hero.run": only the part from the last dot on
// is cut. A name whose only dot comes first, such as ".png", is kept whole, as cutting it would
// leave nothing.
std::string frameNameFor(std::string_view imageName) {
    const size_t dot = imageName.rfind('.');
    const std::string_view stripped =
        (dot == std::string_view::npos || dot == 0) ? imageName : imageName.substr(0, dot);
    if (g_prefix.empty()) return std::string(stripped);
    return g_prefix + "/" + std::string(stripped);
}

// Atlas numbers are whole pixels: the fraction is dropped, and values beyond the float range are held at its
// ends rather than overflowing the conversion.
float toPixels(double number) {
    // 12.9 becomes 12 and -12.9 becomes -12, as trunc rounds towards zero.
    const double whole = std::trunc(number);
    return whole > FLT_MAX ? FLT_MAX : whole < -FLT_MAX ? -FLT_MAX : float(whole);
}

// The reader's state for one file: nesting depth, section, field keys and the frame being built.
struct AtlasReader {
    // The key and name are held by reference and must outlive the reader, which lives only for one
    // readFile call. The texture is looked up once; it is null when nothing is cached under the
    // key, and the bounds check is then skipped.
    AtlasReader(const std::string& key, const std::string& name)
        : textureKey(key), fileName(name), texture(plat::TextureCache::getInstance().getTextureForKey(key)) {}

    const std::string& textureKey;
    const std::string& fileName;
    const plat::Texture2D* texture;
    int depth = 0;
    bool inFrames = false;
    std::string fieldKey;    // last key at depth 3
    std::string subFieldKey; // last key at depth 4
    std::string frameName;
    plat::RefPtr<plat::SpriteFrame> frame;
    // Kept from one frame to the next: a frame that omits a field inherits the previous value.
    plat::Rect rect;
    plat::Vec2 offset;
    plat::Size sourceSize;

    void setNumber(float value) {
        if (fieldKey == "frame") {
            if (subFieldKey == "x")
                rect.origin.x = value;
            else if (subFieldKey == "y")
                rect.origin.y = value;
            else if (subFieldKey == "w")
                rect.size.width = value;
            else if (subFieldKey == "h")
                rect.size.height = value;
        } else if (fieldKey == "spriteSourceSize") {
            // Only the position is taken from this object; its "w" and "h" match no branch and are
            // dropped.
            if (subFieldKey == "x")
                offset.x = value;
            else if (subFieldKey == "y")
                offset.y = value;
        } else if (fieldKey == "sourceSize") {
            if (subFieldKey == "w")
                sourceSize.width = value;
            else if (subFieldKey == "h")
                sourceSize.height = value;
        }
    }

    // Runs when an image's object closes, because its fields can come in any order and the
    // rectangle is complete only then. A name already in the cache is logged, but the new frame is
    // still passed to the cache.
    void finishFrame() {
        if (!frame) return;
        auto& cache = plat::SpriteFrameCache::getInstance();
        if (cache.getSpriteFrameByName(frameName))
            plat::log("SpriteFrame::parserFrames ~~ sprite frame (%s) reused !", frameName.c_str());
        warnIfOutsideTexture();
        frame->setRect(rect);
        frame->setOffset(offset);
        frame->setOriginalSize(sourceSize);
        cache.addSpriteFrame(frame.get(), frameName);
        // Only the frame is let go here; rect, offset and sourceSize stay for the next image to
        // inherit.
        frame.reset();
    }

    // A frame beyond its texture draws nothing or another image's pixels; content authors need to know.
    void warnIfOutsideTexture() const {
        if (!texture) return;
        // The rectangle holds the unrotated size, so a rotated 40x100 image covers 100x40 in the
        // texture. Touching the edge is allowed: in a texture 256 wide, x = 156 with a width of
        // 100 passes and x = 157 is logged. The frame is registered either way.
        const bool rotated = frame->isRotated();
        const float w = rotated ? rect.size.height : rect.size.width;
        const float h = rotated ? rect.size.width : rect.size.height;
        const float textureW = float(texture->getPixelsWide()), textureH = float(texture->getPixelsHigh());
        if (rect.origin.x >= 0 && rect.origin.y >= 0 && w >= 0 && h >= 0 && rect.origin.x + w <= textureW &&
            rect.origin.y + h <= textureH)
            return;
        plat::log("SpriteFrame::readFile ~~ frame (%s) of atlas (%s) at %g,%g size %gx%g lies outside its "
                  "texture (%s, %gx%g) !",
                  frameName.c_str(), fileName.c_str(), double(rect.origin.x), double(rect.origin.y),
                  double(w), double(h), textureKey.c_str(), double(textureW), double(textureH));
    }

    bool onEvent(const plat::JsonEvent& event) {
        using T = plat::JsonEventType;
        switch (event.type) {
        case T::ObjectBegin:
        case T::ArrayBegin:
            // Objects and arrays both count: the root is depth 1, the "frames" container 2, one
            // image 3 and its "frame" or "sourceSize" object 4. The numbers are therefore the same
            // for the hash and the array layout.
            ++depth;
            if (inFrames && event.type == T::ObjectBegin && depth == 3)
                frame = plat::RefPtr<plat::SpriteFrame>(plat::SpriteFrame::create(textureKey));
            return true;
        case T::ObjectEnd:
        case T::ArrayEnd:
            --depth;
            if (inFrames && event.type == T::ObjectEnd && depth == 2) finishFrame();
            // Back at the root the "frames" container has closed.
            if (depth <= 1) inFrames = false;
            return true;
        case T::Key: {
            const std::string_view key(event.text, event.length);
            // Only the "frames" section is read. Without this flag the "size" object inside a
            // "meta" section, also at depth 3, would be taken for an image.
            if (depth == 1)
                inFrames = key == "frames";
            else if (!inFrames)
                return true;
            else if (depth == 2)
                frameName = frameNameFor(key);
            else if (depth == 3)
                fieldKey = key;
            else if (depth == 4)
                subFieldKey = key;
            return true;
        }
        case T::Integer:
        case T::Float:
            if (inFrames && depth == 4) setNumber(toPixels(event.number));
            return true;
        case T::String:
            // In the array layout images have no key of their own, so the name comes from this
            // field; in the hash layout it replaces the name taken from the key at depth 2.
            if (inFrames && depth == 3 && fieldKey == "filename")
                frameName = frameNameFor(std::string_view(event.text, event.length));
            return true;
        case T::True:
        case T::False:
            // Rotation goes straight into the current frame, so unlike the rectangle it is not
            // inherited from the image before.
            if (inFrames && depth == 3 && fieldKey == "rotated" && frame)
                frame->setRotated(event.type == T::True);
            return true;
        case T::Null:
            return true;
        }
        return true;
    }
};

} // namespace

void SpriteFrame::setFramePrefix(const std::string& prefix) {
    g_prefix = prefix;
}

const std::string& SpriteFrame::getFramePrefix() {
    return g_prefix;
}

bool SpriteFrame::readFile(const std::string& textureKey, const uint8_t* bytes, size_t length,
                           const std::string& fileName) {
    const std::string& name = fileName.empty() ? textureKey : fileName;
    plat::JsonLimits limits;
    limits.initialBuffer = 4096;
    limits.maxDepth = 8;
    limits.maxBytes = 16u << 20;
    limits.comments = true;
    limits.hashComments = true;

    AtlasReader reader(textureKey, name);
    bool tooLong = false;
    const plat::JsonResult result = plat::JsonEvents::parse(
        reinterpret_cast<const char*>(bytes), length, limits, [&](const plat::JsonEvent& event) {
            const bool isKey = event.type == plat::JsonEventType::Key;
            // Both limits are inclusive: a key of 63 bytes is read, one of 64 ends the parse.
            if ((isKey && event.length > kMaxKeyLength) ||
                (event.type == plat::JsonEventType::String && event.length > kMaxTextLength)) {
                plat::log("SpriteFrame::readFile ~~ %s of %zu bytes is too long (atlas %s) !",
                          isKey ? "key" : "text", event.length, name.c_str());
                tooLong = true;
                return false;
            }
            return reader.onEvent(event);
        });
    // Tested before the parser's own result, so a refused key or text logs its own message and not
    // a JSON error as well.
    if (tooLong) return false;
    if (!result.ok()) {
        plat::log("SpriteFrame::readFile -- json_parser_string error : %d in (%s) at byte %zu", result.code,
                  name.c_str(), result.offset);
        return false;
    }
    return true;
}

} // namespace json
