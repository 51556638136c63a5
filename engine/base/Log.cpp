/*
 * Turns each message into one escaped, length-limited line and, under a single mutex, passes it to
 * stderr unless muted, to the file and to a short in-memory history that can be searched.
 */
#include "engine/base/Log.h"

#include "engine/base/PrintableText.h"

namespace rr {

namespace {
constexpr std::size_t kRecentLines = 256;
}

// The limit counts raw bytes before escaping, so the result can be longer; 5000 ASCII letters keep
// 4096 and report 904 left out.
std::string Log::capped(std::string_view message) {
    if (message.size() <= kMaxLineBytes) return printableText(message);
    std::size_t cut = kMaxLineBytes;
    // Never end inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    return printableText(message.substr(0, cut)) + "... (" + std::to_string(message.size() - cut) +
           " more bytes left out)";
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
    line.append(tag).append(": ").append(capped(message));
    const std::lock_guard<std::mutex> hold(mutex_);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    file_.writeLine(line);
    // Moved only now, because the echo and the file read the line first.
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

bool Log::contains(std::string_view text) const {
    const std::lock_guard<std::mutex> hold(mutex_);
    // Messages are stored cut and escaped, so a raw control character is not found.
    for (const auto& l : recent_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace rr
