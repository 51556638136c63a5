#include "game/level/TowerTextIcons.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "game/scenes/SpriteLibrary.h"

namespace rr {

std::shared_ptr<const Image> towerTextIcon(const Engine& engine, int digit) {
    const auto* library = engine.service<SpriteLibrary>();
    if (!library || digit < 0 || digit > 9) return nullptr;
    char name[] = "dead0";
    name[4] = static_cast<char>('0' + digit);
    return library->share(std::string_view(name, 5));
}

} // namespace rr
