// Packing small pictures into shared pages: where they land, how draws of them merge, and how rooms and pages
// are given back; checked through a recording backend that asks for small pages.
#include "plat/TextureAtlas.h"
#include "plat/ImageLoader.h"
#include "plat/LateFiles.h"
#include "plat/RecordingBackend.h"
#include "plat/ReloadRegistry.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include "FileContents.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

constexpr int kPage = 256;

class PagedBackend : public RecordingBackend {
public:
    int texturePageSize() const override { return kPage; }
};

// A picture of one colour.
RefPtr<Texture2D> picture(int width, int height, uint8_t shade = 200) {
    const std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, shade);
    return RefPtr<Texture2D>(Texture2D::createShared(width, height, rgba.data(), true));
}

// A quad over the whole picture, texture coordinates 0 to 1, at (x, y).
void drawPicture(Renderer& renderer, Texture2D* texture, float x, float y) {
    DrawState state;
    state.texture = texture;
    state.blend = BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
    Vertex v[6];
    const float corners[6][4] = {{0, 0, 0, 1}, {8, 0, 1, 1}, {0, 8, 0, 0},
                                 {0, 8, 0, 0}, {8, 0, 1, 1}, {8, 8, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        v[i].x = x + corners[i][0];
        v[i].y = y + corners[i][1];
        v[i].u = corners[i][2];
        v[i].v = corners[i][3];
        v[i].color = Color4B{255, 255, 255, 255};
    }
    renderer.submit(state, Affine::identity(), v, 6);
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<PagedBackend>();
        recorder = backend.get();
        renderer.setBackend(std::move(backend));
        renderer.beginFrame(480, 857);
    }
    void TearDown() override {
        AutoreleasePool::getInstance().drain();
        renderer.setBackend(nullptr);
    }

    Renderer& renderer = Renderer::getInstance();
    TextureAtlas& atlas = TextureAtlas::getInstance();
    RecordingBackend* recorder = nullptr;
};

TEST_F(TextureAtlasTest, DrawsOfPicturesOnOnePageMergeAndSampleTheirOwnSlots) {
    RefPtr<Texture2D> a = picture(20, 10), b = picture(30, 40);
    ASSERT_NE(a->getPage(), nullptr);
    EXPECT_EQ(a->getPage(), b->getPage());
    EXPECT_EQ(a->getPixelsWide(), 20); // the picture keeps its own size
    drawPicture(renderer, a.get(), 0, 0);
    drawPicture(renderer, b.get(), 50, 0);
    renderer.endFrame();
    ASSERT_EQ(recorder->draws().size(), 1u);
    EXPECT_EQ(renderer.lastFrameStats().draws, 2);
    const RecordingBackend::Draw& draw = recorder->draws()[0];
    EXPECT_EQ(draw.state.texture, a->getPage());
    // Each quad's coordinates span exactly its picture's texels on the page, and the two do not overlap.
    auto texels = [&](int first) {
        float u0 = 1e9f, v0 = 1e9f, u1 = -1, v1 = -1;
        for (int i = first; i < first + 6; ++i) {
            u0 = std::min(u0, draw.vertices[size_t(i)].u * kPage);
            u1 = std::max(u1, draw.vertices[size_t(i)].u * kPage);
            v0 = std::min(v0, draw.vertices[size_t(i)].v * kPage);
            v1 = std::max(v1, draw.vertices[size_t(i)].v * kPage);
        }
        return Rect(u0, v0, u1 - u0, v1 - v0);
    };
    const Rect ra = texels(0), rb = texels(6);
    EXPECT_FLOAT_EQ(ra.size.width, 20);
    EXPECT_FLOAT_EQ(ra.size.height, 10);
    EXPECT_FLOAT_EQ(rb.size.width, 30);
    EXPECT_FLOAT_EQ(rb.size.height, 40);
    EXPECT_FALSE(ra.getMaxX() > rb.getMinX() && rb.getMaxX() > ra.getMinX() && ra.getMaxY() > rb.getMinY() &&
                 rb.getMaxY() > ra.getMinY());
}

TEST_F(TextureAtlasTest, UntexturedDrawsJoinAPageBatchOnItsWhiteTexel) {
    RefPtr<Texture2D> a = picture(16, 16);
    const Vec2 white = TextureAtlas::whiteTexel(*a->getPage());
    DrawState untextured;
    untextured.blend = BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
    Vertex v[3];
    v[1].x = 5;
    v[2].y = 5;
    // Untextured first, then the picture: the batch moves onto the page; then untextured again.
    renderer.submit(untextured, Affine::identity(), v, 3);
    drawPicture(renderer, a.get(), 0, 0);
    renderer.submit(untextured, Affine::identity(), v, 3);
    renderer.endFrame();
    ASSERT_EQ(recorder->draws().size(), 1u);
    const std::vector<Vertex>& out = recorder->draws()[0].vertices;
    for (size_t i : {0u, 1u, 2u, 9u, 10u, 11u}) {
        EXPECT_FLOAT_EQ(out[i].u, white.x) << i;
        EXPECT_FLOAT_EQ(out[i].v, white.y) << i;
    }
}

