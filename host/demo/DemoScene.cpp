// The demonstration scene: a gradient sky, a field of twinkling stars, a turning ring, comets, a title, a
// gold star that follows the player's finger and a gem button that chimes and bursts into sparks. Everything
// is laid out from a fixed seed so every run looks the same.

#include "DemoScene.h"

#include "DemoArt.h"
#include "DemoFollowerLayer.h"

#include "plat/Actions.h"
#include "plat/AudioEngine.h"
#include "plat/Label.h"
#include "plat/LayerGradient.h"
#include "plat/Log.h"
#include "plat/MenuItemImage.h"
#include "plat/ParticleSystem.h"
#include "plat/Scene.h"
#include "plat/Sprite.h"

#include <cmath>
#include <cstdint>

namespace plat {

namespace {

constexpr float kWidth = kCanvasWidth, kHeight = kCanvasHeight;
constexpr int kFieldStars = 160;
constexpr int kRingStars = 12;
constexpr int kComets = 4;

// A small fixed-seed generator of the scene's own, so the layout never depends on the game's random numbers.
class LayoutRandom {
public:
    float next() {
        // The multiplication wraps at 64 bits by design. The top 24 bits divided by 2^24 give a
        // value from 0 up to but not including 1, which a float holds exactly. Every call advances
        // the state, so an added or removed draw changes all the values after it.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return float(state_ >> 40) / float(1 << 24);
    }
    float between(float low, float high) { return low + (high - low) * next(); }

private:
    uint64_t state_ = 0x5eedULL;
};

const Color3B kPalette[] = {
    {255, 255, 255}, {170, 230, 255}, {210, 180, 255}, {255, 236, 170}, {150, 255, 220}};

Sprite* makeStar(Texture2D* texture, const Color3B& color, float scale, const Vec2& position) {
    Sprite* star = Sprite::createWithTexture(texture);
    if (!star) return nullptr;
    // Added light: overlapping stars brighten each other instead of hiding each other.
    star->setBlendFunc(BlendFunc{blend::ONE, blend::ONE});
    star->setColor(color);
    star->setScale(scale);
    star->setPosition(position);
    return star;
}

void addStarField(Node* parent, Texture2D* texture, LayoutRandom& random) {
    for (int i = 0; i < kFieldStars; ++i) {
        // The 5 must match the number of entries in kPalette.
        const Color3B color = kPalette[i % 5];
        Sprite* star = makeStar(texture, color, random.between(0.12f, 0.45f),
                                Vec2(random.between(8, kWidth - 8), random.between(8, kHeight - 8)));
        if (!star) continue;
        const float blink = random.between(0.6f, 2.2f);
        star->runAction(RepeatForever::create(Sequence::create(
            {FadeTo::create(blink, uint8_t(random.between(40, 120))), FadeTo::create(blink, 255)})));
        const float drift = random.between(2.0f, 5.0f);
        const Vec2 sway(random.between(-14, 14), random.between(-20, 20));
        // The second move undoes the first, so a star returns to its place each cycle instead of
        // wandering off. One at x = 8 with a sway of -14 reaches -6 before it comes back.
        star->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(drift, sway), MoveBy::create(drift, Vec2(-sway.x, -sway.y))})));
        parent->addChild(star, 1);
    }
}

void addRing(Node* parent, Texture2D* texture) {
    Node* ring = Node::create();
    if (!ring) return;
    ring->setPosition(kWidth / 2, 540);
    for (int i = 0; i < kRingStars; ++i) {
        // Twelve stars stand 30 degrees apart; i = 3 lands at 90 degrees, 130 units above the
        // ring's centre.
        const float angle = float(i) * 6.2831853f / kRingStars;
        Sprite* star = makeStar(texture, kPalette[(i % 2) ? 2 : 1], 0.7f,
                                Vec2(std::cos(angle) * 130.0f, std::sin(angle) * 130.0f));
        if (!star) continue;
        // The delay is inside the repeated sequence, so it lengthens every cycle: star 0 pulses
        // every 1.2 s and star 11 every 2.3 s. The pulses therefore keep shifting against each
        // other.
        star->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(0.1f * i), ScaleTo::create(0.6f, 1.0f), ScaleTo::create(0.6f, 0.5f)})));
        ring->addChild(star);
    }
    ring->runAction(RepeatForever::create(RotateBy::create(10.0f, 360.0f)));
    ring->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(2.5f, 1.15f, 0.85f), ScaleTo::create(2.5f, 0.85f, 1.15f)})));
    parent->addChild(ring, 2);
}

void addComets(Node* parent, Texture2D* texture) {
    for (int i = 0; i < kComets; ++i) {
        // Starts 40 units left of the canvas, at heights 760, 610, 460 and 310.
        const Vec2 start(-40.0f, 760.0f - 150.0f * i);
        // Picks palette entries 3, 2, 1 and 3 again for the four comets.
        Sprite* comet = makeStar(texture, kPalette[3 - i % 3], 0.9f, start);
        if (!comet) continue;
        const float cross = 3.0f + 0.7f * i;
        // MoveBy is relative and ends 40 units past the right edge, so the comet must be put back
        // at its start before the next round. The jump comes after the fade-out and stays unseen;
        // the fade-in then restores the opacity.
        comet->runAction(RepeatForever::create(Sequence::create({
            DelayTime::create(0.4f * i),
            FadeIn::create(0.2f),
            Spawn::create(
                {MoveBy::create(cross, Vec2(kWidth + 80.0f, -120.0f)), RotateBy::create(cross, 540.0f)}),
            FadeOut::create(0.2f),
            MoveTo::create(0.0f, start),
        })));
        parent->addChild(comet, 3);
    }
}

