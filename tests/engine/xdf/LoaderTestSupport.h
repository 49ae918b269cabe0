#pragma once
// Helpers of the content-loading tests: captured log lines, a scratch content tree, the fixture packages.

#include "LogCapture.h"
#include "ScratchDir.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <filesystem>
#include <string>
#include <vector>

namespace loadertest {

// The committed package tree the loading scene's scripts run against.
inline std::string fixturePackages() {
    return BROOM_PACKAGES_DIR;
}

// A fresh directory under the system's temporary folder, made the content root while it lives.
class ScratchTree {
public:
    explicit ScratchTree(const std::string& name)
        : dir_("broom_" + name), previous_(plat::FileUtils::getInstance().getContentRoot()) {
        plat::FileUtils::getInstance().setContentRoot(dir_.path().string());
    }
    ~ScratchTree() { plat::FileUtils::getInstance().setContentRoot(previous_); }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    void write(const std::string& relative, const std::string& bytes) const { dir_.write(relative, bytes); }
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        write(relative, std::string(bytes.begin(), bytes.end()));
    }
    void copyFixture(const std::string& relative, const std::string& target) const {
        const std::filesystem::path path = dir_.path() / target;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(std::filesystem::path(fixturePackages()) / relative, path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A w x h picture of one colour, written as PNG.
    void writePng(const std::string& relative, int w, int h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50,
                  uint8_t a = 255) const {
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = a;
        }
        plat::writePng(path(relative), w, h, rgba.data());
    }
    std::string path(const std::string& relative) const { return dir_.file(relative); }

private:
    ScratchDir dir_;
    std::string previous_;
};

} // namespace loadertest
