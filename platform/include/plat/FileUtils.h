#pragma once
// File access: a content root against which relative names resolve, whole-file reads, a writable directory.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setContentRoot(const std::string& dir);
    const std::string& getContentRoot() const { return contentRoot_; }

    // Absolute paths are returned as they are; relative ones are joined to the content root.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Reads the whole file; false (and an empty buffer) when it cannot be read.
    bool readFile(const std::string& name, std::vector<uint8_t>& out) const;
    std::string readText(const std::string& name) const;

    // The writable directory always ends with '/'; it is created when set.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

private:
    std::string contentRoot_;
    std::string writablePath_;
};

} // namespace plat
