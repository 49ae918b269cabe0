// levelgen DIR: writes DIR/LevelData4.xml (the normal run) and DIR/LevelData7.xml (the first run).

#include "LevelPlan.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelgen DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    // 460 wave numbers give 410 waves that the game reads: fifty-one stages.
    LevelPlan normal(460, false), first(460, true);
    const bool ok =
        write(dir + "/LevelData4.xml", normal.xml()) && write(dir + "/LevelData7.xml", first.xml());
    return ok ? 0 : 1;
}
