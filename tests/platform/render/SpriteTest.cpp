// Sprites, colour layers and gradient layers, drawn through the recording backend.
#include "plat/Sprite.h"
#include "plat/LayerColor.h"
#include "plat/LayerGradient.h"
#include "plat/RecordingBackend.h"
#include "plat/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat {
namespace {

// Nodes are built, drawn through the shared Renderer into a RecordingBackend, and checked by the
// vertices and state that arrive there; some sprite tests read the quad directly instead. The
// usual path is drawn(), which visits the node as a root inside a frame of its own, so SetUp
// installs a backend without opening a frame. The create functions give raw pointers that the
// tests never delete, and TearDown drains the autorelease pool after removing the backend and
// emptying the frame cache.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        renderer.setBackend(std::move(backend));
    }
    void TearDown() override {
        renderer.setBackend(nullptr);
        // The frame cache is shared by the whole program, so a name such as "piece" would
        // otherwise still be found by later tests.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        AutoreleasePool::getInstance().drain();
    }
    // Draws the node as a root and returns the one backend draw it made.
    const RecordingBackend::Draw& drawn(Node* node) {
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        node->visit(renderer, Affine::identity());
        renderer.endFrame();
        EXPECT_EQ(recorder->draws().size(), 1u);
        // The reference points into the recorder's own list. Read it before calling drawn() again,
        // because that starts another frame.
        return recorder->draws().front();
    }

    Renderer& renderer = Renderer::getInstance();
    RecordingBackend* recorder = nullptr;
};

// An upright 2 x 3 picture whose every pixel has its own colour, placed in an 8 x 8 atlas at (4, 1), either
// as it is or turned a quarter clockwise, as packers store rotated frames.
struct Atlas {
    static constexpr int W = 8, H = 8, PW = 2, PH = 3, X = 4, Y = 1;
    // Texels outside the picture stay 0, while the picture's values run from 100 to 105, so a
    // sample that misses the picture cannot match by chance.
    std::vector<uint32_t> texels = std::vector<uint32_t>(W * H, 0);
    static uint32_t picture(int col, int row) { return 100 + uint32_t(row * PW + col); } // row 0 at the top
    explicit Atlas(bool rotated) {
        for (int row = 0; row < PH; ++row) {
            for (int col = 0; col < PW; ++col) {
                // Turning clockwise moves (col, row) of a PW x PH picture to (PH - 1 - row, col).
                const int x = rotated ? PH - 1 - row : col;
                // Turned, the picture covers 3 x 2 texels. Its top-left pixel (0, 0) goes to
                // column 2, row 0 of that area, which is texel (6, 1) of the atlas.
                const int y = rotated ? col : row;
                texels[size_t(Y + y) * W + size_t(X + x)] = picture(col, row);
            }
        }
    }
    // Takes the nearest texel by dropping the fraction: u 0.5625 x 8 = 4.5 reads column 4. Both
    // coordinates must be at least 0 and below 1, as a u of 1 would run into the next row and a v
    // of 1 past the end.
    uint32_t sample(float u, float v) const { return texels[size_t(v * H) * W + size_t(u * W)]; }
};

