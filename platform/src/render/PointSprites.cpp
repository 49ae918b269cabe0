#include "PointSprites.h"

#include "plat/Log.h"
#include "plat/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plat {

namespace {

constexpr GLsizei SPRITE_BYTES = sizeof(PointSprite);
static_assert(sizeof(PointSprite) == 68, "the GL attribute layout below expects packed 68-byte points");
constexpr int INITIAL_SPRITES = 1 << 14;
constexpr int ATTRIB_INVERSE = 3;
constexpr int ATTRIB_AXES = 4;
// Points smaller than this hold too few of the quads worth drawing as points.
constexpr float MIN_USEFUL_SIZE = 16;
// The edges tie exactly on pixel centres only in single precision (24 significant bits).
constexpr int MIN_FRAGMENT_PRECISION = 23;
// A quad whose point would rasterise more than this many times its own area (and a small square more) stays
// two triangles: the discarded pixels would cost more than the vertices save (rotated lasers, long bars).
constexpr float MAX_AREA_RATIO = 4;
constexpr float AREA_SLACK = 16 * 16;
// How far the fourth corner may sit from the parallelogram of the other three, in pixels and in texture
// coordinates: the float error of the node's transform, far below anything visible.
constexpr float CORNER_SLACK_PIXELS = 0.01f;
constexpr float CORNER_SLACK_TEXCOORD = 1e-5f;
// The sub-pixel grid the rasteriser snaps corners to (Mesa's software one; a coarser grid elsewhere moves an
// edge by less than a pixel's rounding).
constexpr float SUBPIXELS = 256;

// a * b + c rounded once, as the driver's fused multiply-adds do: the product of two floats is exact in a
// double. Without a hardware instruction for it this is far cheaper than std::fma's software path.
float fused(float a, float b, float c) {
    return float(double(a) * double(b) + double(c));
}

// Rounds to the nearest step of the grid, ties to even as the rasteriser does: adding and taking away 1.5 x
// 2^23 leaves a float no fraction, for pixels within +-16384 (the rest are far off any framebuffer).
float snapToGrid(float pixels) {
    constexpr float ROUNDER = 12582912.0f;
    const float steps = pixels * SUBPIXELS;
    return ((steps + ROUNDER) - ROUNDER) / SUBPIXELS;
}

// The point's centre, side and the quad's axes come per point; the fragment stage finds where a pixel lies
// on the quad and samples the texture there, as the triangles' interpolation would.
constexpr const char* POINT_VERTEX = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec4 a_texCoord;
attribute vec4 a_inverse;
attribute vec4 a_axes;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec4 v_centre;
varying vec4 v_inverse;
varying vec4 v_axes;
varying vec4 v_shape;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position.xy, 0.0, 1.0);
    gl_PointSize = abs(a_position.z);
    v_color = a_color;
    v_centre = vec4(a_position.xy, a_texCoord.xy);
    v_inverse = a_inverse;
    v_axes = a_axes;
    v_shape = vec4(a_position.w, sign(a_position.z) * abs(a_position.w), a_texCoord.zw);
}
)";

// A pixel is on the quad when both its coordinates lie within the half extent of the sides, the far sides
// bent to the fourth corner as the rasteriser snapped it; the flips keep one side of each pair inclusive, so
// quads that share an edge cover each pixel on it once, as triangles do.
constexpr const char* POINT_FRAGMENT = R"(
precision highp float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec4 v_centre;
varying vec4 v_inverse;
varying vec4 v_axes;
varying vec4 v_shape;
void main() {
    vec2 d = gl_FragCoord.xy - v_centre.xy;
    vec2 st = vec2(dot(v_inverse.xy, d), dot(v_inverse.zw, d));
    float h = abs(v_shape.x);
    vec2 high = vec2(h) + v_shape.zw * (st.yx + h);
    vec2 reach = 0.5 * (high + h);
    vec2 q = sign(v_shape.xy) * (st - 0.5 * (high - h));
    if (any(lessThan(q, -reach)) || any(greaterThanEqual(q, reach))) discard;
    gl_FragColor = v_color * texture2D(u_texture, v_centre.zw + vec2(dot(v_axes.xy, d), dot(v_axes.zw, d)));
}
)";

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char text[512] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    std::replace(std::begin(text), std::end(text), '\n', ' ');
    plat::log("GLBackend: the point program's %s stage does not compile, quads stay triangles: %s",
              type == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
    glDeleteShader(shader);
    return 0;
}

} // namespace

