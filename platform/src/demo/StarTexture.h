#pragma once
// The demonstration's only picture, drawn in memory: a soft four-pointed star of white light.

namespace plat {

class Texture2D;

class StarTexture {
  public:
    // The shared star texture, made and cached under "demo/star" on first use; null without a renderer.
    static Texture2D* get();
    static constexpr int kSize = 64;
};

} // namespace plat
