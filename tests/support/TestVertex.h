#pragma once
// What the GL tests build their draws from: a vertex (a position in canvas units, a colour and texture
// coordinates), and a program of their own that paints every pixel blue under the canvas projection.

#include "plat/Ref.h"
#include "plat/Renderer.h"
#include "plat/ShaderProgram.h"

#include <string>

namespace plat::test {

inline Vertex at(float x, float y, Color4B color, float u = 0, float v = 0) {
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The blue program, linked and with its uniforms looked up; null and the reason in `error` when it fails.
inline RefPtr<ShaderProgram> blueProgram(std::string& error) {
    RefPtr<ShaderProgram> program = ShaderProgram::create();
    const char* vs = "attribute vec4 a_position; uniform mat4 u_MVPMatrix;"
                     "void main() { gl_Position = u_MVPMatrix * a_position; }";
    const char* fs = "precision mediump float; void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }";
    if (!program->initWithByteArrays(vs, fs)) {
        error = "the blue program does not compile";
        return nullptr;
    }
    program->bindStandardAttributes();
    if (!program->link()) {
        error = program->getLog();
        return nullptr;
    }
    program->updateUniforms();
    return program;
}

} // namespace plat::test
