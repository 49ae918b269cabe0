#pragma once
// Shader programs by key. The built-in position-texture-colour program lives under BUILTIN_KEY.

#include "plat/Ref.h"

#include <string>
#include <unordered_map>

namespace plat {

class ShaderProgram;

class ShaderCache {
public:
    static constexpr const char* BUILTIN_KEY = "ShaderPositionTextureColor";

    static ShaderCache& getInstance();

    void addProgram(ShaderProgram* program, const std::string& key);
    ShaderProgram* getProgram(const std::string& key) const;
    void removeProgram(const std::string& key);
    ShaderProgram* getBuiltinProgram() const { return builtin_; }

    // Compiles and links the built-in program under BUILTIN_KEY, reusing the object already there so nodes
    // that hold it stay valid; without GL it is a placeholder. The renderer calls this for each new backend.
    void loadBuiltinPrograms();

private:
    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
    ShaderProgram* builtin_ = nullptr;
};

} // namespace plat
