// Frame cost of N small textured quads through our renderer and GL backend, side by side with SDL's own
// GLES2 renderer (SDL_RenderGeometry) in the same process, both offscreen. Prints main-thread CPU time per
// frame.
#include "plat/GLBackend.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// QUAD is the side in pixels. Each measurement runs 20 untimed frames and then averages over 200.
constexpr int W = 480, H = 857, WARMUP = 20, FRAMES = 200, QUAD = 16;

// Counts only CPU time spent by the calling thread, so work on a GL driver's own threads shows up
// in wallMicros instead. The result is in microseconds: 2 s and 500000 ns give 2000500.
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The monotonic clock is not moved by changes to the system's date, so differences between two
// readings hold.
double wallMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Every quad gets its own placement and turn, the way nodes arrive at the renderer.
std::vector<plat::Affine> placements(int n) {
    std::vector<plat::Affine> out;
    out.reserve(size_t(n));
    uint32_t seed = 12345;
    // A small generator with a fixed seed, whose unsigned overflow wraps by definition. The same n
    // therefore yields the same list on every run. The shift drops the low bits, which vary least
    // in this kind of generator.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < n; ++i) {
        // Values from 0 to 6.27 in steps of 0.01, just short of a full turn in radians.
        const float angle = float(next() % 628) / 100.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        out.push_back(plat::Affine{c, -s, s, c, float(next() % W), float(next() % H)});
    }
    return out;
}

std::vector<uint8_t> checkerPixels() {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
            // Squares are 8 pixels wide. Pixel (8, 0) gives 1 + 0, which is odd and so dark, while
            // (8, 8) gives 2 and is light.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = light ? 240 : 60;
            // The largest x is 63, giving 252, so the gradient fits in a byte.
            p[1] = uint8_t(x * 4);
            p[2] = uint8_t(y * 4);
            p[3] = 255;
        }
    }
    return rgba;
}

// Averages per frame in microseconds. measure leaves submit at 0 and only runOurs fills it in.
struct Result {
    double cpu = 0, wall = 0, submit = 0;
};

// Runs frame 220 times in all and times the last 200. Anything a callback adds up by itself also
// includes the warm-up calls.
template <class Frame> Result measure(Frame&& frame) {
    for (int i = 0; i < WARMUP; ++i)
        frame();
    const double cpu0 = threadCpuMicros(), wall0 = wallMicros();
    for (int i = 0; i < FRAMES; ++i)
        frame();
    return Result{(threadCpuMicros() - cpu0) / FRAMES, (wallMicros() - wall0) / FRAMES};
}

// Draws every placement as a separate submit with one shared state, which leaves the joining of
// draws to the renderer. The submit loop is also timed on its own.
Result runOurs(SDL_Window* window, SDL_GLContext context, plat::Texture2D* texture,
               const std::vector<plat::Affine>& where) {
    // A local 16 x 16 quad centred on the origin, showing a quarter of the texture.
    plat::Vertex quad[6];
    const float h = QUAD / 2.0f;
    // Each row is x, y, u, v. A quarter of 64 texels is 16, matching the quad's side, so texels
    // map one to one. v falls as y rises because y points up here.
    const float corners[6][4] = {{-h, -h, 0, 0.25f}, {h, -h, 0.25f, 0.25f}, {-h, h, 0, 0},
                                 {-h, h, 0, 0},      {h, -h, 0.25f, 0.25f}, {h, h, 0.25f, 0}};
    for (int i = 0; i < 6; ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].u = corners[i][2];
        quad[i].v = corners[i][3];
    }
    plat::DrawState state;
    state.texture = texture;
    plat::Renderer& renderer = plat::Renderer::getInstance();
    double submitting = 0;
    Result result = measure([&] {
        // SDL's renderer has a context of its own and runs before this in each round, so ours must
        // be made current again before any GL call.
        SDL_GL_MakeCurrent(window, context);
        renderer.beginFrame(W, H);
        const double start = threadCpuMicros();
        for (const plat::Affine& a : where)
            renderer.submit(state, a, quad, 6);
        submitting += threadCpuMicros() - start;
        renderer.endFrame();
        // Waits until GL has finished the frame, so unfinished work cannot pile up and land in a
        // later one. runSdl does the same to keep the comparison even.
        glFinish();
    });
    // Divides by all 220 calls, since submitting grew during the warm-up as well.
    result.submit = submitting / (WARMUP + FRAMES);
    return result;
}