TEST_F(SpriteTest, FramesShowTheUprightPictureWhetherStoredTurnedOrNotAndFlipped) {
    struct Case {
        bool rotated, flipX, flipY;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, false},
                         Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY);
        const Atlas atlas(c.rotated);
        RefPtr<Texture2D> texture = Texture2D::createWithRGBA(Atlas::W, Atlas::H, nullptr);
        // The rectangle gives the upright size, 2 x 3, even for a turned frame, which covers 3 x 2
        // texels in the atlas. The flag tells the two apart.
        RefPtr<SpriteFrame> frame = SpriteFrame::createWithTexture(
            texture.get(), Rect(Atlas::X, Atlas::Y, Atlas::PW, Atlas::PH), c.rotated);
        Sprite* sprite = Sprite::createWithSpriteFrame(frame.get());
        ASSERT_NE(sprite, nullptr);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        EXPECT_EQ(sprite->getContentSize(), Size(2, 3));
        const Vertex* q =
            sprite->getQuad(); // bottom-left, bottom-right, top-left, top-left, bottom-right, top-right
        // The corner positions are the same in every case. Turning and flipping may only change
        // which texture coordinates the corners carry.
        EXPECT_EQ(q[0].x, 0);
        EXPECT_EQ(q[5].x, 2);
        EXPECT_EQ(q[5].y, 3);
        // Sample the texture at the centre of every picture pixel, interpolating the quad's corners.
        for (int row = 0; row < Atlas::PH; ++row) {
            for (int col = 0; col < Atlas::PW; ++col) {
                // Pixel centres keep the samples away from texel borders. With three rows, row 0
                // gives fy = 1 - 0.5 / 3, about 0.83, because rows count down and fy counts up.
                const float fx = (col + 0.5f) / Atlas::PW,
                            fy = 1 - (row + 0.5f) / Atlas::PH; // fy: up from bottom
                // The bottom-left corner plus a step along the bottom edge and a step along the
                // left edge reaches any point of the quad. Both steps are needed for u and for v,
                // because in a turned frame u changes with height and v with width.
                const float u = q[0].u + (q[1].u - q[0].u) * fx + (q[2].u - q[0].u) * fy;
                const float v = q[0].v + (q[1].v - q[0].v) * fx + (q[2].v - q[0].v) * fy;
                // A flip mirrors the lookup: with two columns, column 0 must show the picture's
                // column 1.
                const int expectCol = c.flipX ? Atlas::PW - 1 - col : col;
                const int expectRow = c.flipY ? Atlas::PH - 1 - row : row;
                EXPECT_EQ(atlas.sample(u, v), Atlas::picture(expectCol, expectRow))
                    << "at " << col << "," << row;
            }
        }
    }
}

TEST_F(SpriteTest, TrimmedFramesSitAtTheirOffsetInsideTheUntrimmedBox) {
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(64, 64, nullptr);
    // The frame refers to its texture by this key, so the texture is registered before the sprite
    // is made.
    TextureCache::getInstance().addTexture("atlas", texture.get());
    // 10 x 20 piece whose top left lies at (3, 4) in a 30 x 40 picture.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create("atlas", Rect(0, 0, 10, 20), false, Vec2(3, 4), Size(30, 40)), "piece");
    Sprite* sprite = Sprite::createWithSpriteFrameName("piece");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), texture.get());
    EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
    const Vertex* q = sprite->getQuad();
    // The offset is measured from the top, but the quad counts up from the bottom: 40 - 4 - 20 =
    // 16 is the lower edge and 16 + 20 = 36 the upper.
    EXPECT_EQ(Vec2(q[0].x, q[0].y), Vec2(3, 16));
    EXPECT_EQ(Vec2(q[5].x, q[5].y), Vec2(13, 36));
    sprite->setFlipX(true);
    // The flip mirrors the piece within the full 30-wide box and not about its own middle: 3 to 13
    // becomes 30 - 13 = 17 to 30 - 3 = 27.
    EXPECT_EQ(Vec2(q[0].x, q[5].x), Vec2(17, 27));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    // TearDown clears the frame cache but not the texture cache, so this key is removed here.
    TextureCache::getInstance().removeTextureForKey("atlas");
}

