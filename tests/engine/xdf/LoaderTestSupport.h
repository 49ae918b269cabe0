#pragma once
// Helpers of the content-loading tests: captured log lines, a scratch content tree, the fixture packages.

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace loadertest {

// The committed package tree the loading scene's scripts run against.
inline std::string fixturePackages() {
    return BROOM_PACKAGES_DIR;
}

// Collects the platform log lines written while it lives.
class LogCapture {
public:
    LogCapture() { plat::setLogSink(&LogCapture::collect, this); }
    ~LogCapture() { plat::setLogSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    bool has(const std::string& text) const { return count(text) > 0; }

    std::vector<std::string> lines;

private:
    static void collect(const char* line, void* user) {
        static_cast<LogCapture*>(user)->lines.push_back(line);
    }
};

// A fresh directory under the system's temporary folder, made the content root while it lives.
class ScratchTree {
public:
    explicit ScratchTree(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / ("broom_" + name + "_" + std::to_string(getpid()))),
          previous_(plat::FileUtils::getInstance().getContentRoot()) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        plat::FileUtils::getInstance().setContentRoot(root_.string());
    }
    ~ScratchTree() {
        plat::FileUtils::getInstance().setContentRoot(previous_);
        std::filesystem::remove_all(root_);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    void write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        write(relative, std::string(bytes.begin(), bytes.end()));
    }
    void copyFixture(const std::string& relative, const std::string& target) const {
        const std::filesystem::path path = root_ / target;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(std::filesystem::path(fixturePackages()) / relative, path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A w x h picture of one colour, written as PNG.
    void writePng(const std::string& relative, int w, int h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50,
                  uint8_t a = 255) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = a;
        }
        plat::writePng(path(relative), w, h, rgba.data());
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

private:
    std::filesystem::path root_;
    std::string previous_;
};

} // namespace loadertest
