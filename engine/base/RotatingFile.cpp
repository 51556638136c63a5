#include "engine/base/RotatingFile.h"

#include "engine/base/RegularFile.h"

namespace rr {

RotatingFile::~RotatingFile() {
    if (file_) std::fclose(file_);
}

bool RotatingFile::open(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    path_ = path;
    maxBytes_ = maxBytes;
    return reopen();
}

bool RotatingFile::reopen() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    size_ = std::filesystem::file_size(path_, ec);
    if (ec) size_ = 0;
    if (size_ >= maxBytes_ && !rotationFailed_ && std::filesystem::is_regular_file(path_, ec)) {
        std::filesystem::rename(path_, path_.string() + ".1", ec);
        // A rotation that fails (NAME.1 is a folder) is not tried again at every line.
        if (ec) rotationFailed_ = true;
        else size_ = 0;
    }
    file_ = openRegularFileToAppend(path_, error_);
    return file_ != nullptr;
}

void RotatingFile::writeLine(std::string_view text) {
    // Without a rotation the file stops at twice the size, the most the folder holds otherwise.
    if (!file_ || (rotationFailed_ && size_ >= 2 * maxBytes_)) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    size_ += text.size() + 1;
    if (size_ >= maxBytes_ && !rotationFailed_) reopen();
}

} // namespace rr
