/*
 * Darkens the canvas around one lit rectangle and routes touches by whether they fall inside it.
 * getDarkRects splits the dark area into up to four strips, and draw turns them into triangles.
 * Between onEnter and onExit the layer is registered for touches; onTouchBegan hands the location
 * to takeTouch, whose result tells whether the touch is taken. The takeTouch versions here call
 * runNextStep for a point in the light.
 */
#include "menu/Backdrop.h"

#include "plat/Director.h"
#include "plat/Touch.h"
#include "plat/TouchDispatcher.h"

bool Backdrop::init(const TeacherLight& start) {
    if (!plat::Layer::init()) return false;
    setContentSize(plat::Size(plat::kCanvasWidth, plat::kCanvasHeight));
    setLightRect(start);
    return true;
}

// Height comes before width here, the reverse of plat::Rect, and swapped arguments would still
// compile.
void Backdrop::setLightRect(const plat::Vec2& origin, float height, float width) {
    light = TeacherLight{origin, height, width};
}

bool Backdrop::isInLight(const plat::Vec2& point) const {
    if (light.width <= 0 || light.height <= 0) return false;
    return plat::Rect(light.origin.x, light.origin.y, light.width, light.height).containsPoint(point);
}

std::vector<plat::Rect> Backdrop::getDarkRects() const {
    // This height and the next are switches compared exactly, so set them from the constants. They
    // are tested first, so the light's origin and width then do not matter.
    if (light.height == kAllDarkHeight) return {plat::Rect(0, 0, 500, 900)};
    if (light.height == kNoDarkHeight) return {};
    const float W = plat::kCanvasWidth, H = plat::kCanvasHeight;
    const float x = light.origin.x, y = light.origin.y, w = light.width, h = light.height;
    // The strips above and below span the full width, and the side strips are only as tall as the
    // light, so none overlap and blend twice. On a canvas 800 by 480, a light at (100, 100), 200
    // wide and 50 high, gives 800 by 330 above, 800 by 100 below, 100 by 50 left and 500 by 50
    // right.
    const plat::Rect around[] = {
        plat::Rect(0, y + h, W, H - (y + h)),
        plat::Rect(0, 0, W, y),
        plat::Rect(0, y, x, h),
        plat::Rect(x + w, y, W - (x + w), h),
    };
    // A light reaching past the canvas edge leaves nothing to darken on that side.
    std::vector<plat::Rect> rects;
    for (const plat::Rect& r : around)
        if (r.size.width > 0 && r.size.height > 0) rects.push_back(r);
    return rects;
}

void Backdrop::onEnter() {
    plat::Layer::onEnter();
    plat::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void Backdrop::onExit() {
    // Undoes the registration made in onEnter, so the dispatcher no longer calls a layer that has
    // left the scene.
    plat::Director::getInstance().getTouchDispatcher().removeTargetedDelegate(this);
    plat::Layer::onExit();
}

void Backdrop::draw(plat::Renderer& renderer, const plat::Affine& toWorld) {
    const std::vector<plat::Rect> rects = getDarkRects();
    if (rects.empty()) return;
    const plat::Color4B dark{0, 0, 0, plat::unitToByte(kDarkAlpha)};
    vertices.clear();
    for (const plat::Rect& r : rects) {
        const plat::Vertex bl{r.getMinX(), r.getMinY(), dark}, br{r.getMaxX(), r.getMinY(), dark},
            tl{r.getMinX(), r.getMaxY(), dark}, tr{r.getMaxX(), r.getMaxY(), dark};
        // Two triangles share the diagonal from br to tl, so each strip takes six vertices and
        // four strips take 24.
        vertices.insert(vertices.end(), {bl, br, tl, tl, br, tr});
    }
    plat::DrawState state;
    state.blend = plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA};
    renderer.submit(state, toWorld, vertices.data(), int(vertices.size()));
}

bool Backdrop::onTouchBegan(plat::Touch* touch, plat::Event*) {
    return takeTouch(touch->getLocation());
}

void Backdrop::runNextStep() {
    // Only while it is shown: a backdrop taken off its tutorial moves nothing on.
    if (nextStep && getParent()) nextStep();
}

// The menu tutorials take every touch; one in the light moves on.
bool BackdropDengLu::takeTouch(const plat::Vec2& point) {
    if (isInLight(point)) runNextStep();
    return true;
}

bool BackdropZhuangBei::takeTouch(const plat::Vec2& point) {
    if (isInLight(point)) runNextStep();
    return true;
}

bool BackdropZhuangBeiJieShao::takeTouch(const plat::Vec2& point) {
    if (isInLight(point)) runNextStep();
    return true;
}

// The battle's backdrop takes touches only during a lesson, so that the steering gets them otherwise.
bool BackdropBattle::takeTouch(const plat::Vec2& point) {
    // Tested before the light, so outside a lesson even a touch in the light does not run the next
    // step.
    if (!getTeacherEnent()) return false;
    if (isInLight(point)) runNextStep();
    return true;
}
