/*
 * Emits, moves and draws a cloud of textured quads from one set of particle settings. The
 * factories read the settings from a plist or take them ready-made; setSettings limits them and
 * derives the emission rate. While the node is on stage, step emits and ages the entries of
 * particles_, and draw turns the survivors into six vertices each and submits them together.
 * updateBlendFunc runs after a change of settings or texture, because the blend and the colour
 * premultiplication depend on both.
 */
#include "plat/ParticleSystem.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace plat {

namespace {

constexpr const char* kStepKey = "ParticleSystem.step";
// Far beyond any effect; a settings file asking for more is broken and would exhaust memory.
constexpr int kMostParticles = 100000;
constexpr float kDegToRad = float(std::numbers::pi) / 180.0f;

// The game's random fraction (low 15 bits of lrand48 over 32767), spread to -1..1.
float randomMinus1To1() {
    return float(lrand48() & 0x7fff) / 32767.0f * 2.0f - 1.0f;
}

// Base 10 with variance 3 gives 7 to 13. A variance of 0 draws no random number, so it leaves the
// lrand48 sequence where it was.
float vary(float base, float variance) {
    return variance == 0 ? base : base + variance * randomMinus1To1();
}

Color4F varyColor(const Color4F& base, const Color4F& variance) {
    return Color4F{
        std::clamp(vary(base.r, variance.r), 0.0f, 1.0f), std::clamp(vary(base.g, variance.g), 0.0f, 1.0f),
        std::clamp(vary(base.b, variance.b), 0.0f, 1.0f), std::clamp(vary(base.a, variance.a), 0.0f, 1.0f)};
}

// The clamp comes before the cast because converting a float outside the byte's range is
// undefined; adding 0.5 rounds, so 0.5 becomes 128.
uint8_t toByte(float channel) {
    return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings, Texture2D* texture) {
    return makeAutoreleased<ParticleSystem>(settings, texture);
}

ParticleSystem* ParticleSystem::createWithPlist(const PlistValue& dict, const std::string& plistPath,
                                                Texture2D* texture) {
    if (!dict.isDict()) {
        log("ParticleSystem ~~ particle settings are not a dictionary (%s)", plistPath.c_str());
        return nullptr;
    }
    const ParticleSettings settings = ParticleSettings::fromPlist(dict);
    // A texture from the caller wins over the one named in the settings, which is looked up beside
    // the plist. If that file is absent the texture stays null and getTexture falls back to
    // softDot.
    if (!texture && !settings.textureFileName.empty()) {
        const std::string picture = folderOf(plistPath) + settings.textureFileName;
        if (FileUtils::getInstance().isFileExist(picture))
            texture = TextureCache::getInstance().addImage(picture);
    }
    return createWithSettings(settings, texture);
}

ParticleSystem* ParticleSystem::createWithFile(const std::string& plistPath, Texture2D* texture) {
    const std::optional<PlistValue> dict = readPlistFile(plistPath);
    if (!dict) {
        log("ParticleSystem ~~ cannot read particle settings (%s)", plistPath.c_str());
        return nullptr;
    }
    return createWithPlist(*dict, plistPath, texture);
}

bool ParticleSystem::init(const ParticleSettings& settings, Texture2D* texture) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSettings(settings);
    setPosition(settings.sourcePosition);
    setTexture(texture);
    return true;
}

