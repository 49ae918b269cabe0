// Heap allocations per frame of a whole process: malloc, calloc, realloc and the aligned forms are counted
// (all threads, so the GL driver's own are in) and the count is taken at every SDL_GL_SwapWindow. Each
// allocation is put down to where it came from: the program's own code (the thread that swaps, outside the
// GL calls below), the GL call it was made in, or another thread (the driver's rasterisers). At exit it
// prints, for the frames from FRAME_ALLOCS_FROM (default 600) to FRAME_ALLOCS_TO (default 3000):
//     frame_allocs: frames=N median=M mean=A max=X bytes_median=B own_median=O own_max=P max_frame=F
//     frame_allocs_size: upto=BYTES median=M mean=A        one line per size class that occurs
//     frame_allocs_from: where=CALL median=M mean=A         one line per origin that occurs
// With FRAME_ALLOCS_TRACE=F (and FRAME_ALLOCS_TRACE_FRAMES=K, default 1) the call stacks of every allocation
// of frames F to F+K-1 are kept and printed, alike stacks together, most frequent first:
//     frame_allocs_stack: count=N bytes=MIN-MAX where=CALL
// followed by the stack's frames as glibc's backtrace_symbols_fd writes them (module+offset where a library
// has no symbols; `addr2line -f -e MODULE OFFSET` names them where it has).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>
#include <vector>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

// Where an allocation was made: the program itself, one of the intercepted GL calls, another thread.
enum Origin : int {
    kOwn,
    kDrawElements,
    kDrawArrays,
    kBufferData,
    kBufferSubData,
    kTexImage2D,
    kTexSubImage2D,
    kTexParameter,
    kClear,
    kFinish,
    kSwap,
    kUseProgram,
    kBindTexture,
    kBlendFunc,
    kEnableDisable,
    kScissor,
    kUniform,
    kAttribPointer,
    kReadPixels,
    kFence,
    kOtherThread,
    kOrigins
};
constexpr const char* kOriginNames[kOrigins] = {
    "own",          "glDrawElements",  "glDrawArrays",          "glBufferData", "glBufferSubData",
    "glTexImage2D", "glTexSubImage2D", "glTexParameter",        "glClear",      "glFinish",
    "swap",         "glUseProgram",    "glBindTexture",         "glBlendFunc",  "glEnable/glDisable",
    "glScissor",    "glUniform",       "glVertexAttribPointer", "glReadPixels", "fence",
    "other-thread"};

// Size classes: class k holds sizes up to 16 << k bytes, the last one everything larger.
constexpr int kSizeClasses = 22;

int sizeClass(size_t size) {
    int k = 0;
    while (k + 1 < kSizeClasses && size > (size_t(16) << k))
        ++k;
    return k;
}

struct Frame {
    long allocations = 0, bytes = 0;
    std::array<long, kOrigins> origins{};
    std::array<long, kSizeClasses> sizes{};
};

// The frame being counted, bumped from every thread.
std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
std::array<std::atomic<long>, kOrigins> g_origins{};
std::array<std::atomic<long>, kSizeClasses> g_sizes{};
std::atomic<long> g_frameIndex{0};

// The GL call a thread is inside of (the outermost), kOwn when none.
__attribute__((tls_model("initial-exec"))) thread_local int t_call = kOwn;
__attribute__((tls_model("initial-exec"))) thread_local bool t_swapThread = false;
// Set while the counter itself allocates or takes a stack, so its own records are not counted.
__attribute__((tls_model("initial-exec"))) thread_local bool t_inside = false;

// Call stacks of the traced frames, in static storage: taking them must not allocate.
constexpr int kStackDepth = 24;
constexpr int kMaxTraces = 1 << 14;
struct Trace {
    void* frames[kStackDepth];
    int depth;
    int origin;
    size_t size;
};
Trace g_traces[kMaxTraces];
std::atomic<int> g_traceCount{0};
long g_traceFrom = -1, g_traceTo = -1;

long envOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text ? std::atol(text) : fallback;
}

std::vector<Frame>& frames() {
    static std::vector<Frame>* list = new std::vector<Frame>();
    return *list;
}

void trace(int origin, size_t size) {
    const long frame = g_frameIndex.load(std::memory_order_relaxed);
    if (frame < g_traceFrom || frame >= g_traceTo) return;
    const int slot = g_traceCount.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kMaxTraces) return;
    Trace& t = g_traces[slot];
    t_inside = true;
    t.depth = backtrace(t.frames, kStackDepth);
    t_inside = false;
    t.origin = origin;
    t.size = size;
}

void count(size_t size) {
    if (t_inside) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(long(size), std::memory_order_relaxed);
    const int origin = t_swapThread ? t_call : kOtherThread;
    g_origins[size_t(origin)].fetch_add(1, std::memory_order_relaxed);
    g_sizes[size_t(sizeClass(size))].fetch_add(1, std::memory_order_relaxed);
    if (g_traceFrom >= 0) trace(origin, size);
}

