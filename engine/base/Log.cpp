/*
 * Builds each log line once and hands it to stderr, the rotating file and a bounded in-memory
 * history. A failed openFile reports through write as well, so the reason appears in the history.
 */
#include "engine/base/Log.h"

#include "engine/base/PrintableText.h"

namespace rr {

namespace {
constexpr std::size_t kRecentLines = 256;
}

Log::~Log() = default;

bool Log::openFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    if (!file_.open(path, maxBytes)) {
        write("LOG", file_.error() + "; logging to stderr only");
        return false;
    }
    return true;
}

void Log::write(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 2);
    // Only the message passes through printableText; the tag is written as given.
    line.append(tag).append(": ").append(printableText(message));
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    file_.writeLine(line);
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : recent_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace rr
