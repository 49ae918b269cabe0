/*
 * Checks text labels without a screen: their layout sizes, the texture a text is rendered into and
 * the quad drawn with it. Each test puts a new counting backend into the shared renderer, so
 * upload counts start at zero, and then reads the recorded draws or the pixels of the last upload.
 * Sizes can be asked for without drawing, while the texture is built on a draw or when it is
 * requested.
 */
#include "CountingBackend.h"
#include "LogCapture.h"

#include "plat/Label.h"
#include "plat/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::Label;
using plat::RefPtr;
using plat::Size;

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<CountingBackend>();
        // The renderer takes ownership, so the raw pointer is saved before the move. It is good
        // only until another backend is set.
        backend_ = owned.get();
        plat::Renderer::getInstance().setBackend(std::move(owned));
    }
    void TearDown() override { plat::Renderer::getInstance().setBackend(nullptr); }

    // Draws one frame holding just this label; returns the draws the backend received.
    const std::vector<plat::RecordingBackend::Draw>& drawFrame(Label* label) {
        plat::Renderer& renderer = plat::Renderer::getInstance();
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        // The label has no parent and is visited with the identity transform, so its position is
        // its canvas position.
        label->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        return backend_->draws();
    }

    static RefPtr<Label> make(const std::string& text, const std::string& font = "Arial", float size = 20) {
        return RefPtr<Label>(Label::create(text, font, size));
    }

    CountingBackend* backend_ = nullptr;
};

TEST_F(LabelTest, ContentSizeFollowsTextAndFont) {
    const Size one = make("W")->getContentSize();
    const Size three = make("WWW")->getContentSize();
    // The widest line sets the width, and the second line adds to the height.
    const Size twoLines = make("WWW\nW")->getContentSize();
    const Size bigger = make("W", "Arial", 40)->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(three.width, 2.5f * one.width);
    EXPECT_EQ(three.height, one.height);
    EXPECT_EQ(twoLines.width, three.width);
    EXPECT_GT(twoLines.height, 1.8f * one.height);
    EXPECT_GT(bigger.height, 1.8f * one.height);
    EXPECT_EQ(make("")->getContentSize(), Size());

    // Multi-byte UTF-8 counts as characters, not bytes.
    EXPECT_LT(make("\xc3\xa9\xc3\xa9")->getContentSize().width, make("eeee")->getContentSize().width);
    // Broken UTF-8 still lays out (as replacement glyphs) and draws.
    RefPtr<Label> broken = make("ok\xff\xfe\xc3");
    // 0xff and 0xfe cannot occur in UTF-8, and 0xc3 announces a second byte that never comes. The
    // text must still end up wider than "ok" alone.
    EXPECT_GT(broken->getContentSize().width, make("ok")->getContentSize().width);
    EXPECT_NE(broken->getTexture(), nullptr);
}

// Nothing is drawn here: the size query itself has to see the new text or font size.
TEST_F(LabelTest, SizeChangesAtOnceAfterSetters) {
    RefPtr<Label> label = make("Lv: 1");
    const Size before = label->getContentSize();
    label->setString("Lv: 10");
    EXPECT_GT(label->getContentSize().width, before.width);
    label->setFontSize(30);
    EXPECT_GT(label->getContentSize().height, before.height);
}

TEST_F(LabelTest, DrawsOneTintedQuadCoveringTheContentBox) {
    RefPtr<Label> label = make("Score");
    label->setPosition(100, 200);
    label->setColor({255, 255, 0});
    label->setOpacity(128);
    const auto& draws = drawFrame(label.get());
    ASSERT_EQ(draws.size(), 1u);
    // The quad is two triangles, hence 6 vertices.
    ASSERT_EQ(draws[0].vertices.size(), 6u);
    EXPECT_EQ(draws[0].state.texture, label->getTexture());
    const Size size = label->getContentSize();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const plat::Vertex& v : draws[0].vertices) {
        // Opacity goes into the vertex alpha and leaves the colour unscaled: 128 does not halve
        // the 255s.
        EXPECT_EQ(v.color, (plat::Color4B{255, 255, 0, 128}));
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // Anchored at its centre.
    EXPECT_FLOAT_EQ(minX, 100 - size.width / 2);
    EXPECT_FLOAT_EQ(maxX, 100 + size.width / 2);
    EXPECT_FLOAT_EQ(minY, 200 - size.height / 2);
    EXPECT_FLOAT_EQ(maxY, 200 + size.height / 2);
}

TEST_F(LabelTest, TextureIsWhiteGlyphsInAlpha) {
    RefPtr<Label> label = make("Hi");
    // Asking for the texture builds it without a draw, so the backend's last upload below is this
    // label's.
    ASSERT_NE(label->getTexture(), nullptr);
    ASSERT_EQ(backend_->lastWidth, int(label->getContentSize().width));
    ASSERT_EQ(backend_->lastHeight, int(label->getContentSize().height));
    int covered = 0;
    // Steps through four bytes a pixel. Red, green and blue must be 255 even where no glyph lies,
    // so that the tint comes from the vertex colour alone.
    for (size_t i = 0; i < backend_->lastPixels.size(); i += 4) {
        EXPECT_EQ(backend_->lastPixels[i], 255);
        EXPECT_EQ(backend_->lastPixels[i + 1], 255);
        EXPECT_EQ(backend_->lastPixels[i + 2], 255);
        covered += backend_->lastPixels[i + 3] > 128;
    }
    EXPECT_GT(covered, 20);
}