long median(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printLine(const char* prefix, const char* key, long value, const std::vector<long>& values) {
    long total = 0;
    for (long v : values)
        total += v;
    if (total == 0) return;
    std::fprintf(stderr, "%s: %s=%ld median=%ld mean=%.2f\n", prefix, key, value, median(values),
                 double(total) / double(values.size()));
}

void printOrigin(const char* name, const std::vector<long>& values) {
    long total = 0;
    for (long v : values)
        total += v;
    if (total == 0) return;
    std::fprintf(stderr, "frame_allocs_from: where=%s median=%ld mean=%.2f\n", name, median(values),
                 double(total) / double(values.size()));
}

bool sameStack(const Trace& a, const Trace& b) {
    return a.origin == b.origin && a.depth == b.depth &&
           std::memcmp(a.frames, b.frames, sizeof(void*) * size_t(a.depth)) == 0;
}

void reportTraces() {
    const int kept = std::min(g_traceCount.load(), kMaxTraces);
    std::fprintf(stderr, "frame_allocs_trace: frames=%ld-%ld allocations=%d\n", g_traceFrom, g_traceTo - 1,
                 g_traceCount.load());
    struct Group {
        int first, count;
        size_t smallest, largest;
    };
    std::vector<Group> groups;
    for (int i = 0; i < kept; ++i) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return sameStack(g_traces[g.first], g_traces[i]); });
        if (it == groups.end()) {
            groups.push_back({i, 1, g_traces[i].size, g_traces[i].size});
        } else {
            ++it->count;
            it->smallest = std::min(it->smallest, g_traces[i].size);
            it->largest = std::max(it->largest, g_traces[i].size);
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.count > b.count; });
    for (const Group& g : groups) {
        const Trace& t = g_traces[g.first];
        std::fprintf(stderr, "frame_allocs_stack: count=%d bytes=%zu-%zu where=%s\n", g.count, g.smallest,
                     g.largest, kOriginNames[t.origin]);
        // The first three frames are this counter's own (trace, count, malloc).
        const int skip = std::min(3, t.depth);
        std::fflush(stderr);
        backtrace_symbols_fd(t.frames + skip, t.depth - skip, STDERR_FILENO);
    }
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
    long total = 0;
    for (const Frame& f : window) {
        counts.push_back(f.allocations);
        bytes.push_back(f.bytes);
        own.push_back(f.origins[kOwn]);
        total += f.allocations;
    }
    // The heaviest frame is named by its index from the first swap, as FRAME_ALLOCS_TRACE takes it.
    const long heaviest = long(std::max_element(counts.begin(), counts.end()) - counts.begin());
    std::fprintf(
        stderr,
        "frame_allocs: frames=%zu median=%ld mean=%.1f max=%ld bytes_median=%ld own_median=%ld own_max=%ld "
        "max_frame=%ld\n",
        window.size(), median(counts), double(total) / double(window.size()), counts[size_t(heaviest)],
        median(bytes), median(own), *std::max_element(own.begin(), own.end()), from + heaviest);
    for (int k = 0; k < kSizeClasses; ++k) {
        std::vector<long> values;
        for (const Frame& f : window)
            values.push_back(f.sizes[size_t(k)]);
        // The last class has no upper bound: it is printed as its lower one.
        const long upto = k + 1 < kSizeClasses ? long(16) << k : (long(16) << (k - 1)) + 1;
        printLine("frame_allocs_size", k + 1 < kSizeClasses ? "upto" : "from", upto, values);
    }
    for (int o = 0; o < kOrigins; ++o) {
        std::vector<long> values;
        for (const Frame& f : window)
            values.push_back(f.origins[size_t(o)]);
        printOrigin(kOriginNames[o], values);
    }
    if (g_traceFrom >= 0) reportTraces();
}

const bool g_registered = [] {
    g_traceFrom = envOr("FRAME_ALLOCS_TRACE", -1);
    if (g_traceFrom >= 0) {
        g_traceTo = g_traceFrom + std::max(1L, envOr("FRAME_ALLOCS_TRACE_FRAMES", 1));
        // The first backtrace loads the unwinder, which allocates: done here, before anything is traced.
        void* warm[2];
        t_inside = true;
        backtrace(warm, 2);
        t_inside = false;
    }
    std::atexit(report);
    return true;
}();

// Marks the calling thread as inside a GL call for as long as it lives (the outermost call counts).
class InCall {
public:
    explicit InCall(int origin) : previous_(t_call) {
        if (previous_ == kOwn) t_call = origin;
    }
    ~InCall() { t_call = previous_; }

private:
    int previous_;
};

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
    Frame frame;
    frame.allocations = g_allocations.exchange(0);
    frame.bytes = g_bytes.exchange(0);
    for (int o = 0; o < kOrigins; ++o)
        frame.origins[size_t(o)] = g_origins[size_t(o)].exchange(0);
    for (int k = 0; k < kSizeClasses; ++k)
        frame.sizes[size_t(k)] = g_sizes[size_t(k)].exchange(0);
    t_inside = true;
    frames().push_back(frame);
    t_inside = false;
    g_frameIndex.fetch_add(1, std::memory_order_relaxed);
    InCall in(kSwap);
    if (real) real(window);
}

