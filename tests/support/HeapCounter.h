#pragma once
// Counts the program's heap allocations between start() and stop(). HeapCounter.cpp replaces operator new
// for the whole test program, so a test that uses this lists that file among its sources.

namespace HeapCounter {

void start();
// The allocations made since start().
int stop();

// Under the address sanitizer the sanitizer's own allocator serves every allocation.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

} // namespace HeapCounter
