#pragma once
// Where the game's authored content files live.

#include <filesystem>
#include <string_view>

namespace rr {

/// The content file of this name: in $RAMPART_CONTENT_DIR when set, else in share/rampart/content
/// beside the program's bin folder (an installed game), else in a "content" folder beside the
/// program or up to four folders above it, else in the source tree the program was built from. When none exists, the first candidate is returned so a message can name it.
std::filesystem::path contentFile(std::string_view name);

} // namespace rr
