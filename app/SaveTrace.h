#pragma once
// --trace-saves FILE: one line per save of the store, so a test that kills the game can tell which
// values a save really made durable.
//
//   {"save":"writing","values":{"Gem":70,"Stage":2}}   about to commit exactly these values
//   {"save":"written"}                                 that commit is durable
//   {"save":"failed"}                                  it was rolled back; the file is as before
//
// Each line goes out in one write() to a file opened for appending, so a killed process leaves
// whole lines only. Only a regular file is taken: a pipe or a device could hold the game up or
// swallow the lines.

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

    /// Opens (appends to) the file, made when missing; false with the reason when it cannot be
    /// opened or is no regular file.
    bool open(const std::filesystem::path& file, std::string& why);
    /// Writes the line of one save phase.
    void record(KeyValueStore::SavePhase phase, std::string_view values);
    /// Why a line could not be written, the first time one could not; empty while every line was.
    const std::string& writeError() const { return writeError_; }

private:
    int fd_ = -1;
    std::string file_;
    std::string line_;
    std::string writeError_;
};

} // namespace rr