// Does the same job as runOurs through SDL. SDL_RenderGeometry takes no transform, so the corners
// are placed here on the CPU, and that work counts towards SDL's time.
Result runSdl(SDL_Renderer* sdl, SDL_Texture* texture, const std::vector<plat::Affine>& where) {
    const float h = QUAD / 2.0f;
    const float local[4][4] = {{-h, -h, 0, 0.25f}, {h, -h, 0.25f, 0.25f}, {-h, h, 0, 0}, {h, h, 0.25f, 0}};
    // The two triangles match the six vertices in runOurs, with corners 1 and 2 shared.
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_Vertex vertices[4];
    return measure([&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const plat::Affine& a : where) {
            for (int i = 0; i < 4; ++i) {
                const plat::Vec2 p = a.apply(plat::Vec2(local[i][0], local[i][1]));
                vertices[i].position = SDL_FPoint{p.x, float(H) - p.y}; // SDL's y points down
                vertices[i].color = SDL_Color{255, 255, 255, 255};
                vertices[i].tex_coord = SDL_FPoint{local[i][2], local[i][3]};
            }
            SDL_RenderGeometry(sdl, texture, vertices, 4, indices, 6);
        }
        // SDL queues its draws, and no present follows here, so the flush is what hands them to GL
        // before glFinish waits.
        SDL_RenderFlush(sdl);
        glFinish();
    });
}

// Returns the driver's index, or -1 if SDL was built without it. The caller must check for -1,
// because SDL_CreateRenderer takes it to mean any suitable driver.
int findDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

} // namespace

int main() {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes apply to windows and contexts created afterwards, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* ourWindow = SDL_CreateWindow("ours", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = ourWindow ? SDL_GL_CreateContext(ourWindow) : nullptr;
    if (!context) {
        std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
        return 1;
    }
    plat::Renderer::getInstance().setBackend(plat::GLBackend::create());
    const std::vector<uint8_t> pixels = checkerPixels();
    // Created while our context is still current, before the SDL renderer brings in its own.
    plat::RefPtr<plat::Texture2D> ourTexture = plat::Texture2D::createWithRGBA(64, 64, pixels.data());

    SDL_Window* sdlWindow = SDL_CreateWindow("sdl", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    const int driver = findDriver("opengles2");
    SDL_Renderer* sdl =
        sdlWindow && driver >= 0 ? SDL_CreateRenderer(sdlWindow, driver, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        std::fprintf(stderr, "SDL renderer (opengles2): %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* sdlTexture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), 64 * 4);
    // All the pixels have alpha 255, so blending leaves the colours unchanged but still takes part
    // in the draw.
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);

    std::printf("%-8s %14s %14s %14s %14s %8s\n", "quads", "ours cpu us", "sdl cpu us", "ours wall us",
                "sdl wall us", "ratio");
    for (const int n : {1000, 10000}) {
        // Both renderers get the same list, so they draw the same quads in the same places.
        const std::vector<plat::Affine> where = placements(n);
        const Result sdlResult = runSdl(sdl, sdlTexture, where);
        const Result ours = runOurs(ourWindow, context, ourTexture.get(), where);
        // The last column divides our CPU time by SDL's: 300 against 400 prints 0.75.
        std::printf("%-8d %14.1f %14.1f %14.1f %14.1f %8.2f\n", n, ours.cpu, sdlResult.cpu, ours.wall,
                    sdlResult.wall, ours.cpu / sdlResult.cpu);
        std::printf(
            "         ours: %.1f us of it transforming and batching; draws %d, gl draws %d per frame\n",
            ours.submit, plat::Renderer::getInstance().lastFrameStats().draws,
            plat::Renderer::getInstance().lastFrameStats().glDraws);
    }
    std::printf("ratio = ours / SDL main-thread CPU time per frame; at or below 1 means ours is no slower\n");

    // runOurs was the last to run, so our context is still current when this texture is let go.
    ourTexture.reset();
    SDL_DestroyTexture(sdlTexture);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(sdlWindow);
    // Makes our context current again after SDL's renderer is gone, so the backend is dropped with
    // the context it was created in. The context and window follow only after that.
    SDL_GL_MakeCurrent(ourWindow, context);
    plat::Renderer::getInstance().setBackend(nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(ourWindow);
    SDL_Quit();
    return 0;
}