PointSprites::PointSprites() {
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    maxSize_ = range[1];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_);
    // Pixel positions across the framebuffer need full single precision in the fragment stage.
    GLint bits[2] = {0, 0}, precision = 0;
    glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, bits, &precision);
    if (maxSize_ < MIN_USEFUL_SIZE || precision < MIN_FRAGMENT_PRECISION) {
        plat::log("GLBackend: points up to %.0f pixels, %d bits of fragment precision: quads stay triangles",
                  maxSize_, int(precision));
        return;
    }
    if (!makeProgram()) return;
    glGenBuffers(1, &buffer_);
    if (!buffer_) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

PointSprites::~PointSprites() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool PointSprites::makeProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, POINT_VERTEX);
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, POINT_FRAGMENT) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, ShaderProgram::VERTEX_ATTRIB_POSITION, ShaderProgram::ATTRIBUTE_POSITION);
    glBindAttribLocation(program, ShaderProgram::VERTEX_ATTRIB_COLOR, ShaderProgram::ATTRIBUTE_COLOR);
    glBindAttribLocation(program, ShaderProgram::VERTEX_ATTRIB_TEX_COORD, ShaderProgram::ATTRIBUTE_TEX_COORD);
    glBindAttribLocation(program, ATTRIB_INVERSE, "a_inverse");
    glBindAttribLocation(program, ATTRIB_AXES, "a_axes");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[512] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        std::replace(std::begin(text), std::end(text), '\n', ' ');
        plat::log("GLBackend: the point program does not link, quads stay triangles: %s", text);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    mvpLocation_ = glGetUniformLocation(program_, ShaderProgram::UNIFORM_MVP_MATRIX);
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, ShaderProgram::UNIFORM_SAMPLER), 0);
    return true;
}

int PointSprites::marginFor(const int viewport[4]) const {
    // Half the largest point: a quad with any pixel on the canvas then has its centre on the wider viewport.
    const int margin = int(std::ceil(maxSize_ * 0.5f)) + 1;
    if (viewport[2] + 2 * margin > maxViewport_[0] || viewport[3] + 2 * margin > maxViewport_[1]) return 0;
    return margin;
}

void PointSprites::setFrame(const int viewport[4], int canvasWidth, int canvasHeight) {
    margin_ = marginFor(viewport);
    scaleX_ = float(viewport[2]) / float(canvasWidth);
    scaleY_ = float(viewport[3]) / float(canvasHeight);
    originX_ = left_ = float(viewport[0]);
    originY_ = bottom_ = float(viewport[1]);
    right_ = left_ + float(viewport[2]);
    top_ = bottom_ + float(viewport[3]);
    clipScaleX_ = 2.0f / float(canvasWidth);
    clipScaleY_ = 2.0f / float(canvasHeight);
    halfWidth_ = float(viewport[2]) * 0.5f;
    halfHeight_ = float(viewport[3]) * 0.5f;
    middleX_ = left_ + halfWidth_;
    middleY_ = bottom_ + halfHeight_;
}

// Canvas units to framebuffer pixels in the steps and roundings of the triangles' way (the backend's
// projection, then the viewport, each a fused multiply-add in the driver), snapped to the rasteriser's
// sub-pixel grid as it snaps their corners.
float PointSprites::windowX(float x) const {
    return snapToGrid(fused(fused(x, clipScaleX_, -1.0f), halfWidth_, middleX_));
}

float PointSprites::windowY(float y) const {
    return snapToGrid(fused(fused(y, clipScaleY_, -1.0f), halfHeight_, middleY_));
}

