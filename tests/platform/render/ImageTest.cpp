// Picture decoding from memory, PNG writing, the texture cache's premultiplied pictures and the reload
// registry.
#include "FileContents.h"
#include "LogCapture.h"
#include "ScratchDir.h"
#include "plat/FileUtils.h"
#include "plat/ImageLoader.h"
#include "plat/LateFiles.h"
#include "plat/Log.h"
#include "plat/RecordingBackend.h"
#include "plat/ReloadRegistry.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace plat {
namespace {

// A 2 x 2 picture: red, green / blue, half-transparent white.
const std::vector<uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// A minimal little-endian uncompressed RGB TIFF of 2 x 1 pixels: red, blue.
std::vector<uint8_t> tinyTiff() {
    // The 8-byte header: the little-endian mark, the number 42 and the offset of the directory, 8,
    // which is right behind the header.
    std::vector<uint8_t> out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) {
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    const uint16_t entries = 9;
    // The directory is a 2-byte count, nine 12-byte entries and a 4-byte link, so the sample sizes
    // start at 8 + 2 + 108 + 4 = 122 and the pixels 6 bytes later, at 128. Adding an entry means
    // raising `entries`, or both offsets point to the wrong place.
    const uint32_t bitsOffset = 8 + 2 + entries * 12 + 4, dataOffset = bitsOffset + 6;
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        // A single 16-bit value sits in the first half of the 4-byte field and is padded behind.
        // Three of them take 6 bytes and do not fit, so the field then holds an offset, as for tag
        // 258.
        if (type == 3 && count == 1) {
            u16(uint16_t(value));
            u16(0);
        } else {
            u32(value);
        }
    };
    u16(entries);
    // TIFF wants the entries in ascending order of their tags.
    entry(256, 3, 1, 2);          // width
    entry(257, 3, 1, 1);          // height
    entry(258, 3, 3, bitsOffset); // 8 bits per sample
    entry(259, 3, 1, 1);          // no compression
    entry(262, 3, 1, 2);          // RGB
    entry(273, 4, 1, dataOffset); // strip offset
    entry(277, 3, 1, 3);          // samples per pixel
    entry(278, 3, 1, 1);          // rows per strip
    entry(279, 4, 1, 6);          // strip bytes
    // A zero link ends the list of directories.
    u32(0);
    // The three sample sizes that the entry for tag 258 points to, at offset 122.
    u16(8);
    u16(8);
    u16(8);
    out.insert(out.end(), {255, 0, 0, 0, 0, 255});
    return out;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        captured.emplace();
        scratch.emplace("render_image_test");
        dir = scratch->path();
    }
    void TearDown() override {
        // The cache lets go of its textures first and the pool is drained after it, so that
        // autoreleased ones are gone before the next test. The log capture is still in place while
        // this happens.
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::getInstance().drain();
        captured.reset();
        scratch.reset();
    }
    std::optional<ScratchDir> scratch;
    std::filesystem::path dir;
    std::optional<LogCapture> captured;
};

TEST_F(ImageTest, PngRoundTripsThroughMemory) {
    const auto path = dir / "four.png";
    // The last pixel keeps full white beside an alpha of 128, so the comparison below also shows
    // that neither writing nor decoding multiplies the colours by alpha.
    ASSERT_TRUE(writePng(path.string(), 2, 2, kPixels.data()));
    const std::vector<uint8_t> bytes = fileBytes(path);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), w, h, rgba));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgba, kPixels);
}

