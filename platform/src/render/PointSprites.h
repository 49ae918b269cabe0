#pragma once
// Small quads drawn as GL points, for the GL backend: a quad whose corners form a parallelogram with texture
// coordinates affine on it, of one colour, becomes one point whose square covers it; the fragment program
// maps each pixel back through the quad's inverse axes and discards what lies outside it, so the pixels
// are those the two triangles give, for a fraction of the driver's per-vertex work. Needs GLSL ES 1.00,
// gl_PointSize and a high-precision fragment stage; where the driver lacks one, or its points are too small,
// available() is false and everything stays triangles.

#include "plat/Renderer.h"

#include <cstdint>
#include <vector>

namespace plat {

// One point as the program reads it: centre in framebuffer pixels, side and half extent (the signs of the
// half extent and the side tell which side of the first and second axis is inclusive), colour, texture
// coordinate at the centre and how the far sides bend to the fourth corner, the pixels-to-quad rows and the
// texture coordinates' change per pixel.
struct PointSprite {
    float x = 0, y = 0, size = 0, half = 0;
    Color4B color;
    float u = 0, v = 0, bendS = 0, bendT = 0;
    float inverse[4] = {};
    float axes[4] = {};
};

// Its two halves, as the GL backend's: setFrame and append turn quads into points on the recording side;
// upload, bind, unbind and draw run where GL is current, with the viewport of the frame they draw.
class PointSprites {
public:
    // Needs a current GL context; afterwards available() says whether points can be drawn.
    PointSprites();
    ~PointSprites();
    PointSprites(const PointSprites&) = delete;
    PointSprites& operator=(const PointSprites&) = delete;

    bool available() const { return program_ != 0; }

    // Where the canvas lies in the framebuffer this frame: viewport x, y, width, height and canvas size.
    void setFrame(const int viewport[4], int canvasWidth, int canvasHeight);
    // Adds the quad (corners BL, BR, TL as given, TR = quad[5]) to `out` as a point when it can be one; false
    // leaves it for the triangles.
    bool append(const Vertex* quad, std::vector<PointSprite>& out) const;

    // Sends the frame's points up in one sub-upload, leaving the array buffer bound to this stream.
    void upload(const std::vector<PointSprite>& points);
    // Makes the point program current with its attributes on the uploaded points, on the frame's viewport
    // widened by a margin: GL drops a point whose centre leaves the viewport, so a quad cut by the canvas
    // edge needs the room (the backend's scissor keeps the pixels on the canvas).
    void bind(const int viewport[4]);
    // Gives back the frame's viewport and the attributes as the triangle program reads them.
    void unbind(const int viewport[4]);
    void draw(int first, int count);

private:
    bool makeProgram();
    // Pixels the viewport is widened by on every side while points are drawn (0 where GL cannot).
    int marginFor(const int viewport[4]) const;
    float windowX(float x) const;
    float windowY(float y) const;
    void orphan(int sprites);

    // Set once where GL is current, read by both halves.
    uint32_t program_ = 0;
    int mvpLocation_ = -1;
    float maxSize_ = 0;
    int maxViewport_[2] = {0, 0};
    // Executing half.
    uint32_t buffer_ = 0;
    int capacity_ = 0, used_ = 0, uploadedAt_ = 0;
    // Recording half: canvas units to framebuffer pixels, and the viewport's pixel bounds.
    int margin_ = 0;
    float scaleX_ = 1, scaleY_ = 1, originX_ = 0, originY_ = 0;
    float left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
    // The triangles' way from canvas units to pixels: to clip space, then the viewport's scale and middle.
    float clipScaleX_ = 1, clipScaleY_ = 1, halfWidth_ = 0, halfHeight_ = 0, middleX_ = 0, middleY_ = 0;
};

} // namespace plat
