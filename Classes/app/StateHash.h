#pragma once
// A fingerprint of the run at this moment, for telling whether a replay ended where its recording did: the
// run state of Global, every value of the event store, and the position and hit points of each object on
// the running battle layer in scene order. Floats are hashed by their bits, so equal runs give equal values
// on every machine with the same binary.

#include <cstdint>
#include <string>

class StateHash {
public:
    // The 64-bit FNV-1a hash of the state described above.
    static uint64_t compute();
    // The same as sixteen lower-case hex digits.
    static std::string computeHex();

    // The hash builder, open for tests.
    class Builder {
    public:
        void addBytes(const void* data, size_t size);
        void addInt(long long value) { addBytes(&value, sizeof value); }
        void addFloat(float value) { addBytes(&value, sizeof value); }
        void addText(const std::string& text);
        uint64_t value() const { return hash; }

    private:
        uint64_t hash = 0xcbf29ce484222325ULL;
    };
};
