#include "ui/VkFocus.h"

#include "plat/Director.h"
#include "plat/Menu.h"
#include "plat/Scene.h"
#include "ui/VkButton.h"
#include "ui/VkFocusRing.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

plat::Rect canvasRect(const plat::Node* node, const plat::Rect& local) {
    const plat::Vec2 a = node->convertToWorldSpace(local.origin);
    const plat::Vec2 b = node->convertToWorldSpace(plat::Vec2(local.getMaxX(), local.getMaxY()));
    return plat::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool visibleUpToRoot(const plat::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool onCanvas(const plat::Rect& r) {
    const plat::Vec2 centre(r.getMidX(), r.getMidY());
    return r.size.width > 0 && r.size.height > 0 &&
           plat::Rect(0, 0, plat::kCanvasWidth, plat::kCanvasHeight).containsPoint(centre);
}

void collectButtons(plat::Node* node, std::vector<VkFocus::Target>& out) {
    for (plat::Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<VkButton*>(child)) {
            plat::Rect local;
            if (button->isPressable() && button->getTouchRect(local)) {
                const plat::Rect rect = canvasRect(button, local);
                if (onCanvas(rect)) out.push_back({button, rect});
            }
            continue;
        }
        collectButtons(child, out);
    }
}

void collectMenuItems(plat::Node* node, std::vector<VkFocus::Target>& out) {
    for (plat::Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<plat::MenuItem*>(child)) {
            if (item->isEnabled() && visibleUpToRoot(item) && item->getParent()) {
                const plat::Rect rect = canvasRect(item->getParent(), item->rect());
                if (onCanvas(rect)) out.push_back({item, rect});
            }
            continue;
        }
        collectMenuItems(child, out);
    }
}

// The scene's layer stacks, the one drawn last first.
std::vector<VkUILayerManager*> layerStacks(plat::Scene* scene) {
    std::vector<VkUILayerManager*> stacks;
    for (plat::Node* child : scene->getChildren())
        if (auto* stack = dynamic_cast<VkUILayerManager*>(child)) stacks.insert(stacks.begin(), stack);
    return stacks;
}

// What the keys can reach: the buttons of the screen on top and its layer, or the layer on top that keeps
// touches from the ones below while it offers nothing to press (a notice that any tap closes).
struct Screen {
    std::vector<VkFocus::Target> targets;
    VkUILayer* layer = nullptr;
    VkUILayer* blocker = nullptr;
};

void sortReadingOrder(std::vector<VkFocus::Target>& targets);

Screen screenOnTop(plat::Scene* scene) {
    Screen screen;
    if (!scene) return screen;
    for (VkUILayerManager* stack : layerStacks(scene)) {
        const std::vector<VkUILayer*> layers = stack->getLayers();
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            VkUILayer* layer = *it;
            if (layer->getIsDead() || !visibleUpToRoot(layer)) continue;
            collectButtons(layer, screen.targets);
            collectMenuItems(layer, screen.targets);
            if (!screen.targets.empty()) {
                screen.layer = layer;
                sortReadingOrder(screen.targets);
                return screen;
            }
            // A screen without buttons that keeps touches from the ones below keeps the keys from them too.
            if (layer->getIsShieldEvent()) {
                screen.blocker = layer;
                return screen;
            }
        }
    }
    collectMenuItems(scene, screen.targets);
    sortReadingOrder(screen.targets);
    return screen;
}

void sortReadingOrder(std::vector<VkFocus::Target>& targets) {
    // Rows first (higher on the canvas comes first), then left to right; buttons a few units apart share a
    // row.
    std::stable_sort(targets.begin(), targets.end(), [](const VkFocus::Target& a, const VkFocus::Target& b) {
        const float ay = a.rect.getMidY(), by = b.rect.getMidY();
        if (std::abs(ay - by) > 12) return ay > by;
        return a.rect.getMidX() < b.rect.getMidX();
    });
}

plat::Scene* runningScene() {
    return plat::Director::getInstance().getRunningScene();
}

int indexOf(const std::vector<VkFocus::Target>& targets, const plat::Node* node) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].node == node) return int(i);
    return -1;
}

