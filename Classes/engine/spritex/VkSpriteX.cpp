/*
 * A scene node that plays the frame sequences of an SPXData and draws the current frame. doUpdate
 * turns passed time into steps of nextFrame, which moves the position in the sequence and then
 * tells the registered listeners. Drawing, bounds, collisions and reference points all go through
 * getCurrentFrameIndex, which maps action and position to a frame of the data, so they agree on
 * what is shown.
 */
#include "engine/spritex/VkSpriteX.h"

#include "engine/spritex/SPXData.h"

#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"

#include <cmath>
#include <cstdio>

namespace {
// draw works out the vertex count from this, so the arrays SPXData hands out must hold as many
// vertices for each tile.
constexpr int kVerticesPerTile = 6;

// Moves a rectangle by the node position cut to whole units toward zero.
plat::Rect offsetTruncated(plat::Rect rect, const plat::Vec2& position) {
    // Cutting goes toward zero on both sides: 1.5 becomes 1 and -1.5 becomes -1, where rounding
    // down would give -2.
    rect.origin.x += std::trunc(position.x);
    rect.origin.y += std::trunc(position.y);
    return rect;
}
} // namespace

// Plain pointers to the targets, against the house rule on purpose: a target is the node that owns this
// sprite (its parent or above), and a reference from the sprite back to it would keep both alive in a circle.
struct VkSpriteX::Listeners {
    plat::Ref* pointTarget = nullptr;
    PointListener pointListener;
    int pointIndex = 0;
    plat::Ref* rectTarget = nullptr;
    RectListener rectListener;
    int rectIndex = 0;
};

VkSpriteX::VkSpriteX() = default;
VkSpriteX::~VkSpriteX() = default;

VkSpriteX* VkSpriteX::createSpriteX(SPXData* data) {
    return plat::makeAutoreleased<VkSpriteX>(data);
}

bool VkSpriteX::init(SPXData* spx) {
    setData(spx);
    setAnchorPoint(plat::Vec2(0, 0));
    setShaderProgram(plat::ShaderCache::getInstance().getBuiltinProgram());
    return true;
}

// Brings a used sprite back to its starting state, but only if the caller holds the sole reference
// and it has neither parent nor children; otherwise nothing changes. Data and texture are not set
// here, so a field added to the class may need a line here too.
bool VkSpriteX::renew() {
    if (getReferenceCount() != 1 || getParent() || getChildrenCount() != 0) return false;
    // Whatever ran on the look before it was kept stops now, as it would have with the look.
    cleanup();
    plat::ShaderProgram* const builtin = plat::ShaderCache::getInstance().getBuiltinProgram();
    resetForReuse();
    blendFunc = plat::BlendFunc{plat::blend::ONE, plat::blend::ONE_MINUS_SRC_ALPHA};
    action = 0;
    frame = 0;
    frameFrequency = 24;
    frequencyScale = 1;
    // Must match the frequency and scale above, as the setters that normally work it out aren't
    // called.
    frameInterval = 1.0f / 24;
    elapsed = 0;
    mirror = false;
    finalHold = false;
    listeners.reset();
    setAnchorPoint(plat::Vec2(0, 0));
    if (getShaderProgram() != builtin) setShaderProgram(builtin);
    return true;
}

// Keeps the texture in step with the data; null clears both. Action and frame stay as they are.
void VkSpriteX::setData(SPXData* spx) {
    data = spx;
    texture = data ? data->getTexture2D() : nullptr;
}

void VkSpriteX::setAction(int a) {
    action = a;
    frame = 0;
}

// At 24 frames a second and a scale of 2 the interval is 1/48 second. Both setters repeat the
// formula, so either can be called first.
void VkSpriteX::setFrameFrequency(float f) {
    frameFrequency = f;
    frameInterval = 1.0f / frameFrequency / frequencyScale;
}

void VkSpriteX::setFrameFrequencyScale(float s) {
    frequencyScale = s;
    frameInterval = 1.0f / frameFrequency / frequencyScale;
}

// The rest is carried over to the next call: from 0, a dt of 0.1 at 1/24 second gives two steps
// and leaves about 0.017. A long dt steps through each frame in between, so listeners miss none.
void VkSpriteX::doUpdate(float dt) {
    elapsed += dt;
    // A zero or broken interval would never let the loop end.
    if (!(frameInterval > 0) || !std::isfinite(frameInterval)) return;
    while (elapsed >= frameInterval) {
        nextFrame();
        elapsed -= frameInterval;
    }
}

