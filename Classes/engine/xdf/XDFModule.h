#pragma once
// The content loader: one current package (a directory of the content root), whole-file reads from it, and
// loaders that turn files into textures, shader programs, SPX data, atlas frames, skeletons and animations.

#include "engine/xdf/xdf_buffer_wrapper.h"

#include "plat/LuaEngine.h"

#include <memory>
#include <string>
#include <vector>

class DataInputStream;
namespace plat {
class ShaderProgram;
} // namespace plat

// A decoded picture, RGBA8 rows top to bottom.
struct XDFImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class XDFModule {
public:
    static void package(const std::string& name);
    static const std::string& getPackage();

    // The file package + "/" + path, whole; null when it is missing.
    static std::unique_ptr<xdf_buffer_wrapper> getWrapper(const std::string& path);
    static DataInputStream* getStream(const std::string& path);

    static std::unique_ptr<XDFImage> ccImage(const std::string& path);
    static void ccTexture(const std::string& path);
    static plat::ShaderProgram* ccShader(const std::string& name);
    static void spxData(const std::string& path, const std::string& textureKey);
    static void ccFrame(const std::string& textureKey, const std::string& prefix, const std::string& path);
    static void bone2D(const std::string& skeletonName, const std::string& path);
    static void anim2D(const std::string& skeletonName, const std::string& animationName,
                       const std::string& path);

    // Runs a script of the current package within the script budget; a missing, empty, unloadable or failing
    // script is logged with its path and the reason, and the game goes on without it.
    static void runScript(const std::string& path);
    static void runScript(const std::string& path, plat::LuaEngine& engine);
    // The instructions and memory one script may use (the start-up scripts need a small part of it).
    static void setScriptBudget(const plat::LuaEngine::Budget& budget);
    static const plat::LuaEngine::Budget& getScriptBudget();

    // path up to its last dot (texture keys) or first dot (SPX ids); the whole path when there is no dot
    // or the dot is the path's first character.
    static std::string keyBeforeLastDot(const std::string& path);
    static std::string idBeforeFirstDot(const std::string& path);
};
