/*
 * Keeps the list of files that may arrive after the start, some with a picture size, and tells
 * listeners when the waiting is over. Entries come from a text list or from add, and count as
 * expected only while the state is pending. One call to finish ends that state and runs the stored
 * listeners; later listeners are answered at once, until reset starts over.
 */
#include "plat/LateFiles.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <sstream>

namespace plat {

LateFiles& LateFiles::getInstance() {
    static LateFiles* instance = new LateFiles();
    return *instance;
}

bool LateFiles::readList(const std::string& listPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().readFile(listPath, bytes)) {
        log("LateFiles ~~ the list of late files (%s) cannot be read: every file is expected at start",
            listPath.c_str());
        return false;
    }
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream fields(line);
        std::string path;
        if (!(fields >> path)) continue;
        int width = 0, height = 0;
        std::string rest;
        // A bare path runs into the end of the line here and is added with size 0 by 0; "a.png 64
        // 32" gives a size, while "a.png 64" and "a.png 64 32 x" are skipped.
        if (fields >> width) {
            if (!(fields >> height) || width <= 0 || height <= 0 || (fields >> rest)) {
                log("LateFiles ~~ %s line %d is not 'PATH [WIDTH HEIGHT]': skipped", listPath.c_str(),
                    number);
                continue;
            }
        } else if (!fields.eof()) {
            log("LateFiles ~~ %s line %d is not 'PATH [WIDTH HEIGHT]': skipped", listPath.c_str(), number);
            continue;
        }
        add(path, width, height);
    }
    return true;
}

void LateFiles::add(const std::string& path, int width, int height) {
    // A path listed twice keeps the size given last.
    files_[path] = Picture{width, height};
}

bool LateFiles::isExpected(const std::string& path) const {
    return pending_ && files_.count(path) != 0;
}

bool LateFiles::pictureSize(const std::string& path, int& width, int& height) const {
    const auto found = files_.find(path);
    // Width 0 marks an entry without a size; the caller's variables are then left untouched.
    if (found == files_.end() || found->second.width <= 0) return false;
    width = found->second.width;
    height = found->second.height;
    return true;
}

void LateFiles::finish(bool arrived) {
    if (!pending_) return;
    // Cleared before the listeners run, so that within them isExpected is already false and a file
    // still absent counts as missing.
    pending_ = false;
    arrived_ = arrived;
    wanted_.clear();
    if (!arrived) log("LateFiles ~~ the late files did not arrive: what needs them goes without");
    // A listener may add another; the list is walked by index.
    for (size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i](arrived);
    listeners_.clear();
}

void LateFiles::want(const std::string& path) {
    if (isExpected(path)) wanted_.insert(path);
}

void LateFiles::whenFinished(std::function<void(bool arrived)> listener) {
    if (!listener) return;
    if (!pending_)
        listener(arrived_);
    else
        listeners_.push_back(std::move(listener));
}

// Waiting listeners are dropped without being called.
void LateFiles::reset() {
    files_.clear();
    wanted_.clear();
    listeners_.clear();
    pending_ = true;
    arrived_ = false;
}

} // namespace plat