TEST_F(ImageTest, JpegIsRecognisedFromItsData) {
    std::vector<uint8_t> grey(16 * 16 * 4, 0);
    for (size_t i = 0; i < grey.size(); i += 4)
        grey[i] = grey[i + 1] = grey[i + 2] = 200, grey[i + 3] = 255;
    // The surface uses the memory of `grey` without copying it, so the vector has to outlive it.
    // The pitch of 64 is 16 pixels of 4 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(grey.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const auto path = dir / "grey.bin"; // no extension: the format must come from the bytes
    const int saved = IMG_SaveJPG(surface, path.string().c_str(), 90);
    // Freed before the result is checked, because a failed ASSERT leaves the test at once.
    SDL_FreeSurface(surface);
    ASSERT_EQ(saved, 0) << IMG_GetError();
    const std::vector<uint8_t> bytes = fileBytes(path);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), w, h, rgba));
    EXPECT_EQ(w, 16);
    // JPEG is lossy, so the grey may come back a few steps off; it stores no alpha, which is
    // therefore filled in as opaque.
    EXPECT_NEAR(rgba[0], 200, 3);
    EXPECT_EQ(rgba[3], 255);
}

TEST_F(ImageTest, TiffIsRecognisedFromItsData) {
    // IMG_Init returns the formats that are available, so a library without TIFF skips the test
    // instead of failing it.
    if (!(IMG_Init(IMG_INIT_TIF) & IMG_INIT_TIF)) GTEST_SKIP() << "SDL_image was built without TIFF";
    const std::vector<uint8_t> bytes = tinyTiff();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), w, h, rgba));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // The file holds three samples a pixel; the decoder adds the 255 for alpha.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST_F(ImageTest, BrokenDataIsLoggedAndGivesNothing) {
    const auto png = dir / "ok.png";
    ASSERT_TRUE(writePng(png.string(), 2, 2, kPixels.data()));
    std::vector<uint8_t> truncated = fileBytes(png);
    // Half of the file still begins with the PNG signature, so this case is recognised as a PNG
    // and fails later than the garbage does.
    truncated.resize(truncated.size() / 2);
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    for (const auto& bytes : {truncated, garbage, std::vector<uint8_t>()}) {
        captured->lines.clear();
        // The outputs start out filled, so the checks below show that a failed decode clears them
        // rather than leaving old values behind.
        int w = 7, h = 7;
        std::vector<uint8_t> rgba = {1};
        EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), w, h, rgba));
        EXPECT_EQ(w, 0);
        EXPECT_TRUE(rgba.empty());
        EXPECT_EQ(captured->lines.size(), 1u);
    }
    captured->lines.clear();
    EXPECT_EQ(TextureCache::getInstance().addImageData("broken", garbage.data(), garbage.size()), nullptr);
    // A failed decode must not leave an entry under its key.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("broken"), nullptr);
    EXPECT_FALSE(captured->lines.empty());
}

TEST_F(ImageTest, WritingToAnUnwritablePlaceFailsWithALogLine) {
    // The folder "missing" is not there, and writePng does not create it.
    EXPECT_FALSE(writePng((dir / "missing" / "x.png").string(), 2, 2, kPixels.data()));
    EXPECT_FALSE(captured->lines.empty());
}

