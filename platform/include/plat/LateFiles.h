#pragma once
// Content files that arrive after start-up (the browser fetches them in the background while the menu
// runs): which files they are, the size of each picture among them, and whether they may still come.
// Loaders register such a file without reading it; whoever needs one before it is there says so (want),
// and whoever waits for them is told once they have arrived or will never come. Main thread only.

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat {

class LateFiles {
public:
    static LateFiles& getInstance();

    // Reads the list of late files: one content-relative path a line, followed by its width and height when
    // it is a picture. False and a log line when the list cannot be read; a malformed line is logged and
    // skipped.
    bool readList(const std::string& listPath);
    void add(const std::string& path, int width = 0, int height = 0);

    // True when `path` is a late file that may still come (it has not arrived yet).
    bool isExpected(const std::string& path) const;
    // The size the list gives for a late picture; false when it gives none.
    bool pictureSize(const std::string& path, int& width, int& height) const;

    // The late files have arrived (or, with false, will never come): the listeners are told, and from then on
    // nothing is expected.
    void finish(bool arrived);
    // True while the late files may still come.
    bool isPending() const { return pending_ && !files_.empty(); }

    // Something needs this late file now; the host may hold the game until it is there.
    void want(const std::string& path);
    // True while something needs a late file that may still come.
    bool isWanted() const { return isPending() && !wanted_.empty(); }

    // Called once when the late files arrive or are given up (whether they arrived is passed); a listener
    // added after that is called at once.
    void whenFinished(std::function<void(bool arrived)> listener);

    // Forgets every file and listener and expects again (tests).
    void reset();

private:
    LateFiles() = default;

    struct Picture {
        int width = 0, height = 0;
    };
    std::unordered_map<std::string, Picture> files_;
    std::unordered_set<std::string> wanted_;
    std::vector<std::function<void(bool)>> listeners_;
    bool pending_ = true;
    bool arrived_ = false;
};

} // namespace plat
