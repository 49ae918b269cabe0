/*
 * Keeps shader programs under string keys and builds the built-in one, which multiplies a texel by
 * the vertex colour. The map holds a reference to each program, while builtin_ is a bare pointer
 * kept in step with the entry at BUILTIN_KEY. loadBuiltinPrograms() takes that program through
 * compiling, attribute binding, linking and uniform lookup, in that order.
 */
#include "plat/ShaderCache.h"

#include "plat/ShaderProgram.h"

namespace plat {

namespace {

// Position, colour and texture coordinate; the colour tints the texel.
constexpr const char* BUILTIN_VERTEX = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* BUILTIN_FRAGMENT = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

} // namespace

ShaderCache& ShaderCache::getInstance() {
    // Never destroyed, like the renderer: nodes may release their programs during exit.
    static ShaderCache* instance = new ShaderCache();
    return *instance;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (!program) return;
    programs_[key] = RefPtr<ShaderProgram>(program);
    if (key == BUILTIN_KEY) builtin_ = program;
}

ShaderProgram* ShaderCache::getProgram(const std::string& key) const {
    const auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ShaderCache::removeProgram(const std::string& key) {
    // Cleared before the erase, since dropping the map's reference may destroy the program that
    // builtin_ points to.
    if (key == BUILTIN_KEY) builtin_ = nullptr;
    programs_.erase(key);
}

void ShaderCache::loadBuiltinPrograms() {
    // A repeated call rebuilds the registered object in place, so pointers to it held elsewhere
    // stay good; initWithByteArrays() resets it first.
    ShaderProgram* program = getProgram(BUILTIN_KEY);
    if (!program) {
        program = ShaderProgram::create();
        addProgram(program, BUILTIN_KEY);
    }
    if (!program->initWithByteArrays(BUILTIN_VERTEX, BUILTIN_FRAGMENT)) return;
    program->bindStandardAttributes();
    if (!program->link()) return;
    program->updateUniforms();
}

} // namespace plat