TEST_F(ImageTest, CachedPicturesArePremultipliedAndKeptByPath) {
    FileUtils::getInstance().setContentRoot(dir.string());
    ASSERT_TRUE(writePng((dir / "four.png").string(), 2, 2, kPixels.data()));
    Texture2D* texture = TextureCache::getInstance().addImage("four.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixelsWide(), 2);
    // The second call gives back the same object, so the path works as the cache key.
    EXPECT_EQ(TextureCache::getInstance().addImage("four.png"), texture);
    ASSERT_NE(ReloadRegistry::getInstance().getSourcePath(texture), nullptr);
    EXPECT_EQ(*ReloadRegistry::getInstance().getSourcePath(texture), "four.png");
    EXPECT_EQ(TextureCache::getInstance().addImage("absent.png"), nullptr);
    EXPECT_FALSE(captured->lines.empty());
    TextureCache::getInstance().removeAllTextures();

    // One pixel for each case: 255 * 128 / 255 gives 128, and an alpha of 0 wipes out whatever
    // colour was there.
    std::vector<uint8_t> rgba = {255, 255, 255, 128, 200, 100, 50, 0};
    premultiplyAlpha(rgba);
    EXPECT_EQ(rgba, (std::vector<uint8_t>{128, 128, 128, 128, 0, 0, 0, 0}));
}

// Keeps what the backend was asked to upload.
class UploadRecorder : public RecordingBackend {
public:
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override {
        // Copies the pixels, so a test can compare them after the call has returned. `rgba` must
        // hold width * height * 4 bytes.
        uploads.emplace_back(rgba, rgba + size_t(width) * size_t(height) * 4);
        // Handles count up from 1, because 0 is what a texture without a handle reports.
        return uint32_t(uploads.size());
    }
    // Kept apart from the uploads, so a test can tell an existing texture being refilled from a
    // new one being made. The handle itself is not recorded.
    void updateTexture(uint32_t, int width, int height, const uint8_t* rgba) override {
        updates.emplace_back(rgba, rgba + size_t(width) * size_t(height) * 4);
    }
    std::vector<std::vector<uint8_t>> uploads;
    std::vector<std::vector<uint8_t>> updates;
};

// Hands out a fixed framebuffer read-back.
class FramebufferStub : public RecordingBackend {
public:
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override {
        width = w;
        height = h;
        rgba = pixels;
        // Until a test fills in pixels the read-back fails, which stands for a canvas with nothing
        // on it.
        return !pixels.empty();
    }
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
};

TEST_F(ImageTest, ScreenshotsAreWrittenAtTheCanvasSize) {
    auto made = std::make_unique<FramebufferStub>();
    // The renderer takes ownership below; this pointer stays good until the backend is replaced at
    // the end of the test.
    FramebufferStub* stub = made.get();
    Renderer::getInstance().setBackend(std::move(made));
    const auto path = (dir / "shot.png").string();
    EXPECT_FALSE(saveCanvasPng(path)); // nothing drawn yet
    EXPECT_FALSE(captured->lines.empty());

    // A 4 x 4 framebuffer showing a 2 x 2 canvas: red, black-and-white checks / blue, green.
    const uint8_t R[4] = {255, 0, 0, 255}, K[4] = {0, 0, 0, 255}, Wh[4] = {255, 255, 255, 255},
                  B[4] = {0, 0, 255, 255}, G[4] = {0, 255, 0, 255};
    // Four rows of four, top row first. Each 2 x 2 block becomes one canvas pixel: the checks
    // average (0 + 255 + 255 + 0) / 4 = 127.5, which is written as 128, while the plain blocks
    // keep their colour.
    const uint8_t* layout[16] = {R, R, K, Wh, R, R, Wh, K, B, B, G, G, B, B, G, G};
    stub->w = stub->h = 4;
    for (const uint8_t* p : layout)
        stub->pixels.insert(stub->pixels.end(), p, p + 4);
    // The frame sets the canvas size that the framebuffer is scaled down to when it is saved.
    Renderer::getInstance().beginFrame(2, 2);
    Renderer::getInstance().endFrame();
    ASSERT_TRUE(saveCanvasPng(path));
    const std::vector<uint8_t> bytes = fileBytes(path);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), w, h, rgba));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgba,
              (std::vector<uint8_t>{255, 0, 0, 255, 128, 128, 128, 255, 0, 0, 255, 255, 0, 255, 0, 255}));
    Renderer::getInstance().setBackend(nullptr);
}

