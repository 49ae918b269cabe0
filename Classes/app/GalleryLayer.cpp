#include "app/GalleryLayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/Director.h"
#include "plat/Label.h"
#include "plat/Log.h"

#include <algorithm>

namespace {
constexpr plat::Color4B kBackdrop{34, 36, 40, 255};
constexpr float kMargin = 12;
// The caption's band at the top of the canvas, kept free of the item.
constexpr float kCaptionBand = 56;
constexpr float kCaptionFontSize = 22;
const char* const kTimerKey = "gallery-step";

plat::Rect unite(const plat::Rect& a, const plat::Rect& b) {
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    return plat::Rect(minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX,
                      std::max(a.getMaxY(), b.getMaxY()) - minY);
}

// The union of the non-empty frame bounds of the sprite's action, in its own space (it stands at the origin).
bool actionBounds(VkSpriteX* sprite, plat::Rect& bounds) {
    bool found = false;
    const int length = sprite->getData()->getSequenceLength(sprite->getAction());
    for (int frame = 0; frame < length; ++frame) {
        sprite->setFrame(frame);
        plat::Rect rect;
        if (!sprite->getFrameBounds(rect) || rect.size.width <= 0 || rect.size.height <= 0) continue;
        bounds = found ? unite(bounds, rect) : rect;
        found = true;
    }
    sprite->setFrame(0);
    return found;
}

// The box around the skeleton's visible slots as they were last written, in the sprite's own space.
bool visibleSlotBounds(const BonySprite* sprite, plat::Rect& bounds) {
    bool found = false;
    for (const BoneVertex& vertex : sprite->getVertexBuffer()) {
        if (vertex.a == 0) continue;
        const plat::Rect point(vertex.x, vertex.y, 0, 0);
        bounds = found ? unite(bounds, point) : point;
        found = true;
    }
    return found && bounds.size.width > 0 && bounds.size.height > 0;
}
} // namespace

GalleryLayer* GalleryLayer::create(std::vector<GalleryStep> steps) {
    return plat::makeAutoreleased<GalleryLayer>(std::move(steps));
}

bool GalleryLayer::init(std::vector<GalleryStep> steps) {
    if (!plat::LayerColor::init(kBackdrop)) return false;
    steps_ = std::move(steps);
    const plat::Size& canvas = plat::Director::getInstance().getWinSize();
    label_ = plat::Label::create("", "Arial", kCaptionFontSize);
    if (label_) {
        label_->setPosition(canvas.width / 2, canvas.height - kCaptionBand / 2);
        addChild(label_, 1);
    }
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void GalleryLayer::onEnter() {
    plat::LayerColor::onEnter();
    // The update traversal is what advances the SPX frames of the item.
    scheduleUpdate();
    if (current_ < 0) next();
    restartTimer();
}

void GalleryLayer::onExit() {
    unscheduleUpdate();
    unschedule(kTimerKey);
    plat::LayerColor::onExit();
}

bool GalleryLayer::onTouchBegan(plat::Touch*, plat::Event*) {
    next();
    // A tap gives the new step its full time on screen.
    restartTimer();
    return true;
}

void GalleryLayer::restartTimer() {
    schedule([this](float) { next(); }, kStepSeconds, kTimerKey);
}

void GalleryLayer::next() {
    const int count = int(steps_.size());
    for (int tried = 1; tried <= count; ++tried) {
        const int step = (current_ + tried) % count;
        if (show(step)) return;
    }
    if (item_) removeChild(item_);
    item_ = nullptr;
    current_ = -1;
    if (label_) label_->setString("nothing to show");
}

bool GalleryLayer::show(int step) {
    const GalleryStep& entry = steps_[size_t(step)];
    plat::Node* item = entry.kind == GalleryStep::Kind::Spx ? makeSpx(entry) : makeSkeleton(entry);
    if (!item) {
        plat::log("gallery: %s %s cannot be shown, skipped",
                  entry.kind == GalleryStep::Kind::Spx ? "spx" : "skeleton", entry.key.c_str());
        return false;
    }
    current_ = step;
    if (label_) label_->setString(GalleryCatalog::labelOf(entry));
    return true;
}

plat::Node* GalleryLayer::makeSpx(const GalleryStep& step) {
    VkSpriteX* sprite = ResourcesManager::getInstance()->getSpriteX(step.key);
    if (!sprite) return nullptr;
    if (item_) removeChild(item_);
    sprite->setAction(step.index);
    plat::Rect bounds;
    const bool bounded = actionBounds(sprite, bounds);
    addChild(sprite);
    item_ = sprite;
    place(sprite, bounded ? &bounds : nullptr);
    return sprite;
}

plat::Node* GalleryLayer::makeSkeleton(const GalleryStep& step) {
    BonySprite* sprite = ResourcesManager::getInstance()->getSpine2D(step.key);
    if (!sprite) return nullptr;
    if (item_) removeChild(item_);
    // Before entering the scene the name is remembered and played once the sprite is built.
    if (!step.animation.empty()) sprite->setAnimation(step.animation);
    addChild(sprite);
    item_ = sprite;
    // Pose the first frame now so that the slots' extent is known before the first draw.
    sprite->updateSprite(0);
    sprite->updateSlots();
    plat::Rect bounds;
    place(sprite, visibleSlotBounds(sprite, bounds) ? &bounds : nullptr);
    return sprite;
}

void GalleryLayer::place(plat::Node* item, const plat::Rect* bounds) {
    const plat::Size& canvas = plat::Director::getInstance().getWinSize();
    const plat::Rect area(kMargin, kMargin, canvas.width - 2 * kMargin,
                          canvas.height - kCaptionBand - kMargin);
    plat::Vec2 middle;
    float scale = 1;
    if (bounds) {
        middle = plat::Vec2(bounds->getMidX(), bounds->getMidY());
        scale =
            std::min({1.0f, area.size.width / bounds->size.width, area.size.height / bounds->size.height});
    }
    item->setScale(scale);
    item->setPosition(plat::Vec2(area.getMidX(), area.getMidY()) - middle * scale);
}
