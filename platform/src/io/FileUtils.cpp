/*
 * Turns content names into paths under one content root and reads whole files into memory. Root
 * and name are joined by plain concatenation, so the setter keeps a trailing slash on the root,
 * and the root has to be set before relative names are looked up.
 */
#include "plat/FileUtils.h"

#include "plat/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace plat {

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setContentRoot(const std::string& dir) {
    contentRoot_ = dir;
    if (!contentRoot_.empty() && contentRoot_.back() != '/') contentRoot_ += '/';
}

// With the root "res/", "a/b.png" gives "res/a/b.png", while "/tmp/b.png" and an empty name come
// back unchanged.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    return contentRoot_ + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPathForFilename(name), ec);
}

bool FileUtils::readFile(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.insert(out.end(), chunk, chunk + got);
    // fread returns 0 both at the end of the file and on an error, so ferror tells them apart;
    // partly read data is discarded.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) out.clear();
    return !failed;
}

// An unreadable file and an empty one both give an empty string; readFile tells them apart.
std::string FileUtils::readText(const std::string& name) const {
    std::vector<uint8_t> bytes;
    if (!readFile(name, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir;
    if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
    std::error_code ec;
    // create_directories also returns false when the directory is already there, so only a set
    // error code counts as failure.
    if (!writablePath_.empty() && !std::filesystem::create_directories(writablePath_, ec) && ec)
        log("FileUtils ~~ cannot create the writable directory (%s): %s", writablePath_.c_str(),
            ec.message().c_str());
}

} // namespace plat
