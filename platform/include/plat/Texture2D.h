#pragma once
// A texture uploaded through the active render backend, and the cache that keeps textures by key.

#include "plat/ImageLoader.h"
#include "plat/Ref.h"
#include "plat/TextureAtlas.h"
#include "plat/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

class Texture2D : public Ref {
public:
    // RGBA8 pixels, rows top to bottom; premultiplied alpha is recorded, not applied. With no backend
    // installed the texture keeps its size only.
    static Texture2D* createWithRGBA(int width, int height, const uint8_t* rgba, bool premultiplied = false);
    // The same for a content picture that is drawn as it is (clamped at its edges, filtered linearly): when
    // it is small it is packed into a shared page (TextureAtlas), so draws of different pictures can merge.
    static Texture2D* createShared(int width, int height, const uint8_t* rgba, bool premultiplied);
    // A texture of a known size whose pixels are still being decoded (ImageLoader): they are uploaded when
    // the texture is first drawn, or earlier by uploadDecoded once the decoder has them. A picture that
    // turns out broken is logged under `name` and stays fully transparent.
    static Texture2D* createDeferred(int width, int height, ImageLoader::Ticket ticket, bool premultiplied,
                                     const std::string& name);
    ~Texture2D() override;

    // False while a deferred texture still waits for its pixels.
    bool isLoaded() const { return !ticket_; }
    // True once the pixels are there to upload (or uploaded): drawing it then costs no decoding.
    bool isDecoded() const { return !ticket_ || ImageLoader::isDone(ticket_); }
    // Uploads a deferred texture now, decoding it here if no worker has begun it.
    void load();
    // Asks for a deferred texture's pixels before the others still waiting, as it will be drawn soon.
    void expedite() const;
    // Uploads deferred textures whose pixels are decoded, for about `budgetMs` (at least one), in the order
    // they were made; the director calls it after drawing each frame. Returns how many were uploaded.
    static int uploadDecoded(double budgetMs);
    // Deferred textures not yet uploaded.
    static size_t deferredCount();

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Backend handle (a GL texture name for the GL backend; a packed picture's is its page's); 0 when it
    // belongs to a backend that is gone. A deferred texture is loaded first: asking for the handle means it
    // is about to be drawn.
    uint32_t getName() const;
    // What a draw of this picture samples: the picture itself, or its page when packed, where texture
    // coordinate c becomes origin + c * scale. A deferred texture is loaded first.
    Texture2D* resolveForDraw(Vec2& origin, Vec2& scale);
    // Asks that a content picture too large to be packed by default share a page all the same, as one drawn
    // in pieces among the sprites (a skeleton's) merges with them then. The request is met before the next
    // frame is drawn, after the small pictures made meanwhile (TextureAtlas::placeRequested): it takes room
    // on a page that has it, and otherwise stays alone.
    void preferPage();
    // The shared page the picture is packed in, or null; a page answers true to isPage.
    Texture2D* getPage() const { return page_.get(); }
    bool isPage() const { return isPage_; }
    // Replaces the pixels (same or new size), e.g. after the GL context was recreated.
    void upload(int width, int height, const uint8_t* rgba);
    // Samples the nearest texel instead of blending the four around each sample (kept across uploads): the
    // same pixels for less work where texels land exactly on pixels.
    // A packed picture leaves its page for a texture of its own, as a page is sampled one way for all.
    void setNearestFiltering(bool nearest);
    bool isNearestFiltering() const { return nearest_; }
    // Drops the backend handle without deleting it (the context that owned it is gone), and its room on a
    // page.
    void forgetHandle();
    // True when every texel of the rectangle (texel units, rows from the top) was fully opaque at the last
    // upload, so drawing from it needs no blending; false for a texture without pixels yet.
    bool isOpaqueIn(const Rect& texels) const;

private:
    friend struct Creation;
    friend class TextureAtlas;
    Texture2D() = default;
    bool init() { return true; }
    bool init(int width, int height, const uint8_t* rgba, bool premultiplied, bool shareable);
    bool init(int width, int height, ImageLoader::Ticket ticket, bool premultiplied, const std::string& name);
    int width_ = 0, height_ = 0;
    ImageLoader::Ticket ticket_; // set while the pixels are being decoded
    std::string deferredName_;
    bool premultiplied_ = false;
    bool nearest_ = false;
    uint32_t name_ = 0;
    uint32_t generation_ = 0; // the renderer backend generation name_ was made under
    bool shareable_ = false;  // may be packed into a page
    bool wantsPage_ = false;  // given a page on request though large (preferPage)
    bool isPage_ = false;
    RefPtr<Texture2D> page_; // held while the picture sits on it
    TextureAtlas::Slot slot_;
    // Runs of fully opaque texels, a few per row: row r's runs are opaqueRuns_[rowRuns_[r] .. rowRuns_[r+1]),
    // each a start and an end column.
    std::vector<uint32_t> rowRuns_;
    std::vector<uint16_t> opaqueRuns_;
    void findOpaqueRuns(const uint8_t* rgba);
    // Moves a packed picture into a texture of its own.
    void leavePage();
    // Meets a preferPage request: room on a page with the pixels there, where there is room.
    void joinPage();
};

// Decodes PNG, JPEG or TIFF (recognised from the data) to RGBA8 with straight alpha, rows top to bottom;
// false and a log line on failure.
bool decodeImage(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);
// The same without logging (safe off the main thread): the reason goes to `error`.
bool decodeImageQuietly(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                        std::string& error);
// Writes RGBA8 pixels (rows top to bottom) as a PNG file; false and a log line on failure.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba);
// False, and a log line naming the picture, when a texture of this size is more than the renderer can hold
// (it would draw as a black box).
bool textureSizeFits(const std::string& name, int width, int height);
// Multiplies each pixel's colour by its alpha, in place.
void premultiplyAlpha(std::vector<uint8_t>& rgba);

class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads a picture by content path (the key is the path as given); the cached texture when already loaded.
    // Pictures are stored with premultiplied alpha and recorded for reloading (ReloadRegistry). Null and a
    // log line when the file is missing or broken.
    Texture2D* addImage(const std::string& path);
    // The same for encoded picture bytes already in memory.
    Texture2D* addImageData(const std::string& key, const uint8_t* data, size_t size);
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    const std::unordered_map<std::string, RefPtr<Texture2D>>& textures() const { return textures_; }

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace plat
