#pragma once
// Helpers that build the game's widgets in canvas units (1080 x 1920, origin top left, y down):
// placed nodes, pictures, outlined labels, chunky buttons and round icon buttons.

#include <functional>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneArt.h"

namespace rr {

class Engine;
class SceneObject;

namespace ui {
class Button;
class Image;
} // namespace ui

/// Anchors (fractions of the parent's rectangle).
namespace anchor {
inline constexpr Vec2 topLeft{0, 0}, top{0.5f, 0}, topRight{1, 0};
inline constexpr Vec2 left{0, 0.5f}, centre{0.5f, 0.5f}, right{1, 0.5f};
inline constexpr Vec2 bottomLeft{0, 1}, bottom{0.5f, 1}, bottomRight{1, 1};
} // namespace anchor

struct LabelStyle {
    float size = 56;                          ///< canvas units per line
    Color color{1, 1, 1, 1};
    ui::HAlign hAlign = ui::HAlign::Centre;
    ui::VAlign vAlign = ui::VAlign::Middle;
    bool bold = true;                         ///< the bold heading font
    Color outline{0, 0, 0, 0};                ///< alpha 0: no outline
    float outlineWidth = 0;                   ///< canvas units
    Color shadow{0, 0, 0, 0};                 ///< alpha 0: no drop shadow
    Vec2 shadowOffset{0, 6};
};

struct UiKit {
    Engine& engine;
    SceneArt& art;

    /// A node of a fixed size whose pivot (at the anchor) sits at pos from that anchor of the parent.
    SceneObject* node(SceneObject* parent, std::string_view name, Vec2 anchorAt, Vec2 pos, Vec2 size);
    /// A node that fills its parent.
    SceneObject* fill(SceneObject* parent, std::string_view name);

    /// A plain or pictured rectangle on the object; touches pass through unless catchTouches.
    ui::Image* image(SceneObject* o, Color color, const Image* sprite = nullptr, bool catchTouches = false);
    /// A rounded background of the object's own size (the node's sizeDelta) in a panel style.
    ui::Image* panel(SceneObject* o, PanelStyle style, bool catchTouches = false);
    /// The same for an object whose size comes from stretching: the picture is drawn at size.
    ui::Image* panel(SceneObject* o, PanelStyle style, Vec2 size, bool catchTouches = false);
    /// A label on the object (with its outline or shadow drawn underneath).
    ui::Text* text(SceneObject* o, std::string_view s, const LabelStyle& style);
    /// A new node holding a label.
    SceneObject* label(SceneObject* parent, std::string_view name, std::string_view s, Vec2 anchorAt, Vec2 pos,
                       Vec2 size, const LabelStyle& style);
    /// A new node showing a library picture.
    SceneObject* picture(SceneObject* parent, std::string_view name, std::string_view spriteName, Vec2 anchorAt,
                         Vec2 pos, Vec2 size, Color tint = {1, 1, 1, 1});

    /// A chunky rounded button of colour face (with a darker lip) and a centred caption child.
    SceneObject* button(SceneObject* parent, std::string_view name, Vec2 anchorAt, Vec2 pos, Vec2 size, Color face,
                        Color lip, std::string_view caption, float captionSize);
    /// A round icon button (the icon drawn on a coloured disc).
    SceneObject* roundButton(SceneObject* parent, std::string_view name, std::string_view iconName, Vec2 anchorAt,
                             Vec2 pos, float diameter, Color face);

    /// Calls f on every click of the object's button.
    static void onClick(SceneObject* o, std::function<void()> f);

    /// Standard styles.
    static LabelStyle heading(float size, Color color = {1, 1, 1, 1});
    static LabelStyle body(float size, Color color);
};

} // namespace rr