TEST_F(SpriteTest, NodeTransformIsAppliedToTheQuadCorners) {
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(20, 10, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(100, 200);
    sprite->setScale(2);
    // The direction matters to the checks: a counter-clockwise turn would take (-20, -10) to (10,
    // -20) and put the bottom-left corner where the top-right is expected.
    sprite->setRotation(90); // clockwise
    const auto& v = drawn(sprite).vertices;
    ASSERT_EQ(v.size(), 6u);
    // Bottom-left is (-10, -5) from the centre anchor: scaled (-20, -10), turned clockwise (-10, 20).
    EXPECT_NEAR(v[0].x, 90, 1e-4);
    EXPECT_NEAR(v[0].y, 220, 1e-4);
    // Top-right (10, 5) from the anchor ends at (110, 180).
    EXPECT_NEAR(v[5].x, 110, 1e-4);
    EXPECT_NEAR(v[5].y, 180, 1e-4);
}

TEST_F(SpriteTest, BlendAndTintFollowTheTexturesAlpha) {
    RefPtr<Texture2D> straight = Texture2D::createWithRGBA(4, 4, nullptr, false);
    RefPtr<Texture2D> premultiplied = Texture2D::createWithRGBA(4, 4, nullptr, true);
    struct Case {
        Texture2D* texture;
        BlendFunc blend;
        // For premultiplied texels the tint is scaled by the opacity too: 200 x 128 / 255 is about
        // 100. The source factor is then ONE, since SRC_ALPHA would apply the alpha a second time.
        Color4B color;
    };
    for (const Case& c :
         {Case{straight.get(), {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}, {200, 100, 50, 128}},
          Case{premultiplied.get(), {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}, {100, 50, 25, 128}}}) {
        Sprite* sprite = Sprite::createWithTexture(c.texture);
        sprite->setColor(Color3B{200, 100, 50});
        sprite->setOpacity(128);
        const auto& d = drawn(sprite);
        EXPECT_EQ(d.state.blend, c.blend);
        EXPECT_EQ(d.state.texture, c.texture);
        EXPECT_EQ(d.vertices[3].color, c.color);
    }
}

TEST_F(SpriteTest, ConsecutiveSpritesOfOneTextureMergeIntoOneDraw) {
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(4, 4, nullptr);
    Node* root = Node::create();
    for (int i = 0; i < 5; ++i)
        root->addChild(Sprite::createWithTexture(texture.get()));
    renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
    root->visit(renderer, Affine::identity());
    renderer.endFrame();
    EXPECT_EQ(renderer.lastFrameStats().draws, 5);
    EXPECT_EQ(renderer.lastFrameStats().glDraws, 1);
    // Five sprites of six vertices each end up in the one draw.
    EXPECT_EQ(recorder->draws()[0].vertices.size(), 30u);
}

TEST_F(SpriteTest, ColourLayerFillsItsContentSizeFromItsPosition) {
    LayerColor* layer = LayerColor::create(Color4B{10, 20, 30, 40}, 100, 50);
    layer->setPosition(5, 6);
    const auto& d = drawn(layer);
    EXPECT_EQ(d.state.texture, nullptr);
    EXPECT_EQ(d.state.blend, (BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}));
    // The position is the layer's bottom-left corner, so the opposite one lies at (5 + 100, 6 +
    // 50). An anchor in the middle would have shifted both.
    EXPECT_EQ(Vec2(d.vertices[0].x, d.vertices[0].y), Vec2(5, 6));
    EXPECT_EQ(Vec2(d.vertices[5].x, d.vertices[5].y), Vec2(105, 56));
    EXPECT_EQ(d.vertices[2].color, (Color4B{10, 20, 30, 40}));
    // Created without a size, the layer falls back to 480 x 857.
    EXPECT_EQ(LayerColor::create(Color4B())->getContentSize(), Size(480, 857));
}

TEST_F(SpriteTest, GradientRunsFromStartToEndAlongItsVector) {
    const Color4B start{200, 0, 0, 255}, end{0, 0, 200, 55};
    struct Case {
        // Points from the start colour towards the end colour. With y up, (0, -1) runs downwards,
        // so the bottom corners take the end.
        Vec2 vector;
        uint8_t opacity;
        Color4B bottomLeft, topRight;
    };
    const Case cases[] = {
        {{0, -1}, 255, end, start},                      // default: start at the top
        {{1, 0}, 255, start, end},                       // start on the left
        {{1, 1}, 255, start, end},                       // diagonal: opposite corners take the ends exactly
        {{0, -1}, 51, {0, 0, 200, 11}, {200, 0, 0, 51}}, // the layer's opacity scales both ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.vector.x << "," << c.vector.y << " opacity " << int(c.opacity));
        LayerGradient* layer = LayerGradient::create(start, end, c.vector);
        // Opacity scales only the alpha: 51 / 255 is a fifth, so the end's 55 becomes 11 and the
        // start's 255 becomes 51, with red, green and blue unchanged.
        layer->setOpacity(c.opacity);
        const auto& d = drawn(layer);
        EXPECT_EQ(d.vertices[0].color, c.bottomLeft);
        EXPECT_EQ(d.vertices[5].color, c.topRight);
    }
    LayerGradient* diagonal = LayerGradient::create(start, end, Vec2(1, 1));
    const Color4B middle = drawn(diagonal).vertices[1].color; // bottom-right lies half way
    // Each channel is the mean of the two ends: (200 + 0) / 2 = 100 for red and blue, and (255 +
    // 55) / 2 = 155 for alpha.
    EXPECT_EQ(middle, (Color4B{100, 0, 100, 155}));
}

} // namespace
} // namespace plat
