// Heap allocations per frame of a whole process: malloc, calloc, realloc and the aligned forms are counted
// (all threads, so the GL driver's own are in) and the count is taken at every SDL_GL_SwapWindow. The
// program's own share is told apart too: allocations on the thread that swaps, outside the GL calls that
// draw, upload and swap. At exit it prints, for the frames from FRAME_ALLOCS_FROM (default 600) to
// FRAME_ALLOCS_TO (default 3000):
//     frame_allocs: frames=N median=M mean=A max=X bytes_median=B own_median=O own_max=P
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
std::atomic<long> g_own{0};
// Set while a thread is inside a driver call, and on every thread but the one that swaps.
__attribute__((tls_model("initial-exec"))) thread_local int t_inDriver = 0;
std::atomic<bool> g_haveSwapThread{false};
__attribute__((tls_model("initial-exec"))) thread_local bool t_swapThread = false;
// Set while the counter itself allocates, so its own records are not counted.
__attribute__((tls_model("initial-exec"))) thread_local bool t_inside = false;

struct Frame {
    long allocations, bytes, own;
};

std::vector<Frame>& frames() {
    static std::vector<Frame>* list = new std::vector<Frame>();
    return *list;
}

void count(size_t size) {
    if (t_inside) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(long(size), std::memory_order_relaxed);
    if (t_swapThread && t_inDriver == 0) g_own.fetch_add(1, std::memory_order_relaxed);
}

long envOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text ? std::atol(text) : fallback;
}

void report() {
    t_inside = true;
    const long from = envOr("FRAME_ALLOCS_FROM", 600), to = envOr("FRAME_ALLOCS_TO", 3000);
    std::vector<Frame>& all = frames();
    if (long(all.size()) <= from) {
        std::fprintf(stderr, "frame_allocs: only %zu frames, fewer than %ld\n", all.size(), from);
        return;
    }
    std::vector<Frame> window(all.begin() + from, all.begin() + std::min<long>(to, long(all.size())));
    std::vector<long> counts, bytes, own;
    long total = 0, most = 0;
    for (const Frame& f : window) {
        counts.push_back(f.allocations);
        bytes.push_back(f.bytes);
        own.push_back(f.own);
        total += f.allocations;
        most = std::max(most, f.allocations);
    }
    std::sort(counts.begin(), counts.end());
    std::sort(bytes.begin(), bytes.end());
    std::sort(own.begin(), own.end());
    std::fprintf(
        stderr,
        "frame_allocs: frames=%zu median=%ld mean=%.1f max=%ld bytes_median=%ld own_median=%ld own_max=%ld\n",
        window.size(), counts[counts.size() / 2], double(total) / double(window.size()), most,
        bytes[bytes.size() / 2], own[own.size() / 2], own.back());
}

const bool g_registered = [] {
    std::atexit(report);
    return true;
}();

} // namespace

extern "C" {

void* malloc(size_t size) {
    count(size);
    return __libc_malloc(size);
}

void* calloc(size_t countOf, size_t size) {
    count(countOf * size);
    return __libc_calloc(countOf, size);
}

void* realloc(void* pointer, size_t size) {
    count(size);
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    count(size);
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}

void free(void* pointer) {
    __libc_free(pointer);
}

// The frame boundary: the swap that shows a frame.
void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    t_swapThread = true;
    const long allocations = g_allocations.exchange(0), bytes = g_bytes.exchange(0), own = g_own.exchange(0);
    t_inside = true;
    frames().push_back({allocations, bytes, own});
    t_inside = false;
    ++t_inDriver;
    if (real) real(window);
    --t_inDriver;
}

// The driver calls of a frame: what they allocate is the driver's.
#define DRIVER_CALL(name, params, args)                                                                      \
    void name params {                                                                                       \
        using Real = void(*) params;                                                                         \
        static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, #name));                                  \
        ++t_inDriver;                                                                                        \
        real args;                                                                                           \
        --t_inDriver;                                                                                        \
    }
DRIVER_CALL(glDrawArrays, (unsigned mode, int first, int count), (mode, first, count))
DRIVER_CALL(glDrawElements, (unsigned mode, int count, unsigned type, const void* indices),
            (mode, count, type, indices))
DRIVER_CALL(glBufferData, (unsigned target, long size, const void* data, unsigned usage),
            (target, size, data, usage))
DRIVER_CALL(glBufferSubData, (unsigned target, long offset, long size, const void* data),
            (target, offset, size, data))
DRIVER_CALL(glTexImage2D,
            (unsigned target, int level, int internal, int width, int height, int border, unsigned format,
             unsigned type, const void* pixels),
            (target, level, internal, width, height, border, format, type, pixels))
DRIVER_CALL(glClear, (unsigned mask), (mask))
DRIVER_CALL(glFinish, (), ())
}
