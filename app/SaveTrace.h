#pragma once
// --trace-saves FILE: one line per save of the store, so a test that kills the game can tell which
// values a save really made durable.
//
//   {"save":"writing","values":{"Gem":70,"Stage":2}}   about to commit exactly these values
//   {"save":"written"}                                 that commit is durable
//   {"save":"failed"}                                  it was rolled back; the file is as before
//
// Each line goes out in one write() to a file opened for appending, so a killed process leaves
// whole lines only.

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace rr {

class SaveTrace {
public:
    SaveTrace() = default;
    ~SaveTrace();
    SaveTrace(const SaveTrace&) = delete;
    SaveTrace& operator=(const SaveTrace&) = delete;

    /// Opens (appends to) the file; false with the reason when it cannot be opened.
    bool open(const std::filesystem::path& file, std::string& why);
    /// Writes the line of one save phase.
    void record(KeyValueStore::SavePhase phase, const KeyValueStore& store);

private:
    int fd_ = -1;
    std::string line_;
};

} // namespace rr
