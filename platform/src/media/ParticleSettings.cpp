/*
 * Fills a particle settings record from a property list dictionary. Most values start from the
 * record's own defaults and are replaced only where the dictionary has the key, so a partial
 * dictionary still gives a complete record. The values for both emitter modes are read whatever
 * the mode is. Keys must match the dictionary's spelling exactly, including its uneven
 * abbreviations and lower-case x and y endings.
 */
#include "plat/ParticleSystem.h"
#include "plat/PropertyList.h"

#include <algorithm>

namespace plat {

namespace {

// The prefix "startColor" reads "startColorRed", "startColorGreen" and so on. Each channel falls
// back by itself, so a dictionary with only the red key changes only red.
Color4F readColor(const PlistValue& dict, const std::string& prefix, const Color4F& fallback) {
    return Color4F{dict.getFloat(prefix + "Red", fallback.r), dict.getFloat(prefix + "Green", fallback.g),
                   dict.getFloat(prefix + "Blue", fallback.b), dict.getFloat(prefix + "Alpha", fallback.a)};
}

} // namespace

ParticleSettings ParticleSettings::fromPlist(const PlistValue& dict) {
    ParticleSettings s;
    // Only the value 1 selects the radius mode; a missing key or another number means gravity.
    s.mode = dict.getInt("emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
    // A negative count becomes 0, so code that sizes storage from it gets no negative number.
    s.maxParticles = std::max(0, dict.getInt("maxParticles", s.maxParticles));
    s.emissionRate = dict.getFloat("emissionRate", s.emissionRate);
    s.duration = dict.getFloat("duration", s.duration);
    s.life = dict.getFloat("particleLifespan", s.life);
    s.lifeVar = dict.getFloat("particleLifespanVariance", s.lifeVar);
    s.angle = dict.getFloat("angle", s.angle);
    s.angleVar = dict.getFloat("angleVariance", s.angleVar);
    // No record default is passed for the positions and gravity, so a missing key takes getFloat's
    // own default.
    s.sourcePosition = Vec2(dict.getFloat("sourcePositionx"), dict.getFloat("sourcePositiony"));
    s.positionVar = Vec2(dict.getFloat("sourcePositionVariancex"), dict.getFloat("sourcePositionVariancey"));

    s.speed = dict.getFloat("speed", s.speed);
    s.speedVar = dict.getFloat("speedVariance", s.speedVar);
    s.gravity = Vec2(dict.getFloat("gravityx"), dict.getFloat("gravityy"));
    s.radialAccel = dict.getFloat("radialAcceleration", s.radialAccel);
    s.radialAccelVar = dict.getFloat("radialAccelVariance", s.radialAccelVar);
    s.tangentialAccel = dict.getFloat("tangentialAcceleration", s.tangentialAccel);
    s.tangentialAccelVar = dict.getFloat("tangentialAccelVariance", s.tangentialAccelVar);

    // The names change here: the dictionary's maximum radius is where a particle starts and the
    // minimum radius is where it ends. Swapping them would reverse the movement.
    s.startRadius = dict.getFloat("maxRadius", s.startRadius);
    s.startRadiusVar = dict.getFloat("maxRadiusVariance", s.startRadiusVar);
    s.endRadius = dict.getFloat("minRadius", s.endRadius);
    s.endRadiusVar = dict.getFloat("minRadiusVariance", s.endRadiusVar);
    s.rotatePerSecond = dict.getFloat("rotatePerSecond", s.rotatePerSecond);
    s.rotatePerSecondVar = dict.getFloat("rotatePerSecondVariance", s.rotatePerSecondVar);

    s.startSize = dict.getFloat("startParticleSize", s.startSize);
    s.startSizeVar = dict.getFloat("startParticleSizeVariance", s.startSizeVar);
    // "finish" in the keys corresponds to "end" in the fields, for sizes as well as colours.
    s.endSize = dict.getFloat("finishParticleSize", s.endSize);
    s.endSizeVar = dict.getFloat("finishParticleSizeVariance", s.endSizeVar);
    s.startSpin = dict.getFloat("rotationStart", s.startSpin);
    s.startSpinVar = dict.getFloat("rotationStartVariance", s.startSpinVar);
    s.endSpin = dict.getFloat("rotationEnd", s.endSpin);
    s.endSpinVar = dict.getFloat("rotationEndVariance", s.endSpinVar);

    s.startColor = readColor(dict, "startColor", s.startColor);
    s.startColorVar = readColor(dict, "startColorVariance", s.startColorVar);
    s.endColor = readColor(dict, "finishColor", s.endColor);
    s.endColorVar = readColor(dict, "finishColorVariance", s.endColorVar);

    // Blend factors are unsigned in the record but read as int, so the default is cast on the way
    // in and the result on the way out.
    s.blend.src = uint32_t(dict.getInt("blendFuncSource", int(s.blend.src)));
    s.blend.dst = uint32_t(dict.getInt("blendFuncDestination", int(s.blend.dst)));
    // Only the name is stored; no texture is loaded at this point.
    s.textureFileName = dict.getString("textureFileName");
    return s;
}

} // namespace plat
