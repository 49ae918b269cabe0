/*
 * Turns paths relative to the built content folder into bytes, text, parsed sprites or decoded
 * pictures for the tests. The readers all go through the same path building, and sprites and
 * pictures are loaded whole into memory before parsing.
 */
#include "ContentFiles.h"
#include "ByteStream.h"
#include "FileContents.h"

#include "engine/spritex/SPXFile.h"
#include "engine/stream/DataInputStream.h"
#include "plat/Texture2D.h"

#include <filesystem>
#include <fstream>

namespace contentfiles {

std::string root() {
    return std::string(BROOM_BINARY_DIR) + "/content";
}

std::string path(const std::string& relative) {
    return root() + "/" + relative;
}

bool exists(const std::string& relative) {
    return std::filesystem::is_regular_file(path(relative));
}

bool readBytes(const std::string& relative, std::vector<uint8_t>& out) {
    // Binary mode keeps newline translation from altering the data. When the file can't be opened,
    // out keeps its old contents; otherwise they are replaced.
    std::ifstream in(path(relative), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string readText(const std::string& relative) {
    return fileText(path(relative));
}

bool readSprite(const std::string& relative, SPXFile& file, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readBytes(relative, bytes)) {
        error = "missing " + relative;
        return false;
    }
    return file.read(*streamOf(bytes), error);
}

bool decodePicture(const std::string& relative, int& width, int& height) {
    std::vector<uint8_t> rgba;
    return decodePicture(relative, width, height, rgba);
}

bool decodePicture(const std::string& relative, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    // A missing file ends the expression before decoding, so width, height and rgba stay as the
    // caller left them.
    return readBytes(relative, bytes) && plat::decodeImage(bytes.data(), bytes.size(), width, height, rgba);
}

} // namespace contentfiles
