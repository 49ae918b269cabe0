#pragma once
// The game's random numbers, all from the one lrand48 generator seeded at launch.

#include <cstdlib>

// The next non-negative 31-bit value of the generator.
inline long gameRandomInt() {
    return lrand48();
}

// The low 15 bits of the next value over 32767: 0 to 1, both included.
inline float gameRandomFraction() {
    return float(lrand48() & 0x7fff) / 32767.0f;
}

// A value in [a, b] from one random fraction.
inline float gameRandomRange(float a, float b) {
    return a + (b - a) * gameRandomFraction();
}