// The driver calls of a frame: what they allocate is the driver's, put down to the call.
#define DRIVER_CALL(origin, name, params, args)                                                              \
    void name params {                                                                                       \
        using Real = void(*) params;                                                                         \
        static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, #name));                                  \
        InCall in(origin);                                                                                   \
        real args;                                                                                           \
    }
DRIVER_CALL(kDrawArrays, glDrawArrays, (unsigned mode, int first, int count), (mode, first, count))
DRIVER_CALL(kDrawElements, glDrawElements, (unsigned mode, int count, unsigned type, const void* indices),
            (mode, count, type, indices))
DRIVER_CALL(kBufferData, glBufferData, (unsigned target, long size, const void* data, unsigned usage),
            (target, size, data, usage))
DRIVER_CALL(kBufferSubData, glBufferSubData, (unsigned target, long offset, long size, const void* data),
            (target, offset, size, data))
DRIVER_CALL(kTexImage2D, glTexImage2D,
            (unsigned target, int level, int internal, int width, int height, int border, unsigned format,
             unsigned type, const void* pixels),
            (target, level, internal, width, height, border, format, type, pixels))
DRIVER_CALL(kTexSubImage2D, glTexSubImage2D,
            (unsigned target, int level, int x, int y, int width, int height, unsigned format, unsigned type,
             const void* pixels),
            (target, level, x, y, width, height, format, type, pixels))
DRIVER_CALL(kTexParameter, glTexParameteri, (unsigned target, unsigned name, int value),
            (target, name, value))
DRIVER_CALL(kClear, glClear, (unsigned mask), (mask))
DRIVER_CALL(kFinish, glFinish, (), ())
DRIVER_CALL(kUseProgram, glUseProgram, (unsigned program), (program))
DRIVER_CALL(kBindTexture, glBindTexture, (unsigned target, unsigned texture), (target, texture))
DRIVER_CALL(kBlendFunc, glBlendFunc, (unsigned src, unsigned dst), (src, dst))
DRIVER_CALL(kEnableDisable, glEnable, (unsigned cap), (cap))
DRIVER_CALL(kEnableDisable, glDisable, (unsigned cap), (cap))
DRIVER_CALL(kScissor, glScissor, (int x, int y, int width, int height), (x, y, width, height))
DRIVER_CALL(kUniform, glUniformMatrix4fv,
            (int location, int count, unsigned char transpose, const float* value),
            (location, count, transpose, value))
DRIVER_CALL(kUniform, glUniform1i, (int location, int value), (location, value))
DRIVER_CALL(kAttribPointer, glVertexAttribPointer,
            (unsigned index, int size, unsigned type, unsigned char normalized, int stride,
             const void* pointer),
            (index, size, type, normalized, stride, pointer))
DRIVER_CALL(kReadPixels, glReadPixels,
            (int x, int y, int width, int height, unsigned format, unsigned type, void* pixels),
            (x, y, width, height, format, type, pixels))

// The frame fences are looked up through SDL, so they are wrapped where SDL hands them out.
using FenceSync = void* (*)(unsigned, unsigned);
using ClientWaitSync = unsigned (*)(void*, unsigned, unsigned long long);
using DeleteSync = void (*)(void*);
static FenceSync g_fenceSync;
static ClientWaitSync g_clientWaitSync;
static DeleteSync g_deleteSync;

static void* wrappedFenceSync(unsigned condition, unsigned flags) {
    InCall in(kFence);
    return g_fenceSync(condition, flags);
}

static unsigned wrappedClientWaitSync(void* sync, unsigned flags, unsigned long long timeout) {
    InCall in(kFence);
    return g_clientWaitSync(sync, flags, timeout);
}

static void wrappedDeleteSync(void* sync) {
    InCall in(kFence);
    g_deleteSync(sync);
}

void* SDL_GL_GetProcAddress(const char* name) {
    using Lookup = void* (*)(const char*);
    static Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* found = real ? real(name) : nullptr;
    if (!found) return found;
    const auto is = [name](const char* base) { return std::strncmp(name, base, std::strlen(base)) == 0; };
    if (is("glFenceSync")) {
        g_fenceSync = reinterpret_cast<FenceSync>(found);
        return reinterpret_cast<void*>(&wrappedFenceSync);
    }
    if (is("glClientWaitSync")) {
        g_clientWaitSync = reinterpret_cast<ClientWaitSync>(found);
        return reinterpret_cast<void*>(&wrappedClientWaitSync);
    }
    if (is("glDeleteSync")) {
        g_deleteSync = reinterpret_cast<DeleteSync>(found);
        return reinterpret_cast<void*>(&wrappedDeleteSync);
    }
    return found;
}
}