bool PointSprites::append(const Vertex* q, std::vector<PointSprite>& out) const {
    if (right_ <= left_ || top_ <= bottom_) return false; // no frame begun, or nothing to draw onto
    const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
    if (!(bl.color == br.color) || !(bl.color == tl.color) || !(bl.color == tr.color)) return false;
    if (std::fabs((tr.x - br.x - tl.x + bl.x) * scaleX_) > CORNER_SLACK_PIXELS ||
        std::fabs((tr.y - br.y - tl.y + bl.y) * scaleY_) > CORNER_SLACK_PIXELS ||
        std::fabs(tr.u - br.u - tl.u + bl.u) > CORNER_SLACK_TEXCOORD ||
        std::fabs(tr.v - br.v - tl.v + bl.v) > CORNER_SLACK_TEXCOORD)
        return false;
    // Whether it is worth a point, from the corners as given (snapping moves them by a 256th of a pixel).
    const float f1x = (br.x - bl.x) * scaleX_, f1y = (br.y - bl.y) * scaleY_;
    const float f2x = (tl.x - bl.x) * scaleX_, f2y = (tl.y - bl.y) * scaleY_;
    const float exact = f1x * f2y - f1y * f2x;
    if (!(std::fabs(exact) >= 1.0f)) return false;
    const float width = std::fabs(f1x) + std::fabs(f2x), height = std::fabs(f1y) + std::fabs(f2y);
    // A pixel's margin on every side, whatever rule the driver rounds a point's square by.
    const float size = std::ceil(std::max(width, height)) + 2.0f;
    if (size > maxSize_ || size * size > MAX_AREA_RATIO * std::fabs(exact) + AREA_SLACK) return false;
    const float middleX = originX_ + bl.x * scaleX_ + 0.5f * (f1x + f2x);
    const float middleY = originY_ + bl.y * scaleY_ + 0.5f * (f1y + f2y);
    // GL drops a point whose centre leaves the (widened) viewport, so a quad cut by its edge with its centre
    // beyond it stays triangles; one wholly outside draws nothing either way.
    const float m = float(margin_) - 1.0f;
    const bool centreInside =
        middleX > left_ - m && middleX < right_ + m && middleY > bottom_ - m && middleY < top_ + m;
    const bool whollyOutside = middleX + 0.5f * width <= left_ || middleX - 0.5f * width >= right_ ||
                               middleY + 0.5f * height <= bottom_ || middleY - 0.5f * height >= top_;
    if (!centreInside && !whollyOutside) return false;
    // Corners in framebuffer pixels on the rasteriser's sub-pixel grid, so the edges are where the
    // triangles' would be.
    const float x0 = windowX(bl.x), y0 = windowY(bl.y);
    const float e1x = windowX(br.x) - x0, e1y = windowY(br.y) - y0;
    const float e2x = windowX(tl.x) - x0, e2y = windowY(tl.y) - y0;
    // Where the snapped fourth corner sits off the parallelogram of the other three.
    const float offX = windowX(tr.x) - x0 - e1x - e2x, offY = windowY(tr.y) - y0 - e1y - e2y;
    const float det = e1x * e2y - e1y * e2x;
    if (det == 0) return false;
    const float cx = x0 + 0.5f * (e1x + e2x), cy = y0 + 0.5f * (e1y + e2y);
    // The quad's coordinates scaled by |det| (exact on its sides, so pixel centres on an edge tie exactly):
    // each runs from -half to half across the quad.
    const float sign = det > 0 ? 1.0f : -1.0f, area = std::fabs(det), half = 0.5f * area;
    const float row[4] = {sign * e2y, -sign * e2x, -sign * e1y, sign * e1x};
    const float bendS = row[0] * offX + row[1] * offY, bendT = row[2] * offX + row[3] * offY;
    if (std::fabs(bendS) > 0.25f * half || std::fabs(bendT) > 0.25f * half) return false;
    PointSprite& s = out.emplace_back();
    s.x = cx;
    s.y = cy;
    s.color = bl.color;
    std::copy(std::begin(row), std::end(row), s.inverse);
    // Texture coordinates follow the corners as given, not as snapped, as the triangles' interpolation does:
    // their change per pixel, and their value at the point's centre.
    const float toQuad = 1.0f / exact;
    const float i00 = f2y * toQuad, i01 = -f2x * toQuad, i10 = -f1y * toQuad, i11 = f1x * toQuad;
    const float dus = br.u - bl.u, dut = tl.u - bl.u, dvs = br.v - bl.v, dvt = tl.v - bl.v;
    s.axes[0] = dus * i00 + dut * i10;
    s.axes[1] = dus * i01 + dut * i11;
    s.axes[2] = dvs * i00 + dvt * i10;
    s.axes[3] = dvs * i01 + dvt * i11;
    const float fromX = cx - (originX_ + bl.x * scaleX_), fromY = cy - (originY_ + bl.y * scaleY_);
    s.u = bl.u + s.axes[0] * fromX + s.axes[1] * fromY;
    s.v = bl.v + s.axes[2] * fromX + s.axes[3] * fromY;
    if (bendS != 0 || bendT != 0) {
        s.bendS = bendS / (area + bendT);
        s.bendT = bendT / (area + bendS);
    }
    // A pixel centre on an edge belongs to the quad when the edge is a left one (or a bottom one, if level),
    // as the triangles' rule has it: the sign of each axis says whether its low side is such an edge.
    const auto keepsLow = [](float gx, float gy) { return gx > 0 || (gx == 0 && gy > 0); };
    s.half = keepsLow(row[0], row[1]) ? half : -half;
    s.size = keepsLow(row[2], row[3]) ? size : -size;
    return true;
}

