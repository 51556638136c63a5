/*
 * Keeps the list of enabled keyword names and a bit mask of the known ones in step, so both must
 * change together.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace rr {

std::uint32_t Material::flagOf(std::string_view name) {
    if (name == "EMISSION") return kEmission;
    if (name == "UNLIT") return kUnlit;
    // Zero leaves the mask untouched both when setting and when clearing, so unknown names need no
    // special case.
    return 0;
}

void Material::enableKeyword(std::string_view name) {
    // Keeping names unique means disableKeyword() can erase a single entry and be done.
    if (isKeywordEnabled(name)) return;
    keywords_.emplace_back(name);
    flags_ |= flagOf(name);
}

void Material::disableKeyword(std::string_view name) {
    auto it = std::find(keywords_.begin(), keywords_.end(), name);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    flags_ &= ~flagOf(name);
}

bool Material::isKeywordEnabled(std::string_view name) const {
    return std::find(keywords_.begin(), keywords_.end(), name) != keywords_.end();
}

} // namespace rr
