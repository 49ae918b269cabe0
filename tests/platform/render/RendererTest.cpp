// Batching, CPU transforms, vertex layouts, scissor and statistics, checked through the recording backend.
#include "plat/Renderer.h"
#include "plat/RecordingBackend.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include "HeapCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace plat {
namespace {

// These tests send triangles and quads to the shared Renderer and compare what the backend was
// handed, and the frame counters, with expected values. A RendererTest body starts inside an open
// frame: it submits, calls endFrame, then reads recorder->draws() and lastFrameStats(), because
// the checks are about a finished frame. The renderer is a single instance shared by all tests, so
// a test ends by setting its backend to null. The tests after the fixture's cover heap use, the
// built-in shader program and texture names when one backend replaces another.
Vertex at(float x, float y) {
    Vertex v;
    v.x = x;
    v.y = y;
    return v;
}

// A backend that takes scissored quads cut on the CPU, as the GL backend does.
class CuttingBackend : public RecordingBackend {
public:
    // Hands the rectangle back unrounded, so cut edges land exactly on the pushed coordinates,
    // such as x 25 and y 50 in the upright quad test.
    bool alignScissor(const Rect& canvasRect, Rect& aligned) const override {
        aligned = canvasRect;
        return true;
    }
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
        // renderer owns the backend from then on, and recorder only borrows it.
        recorder = backend.get();
        renderer.setBackend(std::move(backend));
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
    }
    // The renderer outlives the test, so the backend is taken away here rather than carried into
    // the next one. recorder must not be used after this.
    void TearDown() override { renderer.setBackend(nullptr); }

    // One triangle at (x, y) in local space.
    void triangle(const DrawState& state, float x = 0, float y = 0) {
        const Vertex v[3] = {at(x, y), at(x + 1, y), at(x, y + 1)};
        renderer.submit(state, Affine::identity(), v, 3);
    }

    // Swaps the backend installed by SetUp for one that allows cutting. Call it before submitting
    // anything, since it opens a new frame, and recorder is pointed at the new backend so that
    // later checks read the one in use.
    void useCuttingBackend() {
        auto backend = std::make_unique<CuttingBackend>();
        recorder = backend.get();
        renderer.setBackend(std::move(backend));
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
    }

    Renderer& renderer = Renderer::getInstance();
    RecordingBackend* recorder = nullptr;
};

