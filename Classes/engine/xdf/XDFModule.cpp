/*
 * Loads game content by path from the current package and hands the results to the texture, shader
 * and sprite-frame caches or to ResourcesManager. Most loaders fetch a whole file through
 * getWrapper, decode it and register the result under a key; SPX data comes through getStream
 * instead. The package name is shared state, so package must be called before the loads that
 * depend on it. An animation also needs its skeleton loaded first. Failures end the single load
 * and are not thrown to the caller.
 */
#include "engine/xdf/XDFModule.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/stream/DataInputStream.h"
#include "engine/xdf/JsonSpriteFrame.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"
#include "plat/FileUtils.h"
#include "plat/ImageLoader.h"
#include "plat/LateFiles.h"
#include "plat/Log.h"
#include "plat/LuaEngine.h"
#include "plat/ReloadRegistry.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include <cstring>
#include <string_view>

namespace {

std::string g_package;

// Far more than the start-up scripts use, and a fraction of a second of a looping one (Lua's string hashing
// makes a script that fills memory with near-alike strings slow, so the memory allowance stays small).
plat::LuaEngine::Budget g_scriptBudget{50'000'000, 16u << 20, 2.0};

// With the package "battle", "ui/a.png" becomes "battle/ui/a.png". The package is read at the
// moment of the call, so a later change does not affect paths already built.
std::string packagePath(const std::string& path) {
    return g_package + "/" + path;
}

// SPX files are read through the current package.
DataInputStream* openPackageStream(const std::string& path) {
    return XDFModule::getStream(path);
}

// The constant exists only for its initializer, which installs the opener during static
// initialization; its value is not read.
const bool g_streamOpenerInstalled = [] {
    SPXData::setStreamOpener(&openPackageStream);
    return true;
}();

// The error text with its traceback on one log line: line breaks become " | ", tabs go.
std::string oneLine(const std::string& text) {
    // An error such as "bad call", a line break, a tab and "in main" becomes "bad call | in main".
    std::string line;
    for (const char c : text) {
        if (c == '\n')
            line += " | ";
        else if (c != '\t')
            line += c;
    }
    return line;
}

} // namespace

void XDFModule::package(const std::string& name) {
    g_package = name;
}

const std::string& XDFModule::getPackage() {
    return g_package;
}

// Forms texture keys: "ui/hero.v2.png" gives "ui/hero.v2". A path without a dot, or with its only
// dot in front, is returned unchanged, so the key is not emptied.
std::string XDFModule::keyBeforeLastDot(const std::string& path) {
    const size_t dot = path.rfind('.');
    return (dot == std::string::npos || dot == 0) ? path : path.substr(0, dot);
}

// Forms SPX ids and cuts at the first dot instead: "hero.v2.spx" gives "hero", so it would share
// an id with "hero.spx".
std::string XDFModule::idBeforeFirstDot(const std::string& path) {
    const size_t dot = path.find('.');
    return (dot == std::string::npos || dot == 0) ? path : path.substr(0, dot);
}

// Null means the file could not be read; an empty file gives a wrapper of length 0 whose data
// still points to one allocated byte.
std::unique_ptr<xdf_buffer_wrapper> XDFModule::getWrapper(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!plat::FileUtils::getInstance().readFile(packagePath(path), bytes)) return nullptr;
    auto wrapper = std::make_unique<xdf_buffer_wrapper>();
    wrapper->length = uint32_t(bytes.size());
    wrapper->data = new uint8_t[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty()) std::memcpy(wrapper->data, bytes.data(), bytes.size());
    return wrapper;
}

// The caller owns the returned stream. An unreadable file gives null here, while
// DataInputStream::createDataInputStream gives an empty stream.
DataInputStream* XDFModule::getStream(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!plat::FileUtils::getInstance().readFile(packagePath(path), bytes)) return nullptr;
    return DataInputStream::fromBytes(std::move(bytes)).release();
}

// Null covers both an unreadable file and an undecodable one, but only the second is logged here.
// The colours are as decoded; ccTexture premultiplies them itself.
std::unique_ptr<XDFImage> XDFModule::ccImage(const std::string& path) {
    std::unique_ptr<xdf_buffer_wrapper> wrapper = getWrapper(path);
    if (!wrapper) return nullptr;
    auto image = std::make_unique<XDFImage>();
    const bool decoded =
        plat::decodeImage(wrapper->data, wrapper->length, image->width, image->height, image->rgba);
    wrapper->drop();
    if (!decoded) {
        plat::log("XDFModule::ccImage %s : ~~ unknown image format ..", path.c_str());
        return nullptr;
    }
    return image;
}