void PointSprites::orphan(int sprites) {
    capacity_ = std::max({capacity_, sprites, INITIAL_SPRITES});
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_) * SPRITE_BYTES, nullptr, GL_STREAM_DRAW);
    used_ = 0;
}

void PointSprites::upload(const std::vector<PointSprite>& points) {
    if (points.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const int count = int(points.size());
    // A fresh store only once the old one is full, as the triangles' stream does.
    if (used_ + count > capacity_) orphan(count);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(used_) * SPRITE_BYTES, GLsizeiptr(count) * SPRITE_BYTES,
                    points.data());
    uploadedAt_ = used_;
    used_ += count;
}

void PointSprites::bind(const int viewport[4]) {
    const int margin = marginFor(viewport);
    const float left = float(viewport[0] - margin), bottom = float(viewport[1] - margin);
    const float w = std::max(1.0f, float(viewport[2] + 2 * margin)),
                h = std::max(1.0f, float(viewport[3] + 2 * margin));
    // Framebuffer pixels to the clip space of the widened viewport.
    float projection[16] = {};
    projection[0] = 2.0f / w;
    projection[5] = 2.0f / h;
    projection[10] = -1.0f;
    projection[12] = -1.0f - 2.0f * left / w;
    projection[13] = -1.0f - 2.0f * bottom / h;
    projection[15] = 1.0f;
    glViewport(viewport[0] - margin, viewport[1] - margin, viewport[2] + 2 * margin,
               viewport[3] + 2 * margin);
    glUseProgram(program_);
    glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, projection);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(ATTRIB_INVERSE);
    glEnableVertexAttribArray(ATTRIB_AXES);
    const GLintptr base = GLintptr(uploadedAt_) * SPRITE_BYTES;
    const auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + GLintptr(offset)); };
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_POSITION, 4, GL_FLOAT, GL_FALSE, SPRITE_BYTES,
                          at(offsetof(PointSprite, x)));
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, SPRITE_BYTES,
                          at(offsetof(PointSprite, color)));
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_TEX_COORD, 4, GL_FLOAT, GL_FALSE, SPRITE_BYTES,
                          at(offsetof(PointSprite, u)));
    glVertexAttribPointer(ATTRIB_INVERSE, 4, GL_FLOAT, GL_FALSE, SPRITE_BYTES,
                          at(offsetof(PointSprite, inverse)));
    glVertexAttribPointer(ATTRIB_AXES, 4, GL_FLOAT, GL_FALSE, SPRITE_BYTES, at(offsetof(PointSprite, axes)));
}

void PointSprites::unbind(const int viewport[4]) {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDisableVertexAttribArray(ATTRIB_INVERSE);
    glDisableVertexAttribArray(ATTRIB_AXES);
}

void PointSprites::draw(int first, int count) {
    glDrawArrays(GL_POINTS, first, count);
}

} // namespace plat
