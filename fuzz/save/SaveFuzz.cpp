// Opens a damaged save database: the store must load what it can, keep working from memory, and never write
// over a file it could not read.

#include "FuzzInput.h"
#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Ref.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("broom_fuzz_save_" + std::to_string(getpid())))
                .string();
        plat::FileUtils::getInstance().setWritablePath(path);
        return plat::FileUtils::getInstance().getWritablePath();
    }();
    const std::string file = dir + "VkSave";
    std::filesystem::remove(file);
    std::filesystem::remove(file + "-journal");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    VkEventSaver& store = *VkEventSaver::getInstance();
    store.load();
    const bool readable = store.getTable()->isReadable();
    const std::vector<uint8_t> before = bytesOf(file);
    for (int key : {1, 2, 3, 7101}) {
        const int value = store.getEventValue(key);
        store.setEventValue(key, value < 0 || value == INT32_MAX ? 0 : value + 1);
    }
    const int saved = store.save();
    if (store.getEventValue(1) < 0) std::abort();
    if (!readable && (saved == 0 || bytesOf(file) != before)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] { run(data, size); });
}
