/*
 * Compiles a vertex and a fragment shader, links them into a GL program and sets its uniforms,
 * running the GL calls through GLThread. The order is initWithByteArrays(), attribute bindings,
 * link(), then updateUniforms() and the setters. Handles belong to the backend generation they
 * were made in: once that changes, getProgram() gives 0 and the later steps do nothing or fail.
 * Without a GL context the object becomes a placeholder that links successfully but has no
 * program.
 */
#include "plat/ShaderProgram.h"

#include "plat/GLThread.h"
#include "plat/Log.h"
#include "plat/Renderer.h"

#include <GLES2/gl2.h>

namespace plat {

namespace {

// Driver logs span several lines; ours keep one line per failure.
std::string oneLine(std::string text) {
    // GL counts the terminating null in the log length, so the text ends in one. It goes together
    // with the newlines before it: "a", newline, "b", newline, null becomes "a b".
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
    return oneLine(text);
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, text.data());
    return oneLine(text);
}

} // namespace

ShaderProgram* ShaderProgram::create() {
    return makeAutoreleased<ShaderProgram>();
}

ShaderProgram::~ShaderProgram() {
    reset();
}

bool ShaderProgram::hasGL() const {
    const RenderBackend* backend = Renderer::getInstance().getBackend();
    return backend && backend->hasGLContext();
}

// A name from an earlier backend generation may stand for another object, or none, in the current
// context, so it is reported as 0.
uint32_t ShaderProgram::getProgram() const {
    return generation_ == Renderer::getInstance().getBackendGeneration() ? program_ : 0;
}

bool ShaderProgram::compileStage(uint32_t& shader, uint32_t type, const char* source) {
    GLint ok = GL_FALSE;
    // shader and ok are written through references and read after run(), so this depends on run()
    // returning only once the work is done.
    GLThread::instance().run([&] {
        shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) log_ = shaderLog(shader);
    });
    if (ok == GL_TRUE) return true;
    plat::log("ShaderProgram: %s shader failed to compile: %s",
              type == GL_VERTEX_SHADER ? "vertex" : "fragment", log_.c_str());
    return false;
}

bool ShaderProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    reset();
    if (!vertexSource || !fragmentSource) {
        log_ = "missing shader source";
        plat::log("ShaderProgram: %s", log_.c_str());
        return false;
    }
    if (!hasGL()) {
        placeholder_ = true;
        return true;
    }
    generation_ = Renderer::getInstance().getBackendGeneration();
    // The test stops at the first failing stage, so a bad vertex shader means the fragment shader
    // is not compiled.
    if (!compileStage(vertexShader_, GL_VERTEX_SHADER, vertexSource) ||
        !compileStage(fragmentShader_, GL_FRAGMENT_SHADER, fragmentSource)) {
        // reset() clears log_, so the compiler's message is carried across it.
        const std::string failure = log_;
        reset();
        log_ = failure;
        return false;
    }
    GLThread::instance().run([&] {
        program_ = glCreateProgram();
        glAttachShader(program_, vertexShader_);
        glAttachShader(program_, fragmentShader_);
    });
    return true;
}

// GL applies a binding at the next link, so this belongs after initWithByteArrays() and before
// link(); without a current program it does nothing.
void ShaderProgram::bindAttribLocation(const char* name, int index) {
    const uint32_t program = getProgram();
    if (program) GLThread::instance().run([&] { glBindAttribLocation(program, GLuint(index), name); });
}

void ShaderProgram::bindStandardAttributes() {
    bindAttribLocation(ATTRIBUTE_POSITION, VERTEX_ATTRIB_POSITION);
    bindAttribLocation(ATTRIBUTE_COLOR, VERTEX_ATTRIB_COLOR);
    bindAttribLocation(ATTRIBUTE_TEX_COORD, VERTEX_ATTRIB_TEX_COORD);
}

bool ShaderProgram::link() {
    // A placeholder has no GL program, so it is handled before the handle test below, which would
    // report a failure.
    if (placeholder_) {
        linked_ = true;
        return true;
    }
    if (!getProgram()) {
        log_ = "nothing compiled to link";
        plat::log("ShaderProgram: %s", log_.c_str());
        return false;
    }
    const uint32_t program = getProgram();
    GLint ok = GL_FALSE;
    GLThread::instance().run([&] {
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        // The stages are no longer needed once the program is linked (or has failed to).
        glDeleteShader(vertexShader_);
        glDeleteShader(fragmentShader_);
        if (ok != GL_TRUE) log_ = programLog(program);
    });
    // Zeroed so that reset() does not delete the stages a second time. After a failed link
    // program_ is kept until reset() deletes it.
    vertexShader_ = fragmentShader_ = 0;
    if (ok != GL_TRUE) {
        plat::log("ShaderProgram: link failed: %s", log_.c_str());
        return false;
    }
    linked_ = true;
    return true;
}

void ShaderProgram::updateUniforms() {
    const uint32_t program = getProgram();
    if (!program || !linked_) return;
    GLThread::instance().run([&] {
        mvpLocation_ = glGetUniformLocation(program, UNIFORM_MVP_MATRIX);
        samplerLocation_ = glGetUniformLocation(program, UNIFORM_SAMPLER);
        // The location is -1 when the program has no active uniform of that name. glUniform1i acts
        // on the program in use, hence glUseProgram first; the 0 makes the sampler read texture
        // unit 0.
        if (samplerLocation_ >= 0) {
            glUseProgram(program);
            glUniform1i(samplerLocation_, 0);
        }
    });
}

void ShaderProgram::reset() {
    // GL objects of a backend that is gone were destroyed with its context.
    const bool ownsGL = hasGL() && generation_ == Renderer::getInstance().getBackendGeneration();
    if (ownsGL && (vertexShader_ || fragmentShader_ || program_)) {
        GLThread::instance().run([&] {
            if (vertexShader_) glDeleteShader(vertexShader_);
            if (fragmentShader_) glDeleteShader(fragmentShader_);
            if (program_) glDeleteProgram(program_);
        });
    }
    // Cleared even when nothing was deleted, so names from a lost context are not used again.
    program_ = vertexShader_ = fragmentShader_ = 0;
    linked_ = placeholder_ = false;
    mvpLocation_ = samplerLocation_ = -1;
    log_.clear();
}

int ShaderProgram::getUniformLocation(const char* name) const {
    const uint32_t program = getProgram();
    // The same -1 that GL gives for an unknown name, so callers can pass the result straight to
    // the setters, which skip negative locations.
    if (!program || !linked_) return -1;
    int location = -1;
    GLThread::instance().run([&] { location = glGetUniformLocation(program, name); });
    return location;
}

void ShaderProgram::setUniform1f(int location, float value) {
    const uint32_t program = getProgram();
    if (!program || location < 0) return;
    GLThread::instance().run([&] {
        glUseProgram(program);
        glUniform1f(location, value);
    });
}

void ShaderProgram::setUniform4f(int location, float x, float y, float z, float w) {
    const uint32_t program = getProgram();
    if (!program || location < 0) return;
    GLThread::instance().run([&] {
        glUseProgram(program);
        glUniform4f(location, x, y, z, w);
    });
}

} // namespace plat