// Each case submits two triangles in a frame of its own, with at most one change between them. The
// second triangle may join the first only if the backend would draw both under equal state.
TEST_F(RendererTest, MergesEqualStateAndSplitsOnEachChange) {
    RefPtr<Texture2D> texA = Texture2D::createWithRGBA(1, 1, nullptr);
    RefPtr<Texture2D> texB = Texture2D::createWithRGBA(1, 1, nullptr);
    RefPtr<ShaderProgram> custom = ShaderProgram::create();
    DrawState base;
    base.texture = texA.get();

    struct Case {
        const char* name;
        std::function<void(DrawState&)> change;
        std::function<void()> around; // scissor changes happen on the renderer, not the state
        int expectedDraws;
    };
    // A state that names no program and one that names the built-in program count as equal, so
    // that case expects one draw, while a custom program expects two.
    const Case cases[] = {
        {"same state", [](DrawState&) {}, nullptr, 1},
        {"texture", [&](DrawState& s) { s.texture = texB.get(); }, nullptr, 2},
        {"untextured", [&](DrawState& s) { s.texture = nullptr; }, nullptr, 2},
        {"blend",
         [](DrawState& s) {
             s.blend = BlendFunc{blend::SRC_ALPHA, blend::ONE};
         },
         nullptr, 2},
        {"shader", [&](DrawState& s) { s.program = custom.get(); }, nullptr, 2},
        {"built-in shader named explicitly",
         [](DrawState& s) { s.program = ShaderCache::getInstance().getBuiltinProgram(); }, nullptr, 1},
        {"scissor", [](DrawState&) {}, [&] { renderer.pushScissor(Rect(0, 0, 10, 10)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame per case also restarts the recorded list, so draws() holds only the draws of
        // the current case.
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        triangle(base);
        DrawState next = base;
        c.change(next);
        // Runs between the two triangles, so a pushed scissor covers only the second. Most cases
        // leave it null, and calling an empty std::function would throw.
        if (c.around) c.around();
        triangle(next, 5, 5);
        renderer.endFrame();
        EXPECT_EQ(int(recorder->draws().size()), c.expectedDraws);
        // draws counts submissions and stays 2 whether or not they merge; glDraws follows the
        // merging. The vertices are 2 x 3 = 6 either way.
        EXPECT_EQ(renderer.lastFrameStats().draws, 2);
        EXPECT_EQ(renderer.lastFrameStats().glDraws, c.expectedDraws);
        EXPECT_EQ(renderer.lastFrameStats().vertices, 6);
    }
}

// Only neighbours may merge. The order a, a, b, a must give three draws, because joining the last
// triangle to the first two would paint it before b and change what ends up on top.
TEST_F(RendererTest, ReturningToAnEarlierStateStartsANewDraw) {
    RefPtr<Texture2D> texA = Texture2D::createWithRGBA(1, 1, nullptr);
    RefPtr<Texture2D> texB = Texture2D::createWithRGBA(1, 1, nullptr);
    DrawState a, b;
    a.texture = texA.get();
    b.texture = texB.get();
    triangle(a);
    triangle(a);
    triangle(b);
    triangle(a);
    renderer.endFrame();
    ASSERT_EQ(recorder->draws().size(), 3u);
    EXPECT_EQ(recorder->draws()[0].vertices.size(), 6u);
    EXPECT_EQ(recorder->draws()[0].state.texture, texA.get());
    EXPECT_EQ(recorder->draws()[1].state.texture, texB.get());
    EXPECT_EQ(recorder->draws()[2].state.texture, texA.get());
}

TEST_F(RendererTest, TransformsRotatedAndScaledVerticesOnTheCpu) {
    // Scale 2 then a quarter turn counter-clockwise, then move to (100, 50).
    const Affine toWorld{0, 2, -2, 0, 100, 50};
    // The first two numbers of the transform say where x goes, the next two where y goes, and the
    // last two are the offset. So (10, 0) becomes (0 + 100, 20 + 50) = (100, 70), and (0, 5)
    // becomes (-10 + 100, 0 + 50) = (90, 50).
    const Vertex corners[3] = {at(0, 0), at(10, 0), at(0, 5)};
    renderer.submit(DrawState(), toWorld, corners, 3);
    renderer.endFrame();
    ASSERT_EQ(recorder->draws().size(), 1u);
    const auto& v = recorder->draws()[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[0].y, 50);
    EXPECT_FLOAT_EQ(v[1].x, 100);
    EXPECT_FLOAT_EQ(v[1].y, 70);
    EXPECT_FLOAT_EQ(v[2].x, 90);
    EXPECT_FLOAT_EQ(v[2].y, 50);
}

TEST_F(RendererTest, ReadsInterleavedRecordsWithStrides) {
    // The skeleton layout: x, y, z floats, four colour bytes, u, v floats (24 bytes per vertex).
    struct Record {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };
    // The fields take 12 + 4 + 8 bytes. Padding would move the later fields away from the 24-byte
    // layout this test describes, so the build stops if the size differs.
    static_assert(sizeof(Record) == 24);
    const Record records[3] = {{1, 2, 9, {10, 20, 30, 40}, 0.25f, 0.5f},
                               {3, 4, 9, {50, 60, 70, 80}, 0.75f, 1.0f},
                               {5, 6, 9, {1, 2, 3, 4}, 0.0f, 0.125f}};
    VertexView view;
    view.count = 3;
    // Each pointer aims at one field of the first record, and its stride steps over the whole
    // record to the same field of the next. Read as tightly packed pairs, the second vertex would
    // take its x from the first record's z, 9, instead of 3.
    view.positions = &records[0].x;
    view.positionStride = sizeof(Record);
    view.colors4B = records[0].rgba;
    view.color4BStride = sizeof(Record);
    view.texCoords = &records[0].u;
    view.texCoordStride = sizeof(Record);
    renderer.submit(DrawState(), Affine{1, 0, 0, 1, 10, 0}, view);
    renderer.endFrame();
    ASSERT_EQ(recorder->draws().size(), 1u);
    const auto& v = recorder->draws()[0].vertices;
    // The transform only adds 10 to x, so the second record's (3, 4) becomes (13, 4).
    EXPECT_FLOAT_EQ(v[1].x, 13);
    EXPECT_FLOAT_EQ(v[1].y, 4);
    EXPECT_EQ(v[1].color, (Color4B{50, 60, 70, 80}));
    EXPECT_FLOAT_EQ(v[1].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.125f);
}

TEST_F(RendererTest, ConvertsFloatColoursAndFallsBackToTheConstantColour) {
    const float positions[6] = {0, 0, 1, 0, 0, 1};
    const float colors[12] = {1, 0.5f, 0, 1, 0, 0, 0, 0, 2, -1, 1, 0.2f};
    VertexView view;
    view.count = 3;
    view.positions = positions;
    view.colors4F = colors;
    renderer.submit(DrawState(), Affine::identity(), view);
    // Without a colour array each vertex takes constantColor. Colour belongs to the vertices and
    // not to the draw state, so this submission still merges with the one before and fills
    // vertices 3 to 5.
    view.colors4F = nullptr;
    view.constantColor = Color4B{9, 8, 7, 6};
    renderer.submit(DrawState(), Affine::identity(), view);
    renderer.endFrame();
    ASSERT_EQ(recorder->draws().size(), 1u);
    const auto& v = recorder->draws()[0].vertices;
    // 0.5 x 255 is 127.5 and is expected as 128, so channels are rounded and not cut off.
    EXPECT_EQ(v[0].color, (Color4B{255, 128, 0, 255}));
    EXPECT_EQ(v[2].color, (Color4B{255, 0, 255, 51})); // out-of-range channels are clamped
    EXPECT_EQ(v[4].color, (Color4B{9, 8, 7, 6}));
    // The view names no texture coordinates, and u is then 0.
    EXPECT_FLOAT_EQ(v[4].u, 0);
}

// Nothing is submitted in three ways: a null pointer with count 0, an explicit countEmptyDraw, and
// a view left at its defaults. Each adds one to draws, while glDraws stays 0.
TEST_F(RendererTest, CountsEmptySubmissionsAsDrawsButNotBackendDraws) {
    renderer.submit(DrawState(), Affine::identity(), nullptr, 0);
    renderer.countEmptyDraw();
    VertexView empty;
    renderer.submit(DrawState(), Affine::identity(), empty);
    renderer.endFrame();
    EXPECT_TRUE(recorder->draws().empty());
    EXPECT_EQ(renderer.lastFrameStats().draws, 3);
    EXPECT_EQ(renderer.lastFrameStats().glDraws, 0);
}

TEST_F(RendererTest, NestedScissorsIntersectAndPoppingRestoresTheOuterOne) {
    renderer.pushScissor(Rect(0, 0, 100, 100));
    triangle(DrawState());
    // This spans x 50 to 150 and y 60 to 160. Inside the outer 100 x 100 that leaves x 50 to 100
    // and y 60 to 100, hence the 50 x 40 expected below.
    renderer.pushScissor(Rect(50, 60, 100, 100));
    triangle(DrawState());
    renderer.pushScissor(Rect(200, 200, 5, 5)); // outside: nothing may be drawn
    triangle(DrawState());
    renderer.popScissor();
    renderer.popScissor();
    triangle(DrawState());
    renderer.popScissor();
    triangle(DrawState());
    renderer.popScissor(); // one pop too many is ignored
    renderer.endFrame();
    const auto& d = recorder->draws();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].scissor, Rect(0, 0, 100, 100));
    EXPECT_EQ(d[1].scissor, Rect(50, 60, 50, 40));
    // An empty intersection must remain a scissor with no area. If it were taken for no scissor at
    // all, the triangle would be drawn everywhere, so hasScissor is checked as well.
    EXPECT_FLOAT_EQ(d[2].scissor.size.width * d[2].scissor.size.height, 0);
    EXPECT_TRUE(d[2].hasScissor);
    EXPECT_EQ(d[3].scissor, Rect(0, 0, 100, 100));
    EXPECT_FALSE(d[4].hasScissor);
}

// A quad from (x0, y0) to (x1, y1) as sprites submit it, texture v = 0 at the top.
void uprightQuad(Renderer& renderer, const DrawState& state, float x0, float y0, float x1, float y1,
                 const Affine& toWorld = Affine::identity(), Color4B topRight = Color4B{}) {
    Vertex q[6];
    // Each row is x, y, u, v. The order is bottom-left, bottom-right, top-left, then top-left,
    // bottom-right, top-right, and the cut checks index the corners by it.
    const float corners[6][4] = {{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x0, y1, 0, 0},
                                 {x0, y1, 0, 0}, {x1, y0, 1, 1}, {x1, y1, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        q[i].x = corners[i][0];
        q[i].y = corners[i][1];
        q[i].u = corners[i][2];
        q[i].v = corners[i][3];
    }
    // Only the top-right vertex takes the colour argument. The others keep the default of Vertex,
    // so another colour here makes a quad whose corners differ.
    q[5].color = topRight;
    renderer.submit(state, toWorld, q, 6);
}

TEST_F(RendererTest, UprightQuadsUnderAScissorAreCutToItAndMergeWithTheirNeighbours) {
    useCuttingBackend();
    uprightQuad(renderer, DrawState(), 0, 0, 100, 100);
    renderer.pushScissor(Rect(0, 0, 25, 50));
    uprightQuad(renderer, DrawState(), 0, 0, 100, 100);
    uprightQuad(renderer, DrawState(), 200, 200, 210, 210); // wholly outside: nothing is left of it
    renderer.popScissor();
    uprightQuad(renderer, DrawState(), 300, 0, 310, 10);
    renderer.endFrame();
    const auto& d = recorder->draws();
    // The cut moves the scissor into the vertices themselves, so the quad no longer differs in
    // state from those around it. Four quads are submitted, but only three leave vertices, 3 x 6 =
    // 18.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FALSE(d[0].hasScissor);
    EXPECT_EQ(renderer.lastFrameStats().draws, 4);
    ASSERT_EQ(d[0].vertices.size(), 18u);
    // The cut quad: its right side at x 25 (a quarter across), its top at y 50 (half way up).
    const Vertex* cut = &d[0].vertices[6];
    EXPECT_FLOAT_EQ(cut[0].x, 0);
    EXPECT_FLOAT_EQ(cut[0].v, 1);
    EXPECT_FLOAT_EQ(cut[1].x, 25);
    EXPECT_FLOAT_EQ(cut[1].u, 0.25f);
    EXPECT_FLOAT_EQ(cut[2].y, 50);
    // v runs from 1 at the bottom to 0 at the top, so half way up it is 0.5. Moving a corner
    // without its texture coordinates would squeeze the picture instead of cropping it.
    EXPECT_FLOAT_EQ(cut[2].v, 0.5f);
    EXPECT_FLOAT_EQ(cut[5].x, 25);
    EXPECT_FLOAT_EQ(cut[5].y, 50);
    EXPECT_FLOAT_EQ(cut[5].u, 0.25f);
    EXPECT_FLOAT_EQ(cut[5].v, 0.5f);
    EXPECT_FLOAT_EQ(d[0].vertices[12].x, 300);
}

TEST_F(RendererTest, QuadsThatCannotBeCutKeepTheScissorInADrawOfTheirOwn) {
    // 0.8 and 0.6 are the cosine and sine of one angle (0.64 + 0.36 = 1), so this turns without
    // scaling. The edges are then no longer parallel to the scissor's.
    const Affine turned{0.8f, 0.6f, -0.6f, 0.8f, 40, 0};
    struct Case {
        const char* name;
        Affine toWorld;
        Color4B topRight;
    } cases[] = {
        {"turned", turned, Color4B{}},
        {"corners of different colours", Affine::identity(), Color4B{255, 0, 0, 255}},
    };
    useCuttingBackend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        uprightQuad(renderer, DrawState(), 0, 0, 10, 10);
        renderer.pushScissor(Rect(0, 0, 25, 50));
        uprightQuad(renderer, DrawState(), 0, 0, 100, 100, c.toWorld, c.topRight);
        renderer.popScissor();
        uprightQuad(renderer, DrawState(), 300, 0, 310, 10);
        renderer.endFrame();
        const auto& d = recorder->draws();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_FALSE(d[0].hasScissor);
        EXPECT_TRUE(d[1].hasScissor);
        EXPECT_EQ(d[1].scissor, Rect(0, 0, 25, 50));
        ASSERT_EQ(d[1].vertices.size(), 6u);
        // A u of 1 at the top-right shows that the quad went through whole; cut at x 25, an
        // upright one would have 0.25 there.
        EXPECT_FLOAT_EQ(d[1].vertices[5].u, 1);
        EXPECT_FALSE(d[2].hasScissor);
    }
}

TEST_F(RendererTest, StatsDescribeTheLastFinishedFrame) {
    triangle(DrawState());
    triangle(DrawState());
    renderer.endFrame();
    renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
    triangle(DrawState());
    // While the second frame is open, the finished frame still reports its 2 draws and the open
    // one has counted 1. endFrame then makes the new counts the last frame's.
    EXPECT_EQ(renderer.lastFrameStats().draws, 2);
    EXPECT_EQ(renderer.currentStats().draws, 1);
    renderer.endFrame();
    EXPECT_EQ(renderer.lastFrameStats().draws, 1);
    EXPECT_EQ(renderer.lastFrameStats().glDraws, 1);
}

// Takes the draws without keeping them, so only the renderer's own allocations are counted.
class DiscardingBackend : public RenderBackend {
public:
    void drawTriangles(const DrawState&, const Rect*, const Vertex*, int count) override {
        vertices += count;
    }
    long vertices = 0;
};

TEST(RendererFrameTest, AWarmedUpFrameAllocatesNothing) {
    Renderer& renderer = Renderer::getInstance();
    renderer.setBackend(std::make_unique<DiscardingBackend>());
    RefPtr<Texture2D> texA = Texture2D::createWithRGBA(1, 1, nullptr);
    RefPtr<Texture2D> texB = Texture2D::createWithRGBA(1, 1, nullptr);
    const float positions[12] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
    VertexView view;
    view.count = 6;
    view.positions = positions;
    auto frame = [&] {
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        for (int i = 0; i < 3000; ++i) {
            DrawState state;
            // The texture changes every 100 submissions: i from 0 to 99 gives texB, 100 to 199
            // texA, and so on. This keeps both merging and starting new draws within the measured
            // work.
            state.texture = (i / 100) % 2 ? texA.get() : texB.get();
            if (i % 500 == 0) renderer.pushScissor(Rect(0, 0, 100, 100));
            renderer.submit(state, Affine{1, 0, 0, 1, float(i), 0}, view);
            // The push at 0, 500 and so on is matched by the pop at 499, 999 and so on, so the
            // scissor stack is empty again when the frame ends.
            if (i % 500 == 499) renderer.popScissor();
        }
        renderer.endFrame();
    };
    // The first frame runs uncounted, so that storage the renderer keeps between frames can grow
    // to the size this load needs.
    frame();
    HeapCounter::start();
    frame();
    frame();
    // Counting stops before the expectations, so that nothing they allocate is added to the total.
    const int allocations = HeapCounter::stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(renderer.lastFrameStats().draws, 3000);
    renderer.setBackend(nullptr);
}

TEST(ShaderCacheTest, EveryBackendFindsTheBuiltinProgramUnderItsKey) {
    Renderer& renderer = Renderer::getInstance();
    renderer.setBackend(std::make_unique<RecordingBackend>());
    // The lookup comes straight after setBackend, with no frame opened, so a linked program must
    // be in the cache by then.
    ShaderProgram* first = ShaderCache::getInstance().getProgram("ShaderPositionTextureColor");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isLinked());
    EXPECT_EQ(first, ShaderCache::getInstance().getBuiltinProgram());
    // A new backend reloads the program in place, so nodes holding it keep a valid pointer.
    renderer.setBackend(std::make_unique<RecordingBackend>());
    EXPECT_EQ(ShaderCache::getInstance().getProgram("ShaderPositionTextureColor"), first);
    renderer.setBackend(nullptr);
}

TEST(TextureTest, HandlesFromAGoneBackendAreNotUsed) {
    Renderer& renderer = Renderer::getInstance();
    renderer.setBackend(std::make_unique<RecordingBackend>());
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(2, 3, nullptr);
    // 2 x 3 pixels of four bytes each make 24.
    const uint8_t pixels[24] = {};
    texture->upload(2, 3, pixels);
    EXPECT_NE(texture->getName(), 0u);
    renderer.setBackend(std::make_unique<RecordingBackend>());
    // The texture object outlives the change of backend, but must report 0 instead of a name that
    // the new backend never gave out. Its size is kept.
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    renderer.setBackend(nullptr);
}

} // namespace
} // namespace plat
