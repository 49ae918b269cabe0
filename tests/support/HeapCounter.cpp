#include "HeapCounter.h"

#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free themselves, which GCC's new/delete matching cannot see
// through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
bool g_counting = false;
int g_allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace HeapCounter {

void start() {
    g_allocations = 0;
    g_counting = true;
}

int stop() {
    g_counting = false;
    return g_allocations;
}

} // namespace HeapCounter