void ParticleSystem::setSettings(const ParticleSettings& settings) {
    settings_ = settings;
    if (settings_.maxParticles > kMostParticles) {
        log("ParticleSystem ~~ %d particles asked for, %d used", settings_.maxParticles, kMostParticles);
        settings_.maxParticles = kMostParticles;
    }
    // A negative count must become 0 before the casts to size_t below, which would turn it into a
    // huge number.
    settings_.maxParticles = std::max(0, settings_.maxParticles);
    // Without an explicit rate, the pool fills in about one lifetime: 100 particles living 2
    // seconds give 50 a second. With no life either, the rate is 0 and step emits nothing.
    emissionRate_ = settings_.emissionRate > 0 ? settings_.emissionRate
                    : settings_.life > 0       ? float(settings_.maxParticles) / settings_.life
                                               : 0;
    particles_.reserve(size_t(settings_.maxParticles));
    if (particles_.size() > size_t(settings_.maxParticles)) particles_.resize(size_t(settings_.maxParticles));
    updateBlendFunc();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

Texture2D* ParticleSystem::getTexture() const {
    return texture_ ? texture_.get() : softDot();
}

Texture2D* ParticleSystem::softDot() {
    constexpr int kSize = 32;
    // Built once and kept for the life of the process.
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> rgba(kSize * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                // Only alpha is written, since the colour stays white. It falls with the square of
                // the distance left to the rim: 233 at the four middle pixels, 0 in the corners.
                rgba[size_t(y * kSize + x) * 4 + 3] = uint8_t(fade * fade * 255.0f + 0.5f);
            }
        }
        return rgba;
    }();
    static Texture2D* dot = [] {
        Texture2D* texture = Texture2D::createWithRGBA(kSize, kSize, pixels.data(), false);
        texture->retain();
        return texture;
    }();
    // A new backend (a recreated GL context) has none of the old textures: upload the dot again.
    static uint32_t generation = Renderer::getInstance().getBackendGeneration();
    if (generation != Renderer::getInstance().getBackendGeneration()) {
        generation = Renderer::getInstance().getBackendGeneration();
        dot->upload(kSize, kSize, pixels.data());
    }
    return dot;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
    updateBlendFunc();
}

// The caller's blend sticks: with blendChosen_ set, updateBlendFunc returns at once on later
// texture or settings changes. Vertex colours are then passed on without premultiplying.
void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    blend_ = blendFunc;
    blendChosen_ = true;
    opacityModifyRGB_ = false;
}