TEST_F(LabelTest, ShortLinesAreCentredUnderLongOnes) {
    RefPtr<Label> label = make("WWWWWW\ni");
    ASSERT_NE(label->getTexture(), nullptr);
    const int w = backend_->lastWidth, h = backend_->lastHeight;
    int minX = w, maxX = -1;
    // Row 0 is the top of the picture, so the lower half holds the second line. Two rows are
    // skipped to keep clear of the first line.
    for (int y = h / 2 + 2; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (backend_->lastPixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] > 64) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    // The range starts out empty, with minX at the width and maxX at -1, so this fails if no pixel
    // of the short line was found.
    ASSERT_LE(minX, maxX);
    EXPECT_NEAR((minX + maxX) / 2.0, w / 2.0, 4.0);
}

TEST_F(LabelTest, TextureIsRebuiltOnlyWhenTextOrStyleChanges) {
    RefPtr<Label> label = make("100");
    drawFrame(label.get());
    EXPECT_EQ(backend_->uploads, 1);

    drawFrame(label.get());
    label->setColor({255, 0, 0});
    label->setOpacity(10);
    // Colour and opacity live in the vertices, and this text is the one already set, so none of
    // the three may cause an upload.
    label->setString("100");
    drawFrame(label.get());
    EXPECT_EQ(backend_->uploads, 1);

    // Several changes between two draws cost one rebuild.
    label->setString("200");
    label->setString("300");
    label->setFontSize(24);
    // Setters only mark the texture as outdated; the upload waits for the next draw.
    EXPECT_EQ(backend_->uploads, 1);
    drawFrame(label.get());
    EXPECT_EQ(backend_->uploads, 2);

    label->setFontName("DejaVuSans.ttf");
    drawFrame(label.get());
    EXPECT_EQ(backend_->uploads, 3);
}

TEST_F(LabelTest, NewBackendGetsTheTextAgain) {
    RefPtr<Label> label = make("Help");
    drawFrame(label.get());
    auto fresh = std::make_unique<CountingBackend>();
    // The pointer moves to the new backend before setBackend gives the old one up, so the count
    // below is read from a live object.
    backend_ = fresh.get();
    plat::Renderer::getInstance().setBackend(std::move(fresh));
    EXPECT_EQ(backend_->uploads, 0);
    const auto& draws = drawFrame(label.get());
    // The text did not change, but the texture belonged to the old backend and has to be uploaded
    // once more.
    EXPECT_EQ(backend_->uploads, 1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].state.texture->getName(), 0u);
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    RefPtr<Label> label = make("");
    EXPECT_TRUE(drawFrame(label.get()).empty());
    EXPECT_EQ(label->getTexture(), nullptr);
    // A label that began empty must still start drawing once it gets text.
    label->setString("1");
    EXPECT_EQ(drawFrame(label.get()).size(), 1u);
}

// An empty name, a file name and a full path must all give exactly the width of Arial, so they
// lead to the same font.
TEST_F(LabelTest, FontNamesResolve) {
    const float arial = make("Broomstorm", "Arial")->getContentSize().width;
    EXPECT_EQ(make("Broomstorm", "")->getContentSize().width, arial);
    EXPECT_EQ(make("Broomstorm", "LiberationSans-Regular.ttf")->getContentSize().width, arial);
    EXPECT_EQ(make("Broomstorm", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")
                  ->getContentSize()
                  .width,
              arial);
    // A different width proves that this name found its own font and did not fall back to Arial.
    EXPECT_NE(make("Broomstorm", "DejaVuSans")->getContentSize().width, arial);
}

TEST_F(LabelTest, UnknownFontIsReportedOnceAndFallsBack) {
    // Names are reported once per process, so each run of this test uses names of its own.
    static int run = 0;
    const std::string unknown = "NoSuchFont" + std::to_string(run);
    // Both names use the same number, and the increment comes after it is read: the first run has
    // NoSuchFont0 and fonts/missing0.ttf, the next has 1 in both.
    const std::string missingPath = "fonts/missing" + std::to_string(run++) + ".ttf";
    const float arial = make("Gold 500", "Arial")->getContentSize().width;
    LogCapture capture;
    EXPECT_EQ(make("Gold 500", unknown)->getContentSize().width, arial);
    // The same unknown name at another text and size: it falls back again but must not be reported
    // again.
    EXPECT_EQ(make("Gold 600", unknown, 30)->getContentSize().height,
              make("Gold 600", "Arial", 30)->getContentSize().height);
    EXPECT_EQ(make("Gold 500", missingPath)->getContentSize().width, arial);
    EXPECT_EQ(capture.count(unknown), 1);
    EXPECT_EQ(capture.count(missingPath), 1);
}

} // namespace