TEST_F(TextureAtlasTest, OnlySmallSharedPicturesArePacked) {
    const std::vector<uint8_t> rgba(size_t(kPage) * size_t(kPage) * 4, 255);
    struct Case {
        int width, height;
        bool shared, packed;
    } cases[] = {
        {16, 16, true, true},
        {kPage / 4 - 2, kPage / 4 - 2, true, true},
        {kPage / 4 - 1, 8, true, false}, // with its border wider than a quarter page
        {8, kPage, true, false},
        {16, 16, false, false}, // made for its own use (a label, a particle dot)
    };
    for (const Case& c : cases) {
        RefPtr<Texture2D> texture(c.shared ? Texture2D::createShared(c.width, c.height, rgba.data(), true)
                                           : Texture2D::createWithRGBA(c.width, c.height, rgba.data(), true));
        EXPECT_EQ(texture->getPage() != nullptr, c.packed) << c.width << "x" << c.height;
        EXPECT_NE(texture->getName(), 0u);
    }
}

TEST_F(TextureAtlasTest, RoomsAndPagesAreGivenBackWhenPicturesGo) {
    RefPtr<Texture2D> keep = picture(40, 40);
    Vec2 origin, scale;
    {
        RefPtr<Texture2D> gone = picture(50, 50);
        gone->resolveForDraw(origin, scale);
        AutoreleasePool::getInstance().drain();
    }
    RefPtr<Texture2D> next = picture(48, 50);
    Vec2 nextOrigin;
    next->resolveForDraw(nextOrigin, scale);
    EXPECT_EQ(nextOrigin.x, origin.x);
    EXPECT_EQ(nextOrigin.y, origin.y);
    EXPECT_EQ(atlas.pageCount(), 1);
    keep.reset();
    next.reset();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(atlas.pageCount(), 0);
}

TEST_F(TextureAtlasTest, PicturesThatOverflowAPageGoOnAnotherWithoutOverlapping) {
    // Sizes of every kind until three pages are in use; no two pictures of a page may share a texel.
    std::vector<RefPtr<Texture2D>> pictures;
    uint32_t seed = 7;
    while (atlas.pageCount() < 3) {
        seed = seed * 1103515245u + 12345u;
        pictures.push_back(picture(1 + int(seed >> 8) % 60, 1 + int(seed >> 16) % 60));
    }
    struct Placed {
        Texture2D* page;
        Rect texels;
    };
    std::vector<Placed> placed;
    for (const RefPtr<Texture2D>& p : pictures) {
        Vec2 origin, scale;
        Texture2D* page = p->resolveForDraw(origin, scale);
        ASSERT_TRUE(page->isPage());
        // With the border: one texel more on every side.
        const Rect r(origin.x * kPage - 1, origin.y * kPage - 1, scale.x * kPage + 2, scale.y * kPage + 2);
        EXPECT_GE(r.getMinX(), 0);
        EXPECT_GE(r.getMinY(), 0);
        EXPECT_LE(r.getMaxX(), kPage);
        EXPECT_LE(r.getMaxY(), kPage);
        for (const Placed& other : placed) {
            if (other.page != page) continue;
            const Rect& o = other.texels;
            ASSERT_FALSE(r.getMaxX() > o.getMinX() + 0.5f && o.getMaxX() > r.getMinX() + 0.5f &&
                         r.getMaxY() > o.getMinY() + 0.5f && o.getMaxY() > r.getMinY() + 0.5f);
        }
        placed.push_back({page, r});
    }
    EXPECT_GT(pictures.size(), 30u);
}

TEST_F(TextureAtlasTest, ALatePictureDrawsItsStandInUntilItsPixelsAreSettledThenItsRoom) {
    LateFiles& lateFiles = LateFiles::getInstance();
    lateFiles.reset();
    lateFiles.add("late.png", 8, 8);
    RefPtr<Texture2D> late(Texture2D::createDeferred(
        8, 8, ImageLoader::getInstance().decodeWhenArrived("late.png", true), true, "late.png"));
    ASSERT_NE(late->getPage(), nullptr) << "its room is kept from the start";
    Vec2 origin, scale;
    EXPECT_EQ(late->resolveForDraw(origin, scale), late.get());
    EXPECT_EQ(scale.x, 1);
    // Given up: the picture stays transparent, now in its room.
    lateFiles.finish(false);
    EXPECT_EQ(late->resolveForDraw(origin, scale), late->getPage());
    lateFiles.reset();
}