TEST_F(ImageTest, ReloadRegistryUploadsRecordedPicturesToANewBackend) {
    FileUtils::getInstance().setContentRoot(dir.string());
    ASSERT_TRUE(writePng((dir / "four.png").string(), 2, 2, kPixels.data()));
    ASSERT_TRUE(writePng((dir / "gone.png").string(), 2, 2, kPixels.data()));
    Renderer::getInstance().setBackend(std::make_unique<UploadRecorder>());
    ReloadRegistry& registry = ReloadRegistry::getInstance();
    {
        // These references keep both textures alive when the cache is emptied below. The inner
        // scope ends them before the registry's size is checked.
        RefPtr<Texture2D> texture = TextureCache::getInstance().addImage("four.png");
        RefPtr<Texture2D> orphan = TextureCache::getInstance().addImage("gone.png");
        // addImage has already recorded the source path, so this registers the same texture again.
        // One reload and one log line below show that it does not count twice.
        registry.addTexture(texture.get(), "four.png");
        registry.addTexture(orphan.get(), "gone.png");
        ASSERT_NE(registry.getSourcePath(texture.get()), nullptr);
        std::filesystem::remove(dir / "gone.png");

        auto fresh = std::make_unique<UploadRecorder>();
        UploadRecorder* recorder = fresh.get();
        Renderer::getInstance().setBackend(std::move(fresh));
        // A handle belongs to the backend that made it, so with a new backend the texture has none
        // until it is reloaded.
        EXPECT_EQ(texture->getName(), 0u);
        captured->lines.clear();
        EXPECT_EQ(registry.reloadAll(), 1);
        EXPECT_EQ(captured->lines.size(), 1u); // the missing file
        ASSERT_EQ(recorder->uploads.size(), 1u);
        // Byte 12 is the red of the fourth pixel: 255 in the file, 255 * 128 / 255 = 128 after
        // premultiplying.
        EXPECT_EQ(recorder->uploads[0][12], 128); // premultiplied again
        EXPECT_NE(texture->getName(), 0u);
        TextureCache::getInstance().removeAllTextures();
    }
    // Destroyed textures take themselves out.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(registry.size(), 0u);
    Renderer::getInstance().setBackend(nullptr);
}

} // namespace
// The encoded bytes of a PNG of the given pixels.
std::vector<uint8_t> pngBytes(const std::filesystem::path& dir, int width, int height,
                              const std::vector<uint8_t>& rgba) {
    const std::filesystem::path path = dir / "encoded.png";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The file name is fixed, so each call in the same folder
    // overwrites the last picture.
    EXPECT_TRUE(writePng(path.string(), width, height, rgba.data()));
    return fileBytes(path.string());
}

