// The save store opening a file of arbitrary bytes: it never crashes, it either keeps the file as
// the save or moves it aside under a new name, and the store it gives works and saves.
#include "fuzz/FuzzCheck.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("rampart-fuzz-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "save.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rr::Log log;
    log.setEcho(false);
    {
        auto store = rr::KeyValueStore::open(file, log);
        if (!store->movedAsidePath().empty())
            FUZZ_CHECK(fs::exists(store->movedAsidePath()), "a file moved aside must be kept");
        store->setInt("Gem", 7);
        store->save();
    }
    auto reopened = rr::KeyValueStore::open(file, log);
    FUZZ_CHECK(reopened->movedAsidePath().empty(), "the store's own save must open again");
    FUZZ_CHECK(reopened->getInt("Gem") == 7, "a saved value must be there after reopening");
    return 0;
}