// In a sequence of 4, the step after position 3 goes back to 0, or stays at 3 with finalHold.
// Listeners run after the move and so see the new frame; they also run on each step of a held
// frame.
void VkSpriteX::nextFrame() {
    const int length = data ? data->getSequenceLength(action) : 0;
    ++frame;
    if (frame >= length) frame = finalHold ? length - 1 : 0;
    if (!listeners) return;
    if (listeners->pointListener) {
        // The listener gets the address of a local, so it must copy the point if it wants to keep
        // it.
        plat::Vec2 point;
        if (getReferencePoint(listeners->pointIndex, point))
            listeners->pointListener(listeners->pointTarget, this, &point);
    }
    if (listeners->rectListener) {
        plat::Rect rect;
        if (getCollision(listeners->rectIndex, rect))
            listeners->rectListener(listeners->rectTarget, this, &rect);
    }
}

bool VkSpriteX::isFinalFrame() const {
    return data && frame + 1 == data->getSequenceLength(action);
}

// Gives -1 without data or when the sequence names a frame beyond the table. draw relies on this:
// an index of 0 or more means that data is set.
int VkSpriteX::getCurrentFrameIndex() const {
    if (!data) return -1;
    const int index = data->getSequenceFrame(action, frame);
    return index < data->getTotalFrameCount() ? index : -1;
}

bool VkSpriteX::getFrameBounds(plat::Rect& rect) const {
    return getFrameBounds(getCurrentFrameIndex(), rect);
}

// On failure rect is left untouched, as in the collision and point queries.
bool VkSpriteX::getFrameBounds(int frameIndex, plat::Rect& rect) const {
    plat::Rect local;
    if (!data || !data->getFrameBounds(frameIndex, local)) return false;
    rect = offsetTruncated(local, getPosition());
    return true;
}

bool VkSpriteX::getCollision(int i, plat::Rect& rect) const {
    plat::Rect local;
    if (!data || !data->getCollision(getCurrentFrameIndex(), i, local)) return false;
    rect = offsetTruncated(local, getPosition());
    return true;
}

// Adds the exact position, unlike the rectangles: at x = 10.7 a local 3 gives 13.7 here, but 13
// for a rectangle.
bool VkSpriteX::getReferencePoint(int i, plat::Vec2& point) const {
    plat::Vec2 local;
    if (!data || !data->getReferencePoint(getCurrentFrameIndex(), i, local)) return false;
    point = local + getPosition();
    return true;
}

// There is one point listener and one rectangle listener; registering again replaces the old one.
// The index picks the point that nextFrame looks up on each new frame, and frames without it make
// no call.
void VkSpriteX::registerPointListener(plat::Ref* target, PointListener callback, int index) {
    if (!listeners) listeners = std::make_unique<Listeners>();
    listeners->pointTarget = target;
    listeners->pointListener = std::move(callback);
    listeners->pointIndex = index;
}

void VkSpriteX::registerRectListener(plat::Ref* target, RectListener callback, int index) {
    if (!listeners) listeners = std::make_unique<Listeners>();
    listeners->rectTarget = target;
    listeners->rectListener = std::move(callback);
    listeners->rectIndex = index;
}

// The node keeps alpha apart from the color, so the fourth value goes to the opacity.
void VkSpriteX::setColor(float r, float g, float b, float a) {
    setColor(plat::Color3B{plat::unitToByte(r), plat::unitToByte(g), plat::unitToByte(b)});
    setOpacity(plat::unitToByte(a));
}

void VkSpriteX::draw(plat::Renderer& renderer, const plat::Affine& toWorld) {
    if (!getShaderProgram()) {
        char text[160];
        std::snprintf(text, sizeof text, "%s function:%s line:%d",
                      "jni/../../Classes/engine/spritex/VkSpriteX", "draw", 90);
        plat::messageBox(text, "Assert error");
        return;
    }
    const int index = getCurrentFrameIndex();
    const int tiles = index >= 0 ? data->getTileCount(index) : 0;
    if (tiles == 0) {
        renderer.countEmptyDraw();
        return;
    }
    const plat::Color3B& tint = getColor();
    plat::VertexView view;
    view.count = tiles * kVerticesPerTile;
    // Only the positions depend on mirror; the texture coordinates are the same either way, so
    // both arrays must keep the same vertex order.
    view.positions = data->getFrameVertices(index, mirror);
    view.texCoords = data->getFrameTexCoords(index);
    // Every vertex has the node's tint and opacity, given once as bytes.
    view.constantColor = plat::Color4B{tint.r, tint.g, tint.b, getOpacity()};
    plat::DrawState state;
    state.texture = texture.get();
    state.program = getShaderProgram();
    state.blend = blendFunc;
    renderer.submit(state, toWorld, view);
}