void addTitles(Node* parent) {
    if (Label* title = Label::create("Broomstorm", "Arial", 44)) {
        title->setColor(Color3B{255, 226, 140});
        title->setPosition(kWidth / 2, 800);
        title->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(1.2f, 1.06f), ScaleTo::create(1.2f, 1.0f)})));
        parent->addChild(title, 20);
    }
    if (Label* hint = Label::create("drag the gold star, tap the gem", "Arial", 20)) {
        hint->setColor(Color3B{220, 210, 255});
        hint->setOpacity(200);
        hint->setPosition(kWidth / 2, 40);
        parent->addChild(hint, 20);
    }
}

constexpr float kButtonX = 404, kButtonY = 110;

// A short fountain of sparks that removes itself once its last spark has gone.
void burst(Node* parent, const Vec2& at) {
    ParticleSettings settings;
    settings.maxParticles = 60;
    settings.emissionRate = 400;
    // 400 sparks a second for 0.15 s make 60, which is just what maxParticles allows. A longer or
    // denser burst needs a higher limit.
    settings.duration = 0.15f;
    settings.life = 0.7f;
    settings.lifeVar = 0.2f;
    settings.angle = 90;
    // A spread of 180 degrees to either side of 90 sends sparks in all directions; gravity then
    // bends them down.
    settings.angleVar = 180;
    settings.speed = 170;
    settings.speedVar = 60;
    settings.gravity = Vec2(0, -240);
    settings.startSize = 22;
    settings.startSizeVar = 8;
    settings.endSize = 4;
    settings.startColor = Color4F{1.0f, 0.85f, 0.4f, 1.0f};
    settings.endColor = Color4F{0.7f, 0.4f, 1.0f, 0.0f};
    settings.blend = BlendFunc{blend::ONE, blend::ONE};
    ParticleSystem* sparks = ParticleSystem::createWithSettings(settings, DemoArt::star());
    if (!sparks) return;
    sparks->setBlendFunc(settings.blend);
    sparks->setPosition(at);
    sparks->setAutoRemoveOnFinish(true);
    parent->addChild(sparks, 30);
}

void addGemButton(Node* parent) {
    Sprite* normal = Sprite::createWithTexture(DemoArt::button(false));
    Sprite* pressed = Sprite::createWithTexture(DemoArt::button(true));
    if (!normal || !pressed) return;
    pressed->setScale(0.92f);
    const std::string chime = DemoArt::chimePath();
    // The path is empty when the chime could not be written; the gem then still works and bursts,
    // only without sound.
    if (!chime.empty()) AudioEngine::getInstance().preloadEffect(chime);
    // The chime path is captured by copy because the callback outlives this function. The parent
    // is a plain pointer, usable because the menu holding the gem is added below that same node.
    MenuItemImage* gem = MenuItemImage::create(normal, pressed, [parent, chime](Ref*) {
        plat::log("demo: the gem was tapped");
        if (!chime.empty()) AudioEngine::getInstance().playEffect(chime);
        burst(parent, Vec2(kButtonX, kButtonY));
    });
    if (!gem) return;
    gem->setPosition(kButtonX, kButtonY);
    if (Label* tap = Label::create("tap", "Arial", 22)) {
        tap->setPosition(DemoArt::kButtonSize / 2.0f, DemoArt::kButtonSize / 2.0f);
        gem->addChild(tap, 1);
    }
    if (Menu* menu = Menu::create({gem})) {
        // With the menu at the origin, the gem's position is also its position in the parent,
        // where burst() places the sparks.
        menu->setPosition(0, 0);
        parent->addChild(menu, 25);
    }
}

} // namespace

Scene* createDemoScene() {
    Scene* scene = Scene::create();
    Texture2D* texture = DemoArt::star();
    // Callers may get null when the scene itself failed, or an empty scene when only the texture
    // did.
    if (!scene || !texture) {
        plat::log("createDemoScene ~~ the scene or its star texture could not be made");
        return scene;
    }
    // From here on a part that cannot be made is simply left out, and the rest of the scene still
    // appears.
    if (LayerGradient* sky = LayerGradient::create(Color4B{18, 14, 58, 255}, Color4B{88, 36, 96, 255}))
        scene->addChild(sky, 0);
    LayoutRandom random;
    addStarField(scene, texture, random);
    addRing(scene, texture);
    addComets(scene, texture);
    addTitles(scene);
    addGemButton(scene);
    // Depth 10 draws the gold star over the field, ring and comets (1 to 3) but under the titles,
    // gem and sparks (20 to 30).
    if (DemoFollowerLayer* follower = DemoFollowerLayer::create()) scene->addChild(follower, 10);
    return scene;
}

} // namespace plat
