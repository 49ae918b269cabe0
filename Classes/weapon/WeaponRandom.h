#pragma once
// The game's random numbers as the weapons use them: one lrand48 generator seeded at launch.

#include <cstdlib>

namespace weaponrandom {

// The low 15 bits of the next value divided by 32767: 0 to 1, both included.
inline float fraction() {
    return float(lrand48() & 0x7fff) / 32767.0f;
}

// a + (b - a) times a random fraction.
inline float between(float a, float b) {
    return a + (b - a) * fraction();
}

} // namespace weaponrandom