// Takes one of three routes: a PNG that is present is registered at once by its size and decoded
// in the background, a picture still expected is registered at its listed size, and anything else
// is decoded here before going on. The key drops the extension, so an atlas for "ui/hero.png" must
// name its texture "ui/hero" for the frame bounds check to find it.
void XDFModule::ccTexture(const std::string& path) {
    const std::string key = keyBeforeLastDot(path);
    plat::Texture2D* texture = nullptr;
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    // The size must be read before the bytes are moved into the decoder below. A file that is
    // readable but not a PNG fails here and goes on to the other routes.
    if (plat::FileUtils::getInstance().readFile(packagePath(path), bytes) &&
        plat::readPngSize(bytes.data(), bytes.size(), width, height)) {
        plat::textureSizeFits(packagePath(path), width, height);
        // A PNG is decoded on the loader's threads while loading goes on, and uploaded when first drawn.
        plat::ImageLoader::Ticket ticket =
            plat::ImageLoader::getInstance().decode(std::move(bytes), path, true);
        texture = plat::Texture2D::createDeferred(width, height, std::move(ticket), true, packagePath(path));
    } else if (plat::LateFiles::getInstance().pictureSize(packagePath(path), width, height) &&
               plat::LateFiles::getInstance().isExpected(packagePath(path))) {
        // A picture that arrives after start-up: registered at the size the list gives, read once it is here.
        plat::textureSizeFits(packagePath(path), width, height);
        plat::ImageLoader::Ticket ticket =
            plat::ImageLoader::getInstance().decodeWhenArrived(packagePath(path), true);
        texture = plat::Texture2D::createDeferred(width, height, std::move(ticket), true, packagePath(path));
    } else {
        // Reads the file again through ccImage. If that fails, nothing is registered under the
        // key.
        std::unique_ptr<XDFImage> image = ccImage(path);
        if (!image) return;
        plat::textureSizeFits(packagePath(path), image->width, image->height);
        // Sprites blend with ONE, ONE_MINUS_SRC_ALPHA, so textures hold premultiplied colours.
        plat::premultiplyAlpha(image->rgba);
        texture = plat::Texture2D::createWithRGBA(image->width, image->height, image->rgba.data(), true);
    }
    if (!texture) return;
    // The cache knows the texture by its key, the reload registry by its full package path.
    plat::TextureCache::getInstance().addTexture(key, texture);
    plat::ReloadRegistry::getInstance().addTexture(texture, packagePath(path));
    plat::log("XDFModule::ccTexture -- load (%s) as (%s) !", path.c_str(), key.c_str());
}

plat::ShaderProgram* XDFModule::ccShader(const std::string& name) {
    std::unique_ptr<xdf_buffer_wrapper> vertex = getWrapper(name + ".vsh");
    std::unique_ptr<xdf_buffer_wrapper> fragment = getWrapper(name + ".fsh");
    // Both sources must be present before a cached program is touched, so a missing file leaves
    // the program in use as it was.
    if (!vertex || !fragment) return nullptr;

    auto& cache = plat::ShaderCache::getInstance();
    plat::ShaderProgram* program = cache.getProgram(name);
    const bool reused = program != nullptr;
    // A known name keeps its program object, so pointers already handed out refer to the reloaded
    // shader.
    if (reused)
        program->reset();
    else
        program = plat::ShaderProgram::create();

    // initWithByteArrays gets pointers without lengths, so the end of each source has to be marked
    // before the call.
    vertex->addEndSymbol();
    fragment->addEndSymbol();
    if (!program->initWithByteArrays(reinterpret_cast<const char*>(vertex->data),
                                     reinterpret_cast<const char*>(fragment->data))) {
        plat::log("XDFModule::ccShader -- load shader failed !!");
        return nullptr;
    }
    if (reused) {
        plat::log("XDFModule::ccShader -- reload (%s) !", name.c_str());
    } else {
        // Only a new program is added, and only after it was built; a failed one never enters the
        // cache.
        cache.addProgram(program, name);
        plat::log("XDFModule::ccShader -- load (%s) !", name.c_str());
    }
    return program;
}

void XDFModule::spxData(const std::string& path, const std::string& textureKey) {
    SPXData* data = SPXData::data(path, textureKey);
    // Without data nothing is registered under the id.
    if (!data) return;
    ResourcesManager::getInstance()->registerSpx(idBeforeFirstDot(path), data);
}

