// spxtool: dump an SPX sprite file as script text, pack script text into an SPX file, or summarise a file.

#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: spxtool dump FILE\n"
                         "       spxtool pack SCRIPT OUT\n"
                         "       spxtool info FILE\n");
    return 2;
}

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads and checks an SPX file; prints the problem with its offset on failure.
bool loadFile(const std::string& path, SPXFile& file) {
    std::vector<uint8_t> bytes;
    if (!readBytes(path, bytes)) {
        std::fprintf(stderr, "spxtool: cannot read %s\n", path.c_str());
        return false;
    }
    auto* buffer = new unsigned char[bytes.size() + 1];
    std::memcpy(buffer, bytes.data(), bytes.size());
    DataInputStream* stream = DataInputStream::wrapInputStream(buffer, static_cast<uint32_t>(bytes.size()));
    std::string error;
    const bool ok = file.read(*stream, error);
    delete stream;
    if (!ok) std::fprintf(stderr, "spxtool: %s: %s\n", path.c_str(), error.c_str());
    return ok;
}

int dump(const std::string& path) {
    SPXFile file;
    if (!loadFile(path, file)) return 1;
    std::fputs(SPXScript::dump(file).c_str(), stdout);
    return 0;
}

int pack(const std::string& scriptPath, const std::string& outPath) {
    std::ifstream in(scriptPath);
    if (!in) {
        std::fprintf(stderr, "spxtool: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    SPXFile file;
    std::string error;
    if (!SPXScript::pack(text.str(), file, error)) {
        std::fprintf(stderr, "spxtool: %s: %s\n", scriptPath.c_str(), error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = file.write();
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "spxtool: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int info(const std::string& path) {
    SPXFile file;
    if (!loadFile(path, file)) return 1;
    std::printf("tiles %zu frames %zu actions %zu\n", file.tiles.size(), file.frames.size(),
                file.actions.size());
    for (size_t i = 0; i < file.frames.size(); ++i) {
        const SPXFrameRecord& f = file.frames[i];
        std::printf(
            "frame %zu: bounds top %d bottom %d left %d right %d, tiles %zu collisions %zu references %zu\n",
            i, f.top, f.bottom, f.left, f.right, f.tiles.size(), f.collisions.size(), f.points.size());
    }
    for (size_t i = 0; i < file.actions.size(); ++i) {
        const SPXActionRecord& a = file.actions[i];
        std::printf("action %zu: length %zu mode %d\n", i, a.entries.size() / (a.hasDelays() ? 2 : 1),
                    a.mode);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "dump" && argc == 3) return dump(argv[2]);
    if (command == "pack" && argc == 4) return pack(argv[2], argv[3]);
    if (command == "info" && argc == 3) return info(argv[2]);
    return usage();
}