// A picture too large to be packed by default, made as content is: decoded on the loader's threads from a
// PNG, or uploaded alone at once with its file known for reading again.
RefPtr<Texture2D> largePicture(const ScratchDir& dir, int width, int height, bool deferred) {
    const std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 180);
    const std::string path = dir.file("large" + std::to_string(width) + (deferred ? "d" : "u") + ".png");
    EXPECT_TRUE(writePng(path, width, height, rgba.data()));
    if (!deferred) {
        RefPtr<Texture2D> texture(Texture2D::createShared(width, height, rgba.data(), true));
        ReloadRegistry::getInstance().addTexture(texture.get(), path);
        return texture;
    }
    return RefPtr<Texture2D>(Texture2D::createDeferred(
        width, height, ImageLoader::getInstance().decode(fileBytes(path), path, true), true, path));
}

TEST_F(TextureAtlasTest, ALargePictureAskingForAPageTakesRoomOnOneAsTheNextFrameBegins) {
    ScratchDir dir("atlas_large", ScratchDir::Scope::Test);
    for (const bool deferred : {true, false}) {
        RefPtr<Texture2D> small = picture(40, 40);
        RefPtr<Texture2D> large = largePicture(dir, 100, 90, deferred);
        ASSERT_EQ(large->getPage(), nullptr) << deferred;
        large->preferPage();
        EXPECT_EQ(large->getPage(), nullptr) << "the request waits for the small pictures made meanwhile";
        renderer.beginFrame(480, 857);
        ASSERT_EQ(large->getPage(), small->getPage()) << deferred;
        EXPECT_EQ(atlas.pageCount(), 1);
        // Drawn with the small one in one GL draw, from its own texels on the page.
        drawPicture(renderer, small.get(), 0, 0);
        drawPicture(renderer, large.get(), 50, 0);
        renderer.endFrame();
        ASSERT_EQ(recorder->draws().size(), 1u) << deferred;
        const std::vector<Vertex>& out = recorder->draws()[0].vertices;
        EXPECT_FLOAT_EQ((out[11].u - out[6].u) * kPage, 100) << deferred;
        EXPECT_FLOAT_EQ((out[6].v - out[11].v) * kPage, 90) << deferred;
        // A recreated context: the pictures come anew in their order, and the large one finds a page again.
        renderer.setBackend(std::make_unique<PagedBackend>());
        recorder = static_cast<RecordingBackend*>(renderer.getBackend());
        const std::vector<uint8_t> again(100 * 90 * 4, 90);
        small->forgetHandle();
        small->upload(40, 40, again.data());
        large->forgetHandle();
        large->upload(100, 90, again.data());
        ASSERT_NE(small->getPage(), nullptr);
        EXPECT_EQ(large->getPage(), small->getPage()) << deferred;
        small.reset();
        large.reset();
        AutoreleasePool::getInstance().drain();
        renderer.beginFrame(480, 857);
    }
}

TEST_F(TextureAtlasTest, LargePicturesNeverMakeAPageAndLeaveAQuarterOfOneSmallestFirst) {
    ScratchDir dir("atlas_reserve", ScratchDir::Scope::Test);
    // No page yet: asking makes none.
    RefPtr<Texture2D> alone = largePicture(dir, 100, 100, true);
    alone->preferPage();
    renderer.beginFrame(480, 857);
    EXPECT_EQ(alone->getPage(), nullptr);
    EXPECT_EQ(atlas.pageCount(), 0);
    // Eight 60 x 60 pictures take 30,752 texels of the 65,536; the larger request comes first but the
    // smaller is met first, and the larger would then leave less than a quarter of the page free.
    std::vector<RefPtr<Texture2D>> small;
    for (int i = 0; i < 8; ++i)
        small.push_back(picture(60, 60));
    RefPtr<Texture2D> larger = largePicture(dir, 120, 120, true);
    RefPtr<Texture2D> smaller = largePicture(dir, 110, 110, true);
    RefPtr<Texture2D> gone = largePicture(dir, 100, 40, true);
    larger->preferPage();
    smaller->preferPage();
    gone->preferPage();
    gone.reset(); // a picture that goes before its request is met withdraws it
    AutoreleasePool::getInstance().drain();
    renderer.beginFrame(480, 857);
    EXPECT_EQ(smaller->getPage(), small[0]->getPage());
    EXPECT_EQ(larger->getPage(), nullptr);
    EXPECT_EQ(atlas.pageCount(), 1);
}

} // namespace
} // namespace plat