// The focused target among the current ones, after putting the focus on the default when none is focused.
int focusedIndex(VkFocusRing* ring, const std::vector<VkFocus::Target>& targets, VkUILayer* layer) {
    int index = indexOf(targets, ring->getTarget());
    if (index < 0 && layer) index = indexOf(targets, layer->getDefaultFocus());
    if (index < 0) index = 0;
    ring->setTarget(targets[size_t(index)].node, targets[size_t(index)].rect);
    return index;
}

} // namespace

std::vector<VkFocus::Target> VkFocus::targets(plat::Scene* scene, VkUILayer** layerOut) {
    Screen screen = screenOnTop(scene);
    if (layerOut) *layerOut = screen.layer;
    return std::move(screen.targets);
}

int VkFocus::nextInDirection(const std::vector<plat::Rect>& rects, int from, int dx, int dy) {
    if (from < 0 || from >= int(rects.size())) return -1;
    const plat::Vec2 origin(rects[size_t(from)].getMidX(), rects[size_t(from)].getMidY());
    int best = -1;
    float bestCost = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (int(i) == from) continue;
        const float ox = rects[i].getMidX() - origin.x, oy = rects[i].getMidY() - origin.y;
        const float along = ox * float(dx) + oy * float(dy);
        const float sideways = std::abs(ox * float(dy) - oy * float(dx));
        // Only what lies within a wide cone of the direction counts: a row slightly out of line is not "up".
        if (along <= 1 || sideways > 2 * along) continue;
        const float cost = along + 2 * sideways;
        if (cost < bestCost) {
            bestCost = cost;
            best = int(i);
        }
    }
    return best;
}

void VkFocus::move(int dx, int dy) {
    plat::Scene* scene = runningScene();
    VkUILayer* layer = nullptr;
    const std::vector<Target> found = targets(scene, &layer);
    VkFocusRing* ring = found.empty() ? nullptr : VkFocusRing::of(scene);
    if (!ring) return;
    const bool wasShown = ring->isShown() && indexOf(found, ring->getTarget()) >= 0;
    ring->setShown(true);
    const int from = focusedIndex(ring, found, layer);
    // The first key only shows where the focus is.
    if (!wasShown) return;
    std::vector<plat::Rect> rects;
    for (const Target& t : found)
        rects.push_back(t.rect);
    const int to = nextInDirection(rects, from, dx, dy);
    if (to >= 0) ring->setTarget(found[size_t(to)].node, found[size_t(to)].rect);
}

std::optional<plat::Vec2> VkFocus::pressPoint() {
    plat::Scene* scene = runningScene();
    const Screen screen = screenOnTop(scene);
    const std::vector<Target>& found = screen.targets;
    VkUILayer* layer = screen.layer;
    // A notice that closes on any tap has nothing to focus: a key taps it where it stands.
    if (found.empty() && screen.blocker) return screen.blocker->convertToWorldSpace(plat::Vec2());
    VkFocusRing* ring = found.empty() ? nullptr : VkFocusRing::of(scene);
    if (!ring) return std::nullopt;
    ring->setShown(true);
    const Target& target = found[size_t(focusedIndex(ring, found, layer))];
    return plat::Vec2(target.rect.getMidX(), target.rect.getMidY());
}

std::optional<plat::Vec2> VkFocus::backPoint() {
    const Screen screen = screenOnTop(runningScene());
    const std::vector<Target>& found = screen.targets;
    VkUILayer* layer = screen.layer;
    if (found.empty() && screen.blocker) return screen.blocker->convertToWorldSpace(plat::Vec2());
    VkButton* back = layer ? layer->getBackButton() : nullptr;
    const int index = back ? indexOf(found, back) : -1;
    if (index < 0) return std::nullopt;
    return plat::Vec2(found[size_t(index)].rect.getMidX(), found[size_t(index)].rect.getMidY());
}

void VkFocus::hide() {
    plat::Scene* scene = runningScene();
    if (!scene) return;
    for (plat::Node* child : scene->getChildren())
        if (auto* ring = dynamic_cast<VkFocusRing*>(child)) ring->setShown(false);
}
