/*
 * Shows one rectangle of a texture as a quad of two triangles that is kept finished in quad_.
 * Setters write their new state and then refresh just the vertex fields it touches, through
 * updatePositions, updateTexCoords and updateColor; draw submits the stored vertices as they are.
 * Code that changes the rectangle, offset, flips, colour or texture must therefore run the
 * matching refresh, or the old picture stays on screen.
 */
#include "plat/Sprite.h"

#include "plat/Log.h"
#include "plat/SpriteFrameCache.h"

#include <utility>

namespace plat {

namespace {

// Corner order of the quad's six vertices: two triangles over bottom-left, bottom-right, top-left, top-right.
constexpr int BL[] = {0}, BR[] = {1, 4}, TL[] = {2, 3}, TR[] = {5};

// Two corners occur in both triangles, so both copies are written alike.
template <size_t N, class F> void forCorner(Vertex* quad, const int (&indices)[N], F&& set) {
    for (int i : indices)
        set(quad[i]);
}

} // namespace

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& imagePath) {
    Texture2D* texture = TextureCache::getInstance().addImage(imagePath);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture,
                             Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeAutoreleased<Sprite>(texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        plat::log("Sprite::createWithSpriteFrameName ~~ no sprite frame (%s)", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    return init(nullptr, Rect(), false);
}

bool Sprite::init(Texture2D* texture, const Rect& rect, bool rotated) {
    anchor_ = Vec2(0.5f, 0.5f);
    setTexture(texture);
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!frame) return false;
    anchor_ = Vec2(0.5f, 0.5f);
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
    // Premultiplied pictures already carry their alpha in the colour.
    blend_ = texture && texture->hasPremultipliedAlpha()
                 ? BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_ALPHA}
                 : BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    // Coordinates are fractions of the texture's size and colours depend on its premultiplication,
    // so both go stale with a new texture; rect_ is left as it was.
    updateTexCoords();
    updateColor();
}

// An untrimmed size counts only if both sides are positive; otherwise the rectangle's own size
// becomes the content size.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    frameOffset_ = Vec2();
    setContentSize(untrimmedSize.width > 0 && untrimmedSize.height > 0 ? untrimmedSize : rect.size);
    updatePositions();
    updateTexCoords();
    updateColor();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = RefPtr<SpriteFrame>(frame);
    // With the same texture this is skipped, which also leaves blend_ alone.
    if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow setTextureRect, which resets the offset to zero; the positions it worked out are
    // then redone.
    frameOffset_ = frame->getOffset();
    updatePositions();
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updatePositions();
    updateTexCoords();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updatePositions();
    updateTexCoords();
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    updateColor();
}

void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateColor();
}

void Sprite::updatePositions() {
    // The trimmed piece sits inside the untrimmed box (the content size); flipping mirrors its place too.
    const float w = rect_.size.width, h = rect_.size.height;
    // Width 100, offset 10 and a 60 wide piece start at 10, or flipped at 30. The vertical offset
    // is counted from the top of the box: height 80, offset 5 and a 50 high piece start at 25, or
    // flipped at 5.
    const float x0 = flipX_ ? contentSize_.width - frameOffset_.x - w : frameOffset_.x;
    const float y0 = flipY_ ? frameOffset_.y : contentSize_.height - frameOffset_.y - h;
    const float x1 = x0 + w, y1 = y0 + h;
    forCorner(quad_, BL, [&](Vertex& v) { v.x = x0, v.y = y0; });
    forCorner(quad_, BR, [&](Vertex& v) { v.x = x1, v.y = y0; });
    forCorner(quad_, TL, [&](Vertex& v) { v.x = x0, v.y = y1; });
    forCorner(quad_, TR, [&](Vertex& v) { v.x = x1, v.y = y1; });
}

void Sprite::updateTexCoords() {
    // Avoids dividing by zero and keeps the old coordinates; setTexture calls this again once
    // there is a texture.
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return;
    const float W = float(texture_->getPixelsWide()), H = float(texture_->getPixelsHigh());
    const Rect& r = rect_;
    if (rectRotated_) {
        // Stored a quarter turn clockwise: the picture's left column is the stored top row.
        float left = r.getMinX() / W, right = (r.getMinX() + r.size.height) / W;
        // The rectangle's size is that of the upright picture, so its width runs down the texture
        // and its height across: 30 by 40 covers 40 texels across and 30 down.
        float top = r.getMinY() / H, bottom = (r.getMinY() + r.size.width) / H;
        // The picture's left and right lie along v here, so a horizontal flip swaps top and
        // bottom.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        forCorner(quad_, BL, [&](Vertex& v) { v.u = left, v.v = top; });
        forCorner(quad_, BR, [&](Vertex& v) { v.u = left, v.v = bottom; });
        forCorner(quad_, TL, [&](Vertex& v) { v.u = right, v.v = top; });
        forCorner(quad_, TR, [&](Vertex& v) { v.u = right, v.v = bottom; });
        return;
    }
    float left = r.getMinX() / W, right = r.getMaxX() / W;
    float top = r.getMinY() / H, bottom = r.getMaxY() / H;
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    forCorner(quad_, BL, [&](Vertex& v) { v.u = left, v.v = bottom; });
    forCorner(quad_, BR, [&](Vertex& v) { v.u = right, v.v = bottom; });
    forCorner(quad_, TL, [&](Vertex& v) { v.u = left, v.v = top; });
    forCorner(quad_, TR, [&](Vertex& v) { v.u = right, v.v = top; });
}

void Sprite::updateColor() {
    Color4B c{color_.r, color_.g, color_.b, opacity_};
    // With premultiplied alpha the fade must darken the colour too.
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        // Red 200 at opacity 128 gives 100; the product is an int, so it does not overflow a byte
        // before the division.
        c.r = uint8_t(color_.r * opacity_ / 255);
        c.g = uint8_t(color_.g * opacity_ / 255);
        c.b = uint8_t(color_.b * opacity_ / 255);
    }
    for (Vertex& v : quad_)
        v.color = c;
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld) {
    DrawState state;
    // Without a texture this is null, for which GLBackend binds its white one.
    state.texture = texture_.get();
    state.program = getShaderProgram();
    state.blend = blend_;
    renderer.submit(state, toWorld, quad_, 6);
}

} // namespace plat