void XDFModule::ccFrame(const std::string& textureKey, const std::string& prefix, const std::string& path) {
    std::unique_ptr<xdf_buffer_wrapper> wrapper = getWrapper(path);
    if (!wrapper) return;
    // The prefix must be set before readFile, which builds the frame names while it parses. It is
    // set even when empty, so that an earlier atlas's prefix does not carry over.
    json::SpriteFrame::setFramePrefix(prefix);
    json::SpriteFrame::readFile(textureKey, wrapper->data, wrapper->length, packagePath(path));
}

void XDFModule::bone2D(const std::string& skeletonName, const std::string& path) {
    std::unique_ptr<xdf_buffer_wrapper> wrapper = getWrapper(path);
    if (!wrapper) return;
    BoneEntity* skeleton = BoneEntity::create();
    Bone2dHelp::readBoneFile(skeleton, reinterpret_cast<const char*>(wrapper->data), wrapper->length,
                             packagePath(path));
    skeleton->setName(skeletonName);
    wrapper->drop();
    // Linking comes after the file has been read into the skeleton and before it is registered, so
    // anim2D does not look up one that is still unlinked.
    skeleton->linkIndex();
    skeleton->linkTextureAuto();
    ResourcesManager::getInstance()->loadBone2DBone(skeleton, skeletonName);
}

void XDFModule::anim2D(const std::string& skeletonName, const std::string& animationName,
                       const std::string& path) {
    // The animation is created from its skeleton, so bone2D must have run for this name; otherwise
    // the load is logged and dropped before the file is read.
    BoneEntity* skeleton = ResourcesManager::getInstance()->getBone2DBone(skeletonName);
    if (!skeleton) {
        plat::log("XDFModule::anim2D ~~ given boneKey(%s) doesn't exist !!", skeletonName.c_str());
        return;
    }
    std::unique_ptr<xdf_buffer_wrapper> wrapper = getWrapper(path);
    if (!wrapper) return;
    AnimationEntity* animation = AnimationEntity::create(skeleton);
    Bone2dHelp::readAnimationFile(animation, reinterpret_cast<const char*>(wrapper->data), wrapper->length,
                                  packagePath(path));
    animation->setSkeletonName(skeletonName);
    animation->setAnimationName(animationName);
    wrapper->drop();
    ResourcesManager::getInstance()->loadBone2DAnimation(animation, skeletonName, animationName);
}

void XDFModule::runScript(const std::string& path) {
    plat::log("XDF::runScript -- script (%s)", path.c_str());
    runScript(path, *plat::LuaEngine::getInstance());
}

// One budget serves the whole module: it applies to later script runs on whichever engine they
// use.
void XDFModule::setScriptBudget(const plat::LuaEngine::Budget& budget) {
    g_scriptBudget = budget;
}

const plat::LuaEngine::Budget& XDFModule::getScriptBudget() {
    return g_scriptBudget;
}

// Runs one script on the given engine. The caller gets no result: a missing, blank, uncompilable
// or failing script is only reported in the log.
void XDFModule::runScript(const std::string& path, plat::LuaEngine& engine) {
    std::unique_ptr<xdf_buffer_wrapper> wrapper = getWrapper(path);
    if (!wrapper) {
        plat::log("lua ~~ script file not found (%s) !!!", packagePath(path).c_str());
        return;
    }
    const char* text = reinterpret_cast<const char*>(wrapper->data);
    const std::string_view source(text, wrapper->length);
    // Catches a file of length 0 or one holding only spaces, tabs and line breaks; a script made
    // up of comments still runs.
    if (source.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        // A start-up script that does nothing leaves the loading screen up: say which one it was.
        plat::log("lua ~~ script file(%s) is empty: nothing run !!!", packagePath(path).c_str());
        return;
    }
    std::string error;
    // Loading only compiles the script; the call further down runs it. The chunk name, such as
    // "XDFLUA [boot.lua]", lets Lua's messages say which script they are about.
    if (!engine.loadBuffer(text, wrapper->length, "XDFLUA [" + path + "]", &error)) {
        plat::log("lua ~~ can not load file(%s) .. %s", path.c_str(), oneLine(error).c_str());
        return;
    }
    if (!engine.protectedCall(0, 0, &error, g_scriptBudget)) {
        // Content authors need to see why a script stopped; the game goes on without the rest of it.
        plat::log("lua ~~ error in file(%s): %s", path.c_str(), oneLine(error).c_str());
        // What the script did before it stopped stays in effect; the collection lets memory it no
        // longer refers to be reclaimed now.
        engine.collectGarbage();
    }
}
