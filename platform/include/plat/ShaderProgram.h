#pragma once
// A GL shader program compiled from vertex and fragment source text. The caller binds attribute locations
// and links; the backend sets the built-in uniforms (u_MVPMatrix, u_texture) before each draw.

#include "plat/Ref.h"

#include <cstdint>
#include <string>

namespace plat {

class ShaderProgram : public Ref {
public:
    // Standard attribute names and the locations the backend feeds.
    static constexpr const char* ATTRIBUTE_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_TEX_COORD = "a_texCoord";
    static constexpr int VERTEX_ATTRIB_POSITION = 0;
    static constexpr int VERTEX_ATTRIB_COLOR = 1;
    static constexpr int VERTEX_ATTRIB_TEX_COORD = 2;
    static constexpr const char* UNIFORM_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_SAMPLER = "u_texture";

    // A new autoreleased program with nothing compiled.
    static ShaderProgram* create();
    ~ShaderProgram() override;

    // Compiles both stages; false (the driver's log kept and logged) when either fails. Without a GL context
    // the sources are only kept and the program stands as a placeholder.
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    void bindAttribLocation(const char* name, int index);
    // Binds the three standard attributes to their standard locations.
    void bindStandardAttributes();
    // False (log kept and logged) when linking fails.
    bool link();
    // Looks up the built-in uniforms after linking.
    void updateUniforms();
    // Deletes the GL objects and forgets the sources, so the same object can be compiled again.
    void reset();

    int getUniformLocation(const char* name) const;
    void setUniform1f(int location, float value);
    void setUniform4f(int location, float x, float y, float z, float w);

    // The GL program name; 0 when nothing is compiled or it belongs to a GL context that is gone.
    uint32_t getProgram() const;
    bool isLinked() const { return linked_; }
    const std::string& getLog() const { return log_; }
    int getMvpLocation() const { return mvpLocation_; }
    int getSamplerLocation() const { return samplerLocation_; }

private:
    friend struct Creation;
    ShaderProgram() = default;
    // Nothing to do before the sources come (initWithByteArrays).
    bool init() { return true; }
    bool compileStage(uint32_t& shader, uint32_t type, const char* source);
    bool hasGL() const;

    uint32_t program_ = 0;
    uint32_t vertexShader_ = 0;
    uint32_t fragmentShader_ = 0;
    uint32_t generation_ = 0; // renderer backend generation the GL objects belong to
    bool linked_ = false;
    bool placeholder_ = false;
    int mvpLocation_ = -1;
    int samplerLocation_ = -1;
    std::string log_;
};

} // namespace plat
