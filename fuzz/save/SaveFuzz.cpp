// Opens a damaged save database. A file the store can read keeps every value it held through the next save; a
// file it cannot read is moved aside byte for byte and a new save is started; either way the save that
// follows stores what the game set.

#include "FuzzInput.h"
#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Ref.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<int, int> image(VkEventSaver& store) {
    std::map<int, int> out;
    for (const auto& [id, row] : store.getTable()->getRows())
        out[id] = store.getEventValue(id);
    return out;
}

void run(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("broom_fuzz_save_" + std::to_string(getpid())))
                .string();
        plat::FileUtils::getInstance().setWritablePath(path);
        return plat::FileUtils::getInstance().getWritablePath();
    }();
    VkEventSaver& store = *VkEventSaver::getInstance();
    store.flush();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::string file = dir + "VkSave";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    store.getTable()->markWritten();
    store.load();
    store.takeNotice();
    const SqlUser::LoadResult result = store.getTable()->getLoadResult();
    if (result == SqlUser::LoadResult::KeptAside &&
        bytesOf(store.getKeptAsidePath()) != std::vector<uint8_t>(data, data + size))
        std::abort();
    std::map<int, int> expected = image(store);
    for (int key : {1, 2, 3, 7101}) {
        const int value = store.getEventValue(key);
        store.setEventValue(key, value < 0 || value == INT32_MAX ? 0 : value + 1);
        expected[key] = store.getEventValue(key);
    }
    store.save();
    int written = store.flush();
    // A file the store moved aside or started itself always takes the save.
    if (result == SqlUser::LoadResult::KeptAside && written != 0) std::abort();
    if (written != 0) {
        // A file that refused the save is moved aside: the next save stores everything in a new one.
        if (store.getTable()->getLoadResult() != SqlUser::LoadResult::KeptAside ||
            bytesOf(store.getKeptAsidePath()) != std::vector<uint8_t>(data, data + size))
            std::abort();
        store.save();
        written = store.flush();
        if (written != 0) std::abort();
    }
    store.getTable()->markWritten();
    store.load();
    if (image(store) != expected) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] { run(data, size); });
}