TEST_F(ImageTest, ADeferredTextureHasItsSizeAtOnceAndItsPixelsWhenFirstDrawn) {
    auto made = std::make_unique<UploadRecorder>();
    UploadRecorder* backend = made.get();
    Renderer::getInstance().setBackend(std::move(made));
    std::vector<uint8_t> bytes = pngBytes(dir, 2, 2, kPixels);
    int width = 0, height = 0;
    ASSERT_TRUE(readPngSize(bytes.data(), bytes.size(), width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    // The size has to be read before this, since the encoded bytes are moved into the decoder
    // here.
    RefPtr<Texture2D> texture = Texture2D::createDeferred(
        width, height, ImageLoader::getInstance().decode(std::move(bytes), "four", true), true, "four");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_FALSE(texture->isLoaded());
    EXPECT_TRUE(backend->uploads.empty());

    EXPECT_NE(texture->getName(), 0u) << "asking for the handle uploads the pixels";
    EXPECT_TRUE(texture->isLoaded());
    ASSERT_EQ(backend->uploads.size(), 1u);
    std::vector<uint8_t> premultiplied = kPixels;
    premultiplyAlpha(premultiplied);
    EXPECT_EQ(backend->uploads[0], premultiplied);
    EXPECT_EQ(Texture2D::deferredCount(), 0u);
    // Released while the backend that holds its handle is still installed.
    texture.reset();
    Renderer::getInstance().setBackend(nullptr);
}

TEST_F(ImageTest, DecodedPicturesAreUploadedBetweenFramesInTheOrderTheyCame) {
    auto made = std::make_unique<UploadRecorder>();
    UploadRecorder* backend = made.get();
    Renderer::getInstance().setBackend(std::move(made));
    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < 3; ++i) {
        // All four channels hold 10, 20 or 30, so the first byte tells which picture was uploaded.
        // They are decoded without premultiplying, which would turn 10 at alpha 10 into 0.
        std::vector<uint8_t> pixels(16, uint8_t(10 * (i + 1)));
        textures.emplace_back(Texture2D::createDeferred(
            2, 2, ImageLoader::getInstance().decode(pngBytes(dir, 2, 2, pixels), "p", false), false, "p"));
    }
    // With all three decoded beforehand, the counts below depend on the time budget alone and not
    // on how fast the decoder is.
    while (ImageLoader::getInstance().pending() > 0)
        SDL_Delay(1);
    EXPECT_EQ(Texture2D::uploadDecoded(0), 1) << "at least one a frame, even without time to spare";
    EXPECT_EQ(Texture2D::uploadDecoded(1000), 2);
    ASSERT_EQ(backend->uploads.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(backend->uploads[size_t(i)][0], 10 * (i + 1));
    EXPECT_EQ(Texture2D::uploadDecoded(1000), 0);
    textures.clear();
    Renderer::getInstance().setBackend(nullptr);
}

TEST_F(ImageTest, ADeferredPictureThatWillNotDecodeIsLoggedOnceAndDrawsNothing) {
    auto made = std::make_unique<UploadRecorder>();
    UploadRecorder* backend = made.get();
    Renderer::getInstance().setBackend(std::move(made));
    // A good header over a body cut short.
    std::vector<uint8_t> bytes = pngBytes(dir, 2, 2, kPixels);
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size readable and
    // leave 7 bytes of what follows.
    bytes.resize(40);
    RefPtr<Texture2D> texture = Texture2D::createDeferred(
        2, 2, ImageLoader::getInstance().decode(std::move(bytes), "cut", true), true, "r5/cut.png");
    texture->load();
    // The second call must neither log nor upload again; the counts below cover both.
    texture->load();
    EXPECT_EQ(captured->count("Texture2D ~~ cannot decode (r5/cut.png)"), 1);
    ASSERT_EQ(backend->uploads.size(), 1u);
    EXPECT_EQ(backend->uploads[0], std::vector<uint8_t>(16, 0)) << "transparent, at the size it promised";
    EXPECT_EQ(texture->getPixelsWide(), 2);
    texture.reset();
    Renderer::getInstance().setBackend(nullptr);
}

TEST_F(ImageTest, PngSizesComeFromTheHeaderAndOtherDataIsRefused) {
    // 3 x 5 pixels of 4 bytes make the 60. The sides differ, so swapping width and height would
    // show.
    const std::vector<uint8_t> good = pngBytes(dir, 3, 5, std::vector<uint8_t>(60, 255));
    int width = 0, height = 0;
    ASSERT_TRUE(readPngSize(good.data(), good.size(), width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 5);
    std::vector<uint8_t> zeroWide = good;
    // In a PNG the width is the big-endian number in bytes 16 to 19, with the height in the four
    // bytes after it.
    std::fill(zeroWide.begin() + 16, zeroWide.begin() + 20, 0);
    std::vector<uint8_t> huge = good;
    // Sets the top byte of the width, making it 0x7f000003, over two thousand million pixels.
    huge[16] = 0x7f;
    // In turn: no data, a header cut off before its height, a width of zero, a width beyond reason
    // and a file that is not a PNG.
    const std::vector<uint8_t> cases[] = {
        {}, std::vector<uint8_t>(good.begin(), good.begin() + 20), zeroWide, huge, tinyTiff()};
    for (const std::vector<uint8_t>& bytes : cases)
        EXPECT_FALSE(readPngSize(bytes.data(), bytes.size(), width, height)) << bytes.size() << " bytes";
}

TEST_F(ImageTest, OpaqueRectanglesAreThoseWhoseEveryTexelIsOpaque) {
    // 4 x 3: row 0 opaque; row 1 opaque but its last texel; row 2 opaque in its middle two.
    std::vector<uint8_t> rgba(4 * 3 * 4, 255);
    // The index is (row * 4 + column) * 4 + 3 for the alpha byte, here 31. At 254 it is one step
    // short, so nearly opaque must not pass.
    rgba[(1 * 4 + 3) * 4 + 3] = 254;
    rgba[(2 * 4 + 0) * 4 + 3] = 0;
    rgba[(2 * 4 + 3) * 4 + 3] = 0;
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(4, 3, rgba.data(), true);
    struct Case {
        Rect texels;
        bool opaque;
    };
    // A rectangle counts each texel it touches: the one from (1.5, 0.5) to (2.5, 2) covers columns
    // 1 and 2 of rows 0 and 1, all opaque. Reaching outside the 4 x 3 picture or having no area
    // gives false.
    const Case cases[] = {
        {Rect(0, 0, 4, 1), true},   {Rect(0, 0, 4, 2), false},         {Rect(0, 0, 3, 2), true},
        {Rect(1, 0, 2, 3), true},   {Rect(1.5f, 0.5f, 1, 1.5f), true}, {Rect(0, 2, 2, 1), false},
        {Rect(-1, 0, 2, 1), false}, {Rect(0, 0, 5, 1), false},         {Rect(1, 1, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texture->isOpaqueIn(c.texels), c.opaque)
            << c.texels.origin.x << "," << c.texels.origin.y << " " << c.texels.size.width << "x"
            << c.texels.size.height;
    RefPtr<Texture2D> sizeOnly = Texture2D::createWithRGBA(4, 3, nullptr, true);
    EXPECT_FALSE(sizeOnly->isOpaqueIn(Rect(0, 0, 1, 1))) << "no pixels, nothing known";
}

} // namespace plat

namespace plat {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller goes on. Binary mode keeps line ends and picture bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

class LateFilesTest : public ImageTest {
protected:
    void SetUp() override {
        // The base class makes the scratch folder, so it has to run before `dir` is used below.
        ImageTest::SetUp();
        LateFiles::getInstance().reset();
        FileUtils::getInstance().setContentRoot(dir.string());
        std::filesystem::create_directories(dir / "r5");
    }
    void TearDown() override {
        // The list is shared between tests, so it is cleared at both ends. The base class comes
        // last, as it removes the folder and the log capture.
        LateFiles::getInstance().reset();
        Renderer::getInstance().setBackend(nullptr);
        ImageTest::TearDown();
    }
};

TEST_F(LateFilesTest, TheListGivesLateFilesAndPictureSizesAndSkipsMalformedLines) {
    // Two good lines, one blank and four bad ones: a single number, a negative size, three
    // numbers, and words for numbers. The blank line is passed over without a message, hence the
    // count of 4.
    writeFile(dir / "late.txt", "music/tune.mp3\nr5/big.png 640 480\n\nr5/bad.png 640\nr5/neg.png -1 4\n"
                                "r5/more.png 1 2 3\nr5/word.png wide high\n");
    LateFiles& late = LateFiles::getInstance();
    ASSERT_TRUE(late.readList("late.txt"));
    EXPECT_EQ(captured->count("is not 'PATH [WIDTH HEIGHT]'"), 4);
    int width = 0, height = 0;
    EXPECT_TRUE(late.isExpected("music/tune.mp3"));
    // An entry without numbers is expected all the same, but has no size to give.
    EXPECT_FALSE(late.pictureSize("music/tune.mp3", width, height));
    ASSERT_TRUE(late.pictureSize("r5/big.png", width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    for (const char* skipped : {"r5/bad.png", "r5/neg.png", "r5/more.png", "r5/word.png"})
        EXPECT_FALSE(late.isExpected(skipped)) << skipped;
    EXPECT_FALSE(late.readList("missing.txt"));
    EXPECT_EQ(captured->count("(missing.txt) cannot be read"), 1);
}

TEST_F(LateFilesTest, ALatePictureDrawsClearAndHoldsUntilItArrivesThenShowsItsPixels) {
    auto made = std::make_unique<UploadRecorder>();
    UploadRecorder* backend = made.get();
    Renderer::getInstance().setBackend(std::move(made));
    LateFiles& late = LateFiles::getInstance();
    late.add("r5/four.png", 2, 2);
    RefPtr<Texture2D> texture = Texture2D::createDeferred(
        2, 2, ImageLoader::getInstance().decodeWhenArrived("r5/four.png", true), true, "r5/four.png");
    ASSERT_TRUE(texture);
    EXPECT_FALSE(late.isWanted()) << "registering it is not needing it";

    EXPECT_NE(texture->getName(), 0u);
    ASSERT_EQ(backend->uploads.size(), 1u);
    EXPECT_EQ(backend->uploads[0], std::vector<uint8_t>(4, 0)) << "one clear pixel stands in";
    EXPECT_EQ(texture->getPixelsWide(), 2) << "the size stays the one the list gave";
    EXPECT_FALSE(texture->isLoaded());
    EXPECT_TRUE(late.isWanted());
    EXPECT_EQ(Texture2D::uploadDecoded(1000), 0);

    std::vector<uint8_t> bytes = pngBytes(dir, 2, 2, kPixels);
    // The file must be in place before finish(true) announces it. pngBytes leaves its own copy
    // under another name, which the late picture does not look at.
    writeFile(dir / "r5/four.png", std::string(bytes.begin(), bytes.end()));
    late.finish(true);
    EXPECT_FALSE(late.isWanted());
    // This call picks up the arrived picture and refills the texture under the handle it already
    // has, so the pixels show up among the updates.
    texture->getName();
    EXPECT_TRUE(texture->isLoaded());
    std::vector<uint8_t> premultiplied = kPixels;
    premultiplyAlpha(premultiplied);
    ASSERT_EQ(backend->updates.size(), 1u);
    EXPECT_EQ(backend->updates[0], premultiplied);
    EXPECT_EQ(backend->uploads.size(), 1u) << "the stand-in's handle is kept";
    EXPECT_EQ(captured->count("~~"), 0);
}

TEST_F(LateFilesTest, ALatePictureThatNeverComesIsLoggedOnceAndDrawsNothing) {
    // The package is given up, or it came without the picture.
    for (const bool arrived : {false, true}) {
        SCOPED_TRACE(arrived ? "arrived without it" : "given up");
        // Both rounds use the same path, so what the first one left in the list and the log must
        // be cleared.
        LateFiles::getInstance().reset();
        captured->lines.clear();
        auto made = std::make_unique<UploadRecorder>();
        UploadRecorder* backend = made.get();
        Renderer::getInstance().setBackend(std::move(made));
        LateFiles::getInstance().add("r5/gone.png", 2, 2);
        RefPtr<Texture2D> texture = Texture2D::createDeferred(
            2, 2, ImageLoader::getInstance().decodeWhenArrived("r5/gone.png", true), true, "r5/gone.png");
        texture->getName();
        LateFiles::getInstance().finish(arrived);
        EXPECT_FALSE(LateFiles::getInstance().isWanted()) << "nothing holds for a file that will not come";
        texture->getName();
        // Asking again after the failure must not repeat the message or the update.
        texture->getName();
        EXPECT_EQ(captured->count("late picture (r5/gone.png) is missing"), 1);
        ASSERT_EQ(backend->updates.size(), 1u);
        EXPECT_EQ(backend->updates[0], std::vector<uint8_t>(16, 0)) << "transparent, at the size it promised";
        texture.reset();
        Renderer::getInstance().setBackend(nullptr);
    }
}

} // namespace
} // namespace plat
