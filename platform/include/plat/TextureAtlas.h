#pragma once
// Shared texture pages: small pictures are packed into a few large textures when they are uploaded, so that
// sprites drawn from different pictures of one page merge into one GL draw. A packed picture keeps its own
// Texture2D (size, alpha, opaque runs) and holds a reference to its page; the renderer maps the picture's
// texture coordinates into the page when a draw is submitted. Each picture sits in its slot with a border of
// one copied edge texel, so linear filtering at its edges reads what clamping to the edge would. Every page
// keeps a white block for untextured draws. Pictures that are large, or too many for the backend, stay alone,
// unless their owner asks for a page (placeLarge) and one has room.
// Main thread only; the backend decides the page size (RenderBackend::texturePageSize, 0: no pages).

#include "plat/Ref.h"
#include "plat/Types.h"

#include <cstdint>
#include <vector>

namespace plat {

class Texture2D;

class TextureAtlas {
public:
    // Where a packed picture sits: its page and its texels there (the border excluded).
    struct Slot {
        Texture2D* page = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
    };

    static TextureAtlas& getInstance();

    // True when a picture of this size would be packed by the current backend.
    bool accepts(int width, int height) const;
    // True when a picture of this size may be packed on request (placeLarge): at most half a page a side.
    bool acceptsLarge(int width, int height) const;
    // Finds room for the picture on a page of the current backend (making a new page when none has room) and
    // uploads its pixels there with their border (with null pixels only the room is taken, for pictures
    // still being decoded); false when it is not packed.
    bool place(int width, int height, const uint8_t* rgba, Slot& slot);
    // The same for a picture too large to be packed by default whose owner asks for a page (one drawn in
    // pieces among sprites): it takes room on a page that has it, and never makes a page for itself.
    bool placeLarge(int width, int height, const uint8_t* rgba, Slot& slot);
    // Replaces the pixels of a slot with a picture of the same size.
    void write(const Slot& slot, const uint8_t* rgba);
    // Keeps a picture's request for a page (Texture2D::preferPage) until placeRequested.
    void request(Texture2D* picture);
    // Drops a request whose picture goes.
    void forgetRequest(Texture2D* picture);
    // Meets the requests kept, smallest picture first, each where a page has room and keeps a quarter free
    // for the small pictures still to come; the renderer calls it as a frame's drawing begins, so the
    // requests of a frame's loading follow all of its small pictures.
    void placeRequested();
    // Gives the slot's room back to its page for later pictures.
    void release(const Slot& slot);
    // The texture coordinate of a white texel of the page, for untextured draws.
    static Vec2 whiteTexel(const Texture2D& page);

    // Pages alive (of any backend), for benchmarks and tests.
    int pageCount() const { return int(pages_.size()); }
    // Called by a page as it goes: its pictures have all gone.
    void forgetPage(Texture2D* page);

private:
    // The skyline: the top edge of what is placed, as runs of columns at one height.
    struct Span {
        int x = 0, y = 0, width = 0;
    };
    // A room on a page in texels, border included.
    struct Room {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Page {
        Texture2D* texture = nullptr; // not held: the pictures on it hold it
        int size = 0;
        uint32_t generation = 0;
        std::vector<Span> skyline;
        std::vector<Room> freeRooms; // rooms given back, reused whole
        int64_t usedArea = 0;        // texels of the rooms taken, borders included
    };
    bool fit(Page& page, int width, int height, int& x, int& y);
    bool placeOnPage(int width, int height, const uint8_t* rgba, Slot& slot, bool mayMakePage);
    Page* makePage(int size);
    void upload(const Slot& slot, const uint8_t* rgba);

    std::vector<Page> pages_;
    std::vector<Texture2D*> requests_; // not held: a picture that goes withdraws its request
    std::vector<uint8_t> padded_;
};

} // namespace plat
