#pragma once
// An empty folder of its own under the system's temporary folder, removed with its contents when it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScratchDir {
public:
    // Process: "<name>_<pid>"; Test: "<name>_<pid>_<suite>_<test>", so no two tests share a folder.
    enum class Scope { Process, Test };

    explicit ScratchDir(const std::string& name, Scope scope = Scope::Process)
        : path_(std::filesystem::temp_directory_path() / leafName(name, scope)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes `bytes` to a file below the folder, making the folders on the way.
    void write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path target = path_ / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << bytes;
    }

private:
    static std::string leafName(const std::string& name, Scope scope) {
        std::string leaf = name + "_" + std::to_string(getpid());
        if (scope == Scope::Test) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            if (info) leaf += std::string("_") + info->test_suite_name() + "_" + info->name();
        }
        // Parameterised test names hold '/', which would make nested folders.
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        return leaf;
    }

    std::filesystem::path path_;
};