void ParticleSystem::updateBlendFunc() {
    // The default blend suits premultiplied pictures; for those the vertex colours are premultiplied too, and
    // a straight-alpha picture gets the matching blend instead. Any other blend, from the settings or the
    // caller, is kept as given.
    if (blendChosen_) return;
    opacityModifyRGB_ = false;
    // Start again from the settings, because an earlier call may have put the straight-alpha pair
    // into blend_, which the test below would take for a chosen blend.
    blend_ = settings_.blend;
    if (!(blend_ == BlendFunc{})) return;
    if (getTexture()->hasPremultipliedAlpha()) {
        opacityModifyRGB_ = true;
    } else {
        blend_ = BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    }
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The randomness of a particle is settled here. Colour, size, spin and radius get a constant rate
// of (end - start) / life, which step multiplies by dt.
void ParticleSystem::addParticle() {
    const ParticleSettings& s = settings_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(s.life, s.lifeVar));
    p.pos = Vec2(vary(0, s.positionVar.x), vary(0, s.positionVar.y));
    p.origin = getNodeToWorldTransform().apply(Vec2());

    const Color4F start = varyColor(s.startColor, s.startColorVar);
    const Color4F end = varyColor(s.endColor, s.endColorVar);
    p.color = start;
    // A life of 0 would divide by zero below; such a particle is dropped by the next ageing pass
    // in step anyway.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = Color4F{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life};

    p.size = std::max(0.0f, vary(s.startSize, s.startSizeVar));
    if (s.endSize != ParticleSettings::kSameAsStart) {
        p.deltaSize = (std::max(0.0f, vary(s.endSize, s.endSizeVar)) - p.size) / life;
    }
    const float startSpin = vary(s.startSpin, s.startSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (vary(s.endSpin, s.endSpinVar) - startSpin) / life;

    const float angle = vary(s.angle, s.angleVar) * kDegToRad;
    if (s.mode == ParticleSettings::Mode::Gravity) {
        const float speed = vary(s.speed, s.speedVar);
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = vary(s.radialAccel, s.radialAccelVar);
        p.tangentialAccel = vary(s.tangentialAccel, s.tangentialAccelVar);
    } else {
        p.radius = vary(s.startRadius, s.startRadiusVar);
        p.deltaRadius = s.endRadius == ParticleSettings::kSameAsStart
                            ? 0
                            : (vary(s.endRadius, s.endRadiusVar) - p.radius) / life;
        p.angle = angle;
        // Converted, so the field holds radians per second: 90 becomes about 1.571.
        p.degreesPerSecond = vary(s.rotatePerSecond, s.rotatePerSecondVar) * kDegToRad;
    }
    particles_.push_back(p);
}

// Emits first and then ages everything, so a new particle already loses dt in the step that made
// it. A duration of -1 means emission has no time limit.
void ParticleSystem::step(float dt) {
    // A step that begins once the duration has run out emits nothing.
    if (active_ && settings_.duration != -1 && elapsed_ >= settings_.duration) stopSystem();
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        // No time is added while the pool is full, or the debt would grow and come out as a burst
        // when places free up.
        if (particles_.size() < size_t(settings_.maxParticles)) emitCounter_ += dt;
        // The remainder is carried over: at 50 a second the interval is 0.02, so a dt of 0.05
        // emits two and leaves 0.01.
        while (particles_.size() < size_t(settings_.maxParticles) && emitCounter_ >= interval) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for additive-looking effects, so the last particle fills the gap.
            p = particles_.back();
            particles_.pop_back();
            // i stays put, because the particle moved into this slot has not been aged yet.
            continue;
        }
        if (settings_.mode == ParticleSettings::Mode::Gravity) {
            Vec2 radial;
            if (p.pos.x != 0 || p.pos.y != 0) {
                const float length = p.pos.length();
                radial = Vec2(p.pos.x / length, p.pos.y / length);
            }
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + settings_.gravity;
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Both signs are negative, so angle 0 with radius 10 lies at (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent_) {
        unschedule(kStepKey);
        // Last statement: the parent may hold the only reference.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The callback captures a plain this pointer, so onExit has to cancel it; off stage the
    // particles are kept but stand still.
    schedule([this](float dt) { step(dt); }, 0, kStepKey);
}

void ParticleSystem::onExit() {
    unschedule(kStepKey);
    Node::onExit();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& toWorld) {
    if (particles_.empty()) return;
    // Free particles were emitted at a canvas position; bring it into the node's present space.
    const Affine worldToNode = getNodeToWorldTransform().inverted();
    vertices_.resize(particles_.size() * 6);
    Vertex* out = vertices_.data();
    for (const Particle& p : particles_) {
        // Adding the birth place in today's node space undoes the node's own movement: born at x
        // 100, with the node now at 130, the particle gets -30 and stays put on the canvas. Other
        // position types travel with the node.
        const Vec2 centre = positionType_ == PositionType::Free ? worldToNode.apply(p.origin) + p.pos : p.pos;
        const float half = p.size * 0.5f;
        float c = 1, s = 0;
        if (p.rotation != 0) {
            const float radians = -p.rotation * kDegToRad;
            c = std::cos(radians);
            s = std::sin(radians);
        }
        const float alpha = std::clamp(p.color.a, 0.0f, 1.0f);
        const float k = opacityModifyRGB_ ? alpha : 1.0f;
        const Color4B color{toByte(p.color.r * k), toByte(p.color.g * k), toByte(p.color.b * k),
                            toByte(alpha)};
        auto corner = [&](float x, float y, float u, float v) {
            return Vertex{centre.x + x * c - y * s, centre.y + x * s + y * c, color, u, v};
        };
        // The diagonal corners are repeated as exact copies below; GLBackend's isQuad compares
        // them byte by byte to recognise a quad and draw it by index. v runs downwards, so the
        // bottom corners have v 1.
        const Vertex bl = corner(-half, -half, 0, 1), br = corner(half, -half, 1, 1);
        const Vertex tl = corner(-half, half, 0, 0), tr = corner(half, half, 1, 0);
        *out++ = bl;
        *out++ = br;
        *out++ = tl;
        *out++ = tl;
        *out++ = br;
        *out++ = tr;
    }
    DrawState state;
    state.texture = getTexture();
    state.program = getShaderProgram();
    state.blend = blend_;
    renderer.submit(state, toWorld, vertices_.data(), int(vertices_.size()));
}

} // namespace plat
