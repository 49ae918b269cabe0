#pragma once
// A particle system drawn as one batch of textured quads, driven by settings in the keys of the common
// ".plist" particle format. Emission and motion use the game's lrand48 generator, so a seed gives the same
// particles.

#include "plat/Node.h"
#include "plat/Ref.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"
#include "plat/Types.h"

#include <string>
#include <vector>

namespace plat {

class PlistValue;

struct ParticleSettings {
    enum class Mode { Gravity = 0, Radius = 1 };
    // A finish size or end radius of -1 keeps the start value for the whole life.
    static constexpr float kSameAsStart = -1;

    Mode mode = Mode::Gravity;
    int maxParticles = 100;
    // Particles per second; 0 means maxParticles / life.
    float emissionRate = 0;
    // Seconds of emission; -1 emits for ever.
    float duration = -1;
    float life = 1, lifeVar = 0;
    // Degrees: 0 points right, 90 up.
    float angle = 90, angleVar = 0;
    // The plist's source position places the node; particles start around the node's origin.
    Vec2 sourcePosition, positionVar;

    // Gravity mode.
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: particles circle the origin while the radius goes from start to end.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = kSameAsStart, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    float startSize = 10, startSizeVar = 0;
    float endSize = kSameAsStart, endSizeVar = 0;
    // Degrees, clockwise.
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};

    BlendFunc blend;
    // The picture named by the file, relative to the settings file's folder.
    std::string textureFileName;

    // Reads the settings from a property-list dictionary; keys that are missing keep their defaults.
    static ParticleSettings fromPlist(const PlistValue& dict);
};

class ParticleSystem : public Node {
public:
    enum class PositionType {
        Free,     // particles stay where they were emitted when the node moves
        Relative, // particles move with the node
    };

    // Reads the settings file (through FileUtils); null and a log line when it cannot be read. Without a
    // texture the file's textureFileName is used when that picture exists, else a built-in soft dot.
    static ParticleSystem* createWithFile(const std::string& plistPath, Texture2D* texture = nullptr);
    // `plistPath` only locates the file's textureFileName.
    static ParticleSystem* createWithPlist(const PlistValue& dict,
                                           const std::string& plistPath = std::string(),
                                           Texture2D* texture = nullptr);
    static ParticleSystem* createWithSettings(const ParticleSettings& settings, Texture2D* texture = nullptr);
    using Node::init;
    bool init(const ParticleSettings& settings, Texture2D* texture);
    bool initWithSettings(const ParticleSettings& settings, Texture2D* texture) {
        return init(settings, texture);
    }

    const ParticleSettings& getSettings() const { return settings_; }
    // New settings for the particles emitted from now on; the emission clock restarts.
    void setSettings(const ParticleSettings& settings);

    // Null shows the built-in soft dot. Also adjusts the blend function to the texture's alpha.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const;
    // A blend set here stays, whatever texture or settings come later.
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // When set, the system leaves its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Stops emitting; living particles run out their lives.
    void stopSystem();
    // Removes every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    float getElapsed() const { return elapsed_; }
    // The particle count at which emission pauses.
    int getTotalParticles() const { return settings_.maxParticles; }

    // One simulation step: emit, then age and move every particle. While the system is in a running scene the
    // scheduler calls it every frame.
    void step(float dt);

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const Affine& toWorld) override;

protected:
    friend struct Creation;
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 pos;    // offset from the emission origin
        Vec2 origin; // canvas position of the node's origin at emission (free particles)
        Vec2 dir;    // gravity mode velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    void addParticle();
    void updateBlendFunc();
    static Texture2D* softDot();

    ParticleSettings settings_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    bool opacityModifyRGB_ = false;
    bool blendChosen_ = false;
    PositionType positionType_ = PositionType::Free;
    RefPtr<Texture2D> texture_; // null: the soft dot
    BlendFunc blend_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
};

} // namespace plat
