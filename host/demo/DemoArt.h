#pragma once
// The demonstration's pictures and sound, made in memory so the demo needs no content files: a soft star, a
// round button in two looks, and a short chime.

#include <string>

namespace plat {

class Texture2D;

class DemoArt {
public:
    static constexpr int kStarSize = 64;
    static constexpr int kButtonSize = 88;

    // Each texture is made and cached on first use; null without a renderer.
    static Texture2D* star();
    static Texture2D* button(bool pressed);
    // An absolute path to the chime, written as a WAV file into the writable directory on first use;
    // empty (and a log line) when it cannot be written.
    static std::string chimePath();
};

} // namespace plat
