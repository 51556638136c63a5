/*
 * Builds widgets by creating an object under the given parent, placing it with a RectTransform and
 * then adding picture, text or button components. The larger helpers are put together from the
 * smaller ones: a label is a node plus text, and a button is a node, a panel and an optional
 * caption node. Pictures come from the shared art, passed on as raw pointers. The kit itself holds
 * only references, so the engine and the art must outlive it.
 */
#include "game/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneWidgets.h"

namespace rr {

SceneObject* UiKit::node(SceneObject* parent, std::string_view name, Vec2 anchorAt, Vec2 pos, Vec2 size) {
    SceneObject* o = engine.create(name, parent);
    o->addComponent<ui::RectTransform>()->place(anchorAt, pos, size);
    return o;
}

SceneObject* UiKit::fill(SceneObject* parent, std::string_view name) {
    SceneObject* o = engine.create(name, parent);
    o->addComponent<ui::RectTransform>()->stretch();
    return o;
}

ui::Image* UiKit::image(SceneObject* o, Color color, const Image* sprite, bool catchTouches) {
    auto* img = o->addComponent<ui::Image>();
    img->color = color;
    img->sprite = sprite;
    img->raycastTarget = catchTouches;
    return img;
}

ui::Image* UiKit::panel(SceneObject* o, PanelStyle style, bool catchTouches) {
    // sizeDelta is the real size only for a node of fixed size; a stretched one needs the overload
    // that takes a size. Without a RectTransform the width and height already in style are used.
    if (const auto* rt = o->getComponent<ui::RectTransform>()) {
        style.width = rt->sizeDelta.x;
        style.height = rt->sizeDelta.y;
    }
    return image(o, Color{1, 1, 1, 1}, art.panel(style), catchTouches);
}

ui::Image* UiKit::panel(SceneObject* o, PanelStyle style, Vec2 size, bool catchTouches) {
    style.width = size.x;
    style.height = size.y;
    return image(o, Color{1, 1, 1, 1}, art.panel(style), catchTouches);
}

ui::Text* UiKit::text(SceneObject* o, std::string_view s, const LabelStyle& style) {
    // Shadow and outline each get a TextEffect of their own, so one label can carry both. They are
    // added before the Text component, the shadow first; keep that order, since they belong
    // underneath.
    if (style.shadow.a > 0) {
        auto* fx = o->addComponent<TextEffect>();
        fx->color = style.shadow;
        fx->setShadow(style.shadowOffset);
    }
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        auto* fx = o->addComponent<TextEffect>();
        fx->color = style.outline;
        fx->setOutline(style.outlineWidth);
    }
    auto* t = o->addComponent<ui::Text>();
    t->setText(s);
    t->fontSize = style.size;
    t->color = style.color;
    t->hAlign = style.hAlign;
    t->vAlign = style.vAlign;
    if (style.bold) t->font = art.boldFont(engine.log(), engine.service<FontCache>());
    return t;
}

SceneObject* UiKit::label(SceneObject* parent, std::string_view name, std::string_view s, Vec2 anchorAt, Vec2 pos,
                          Vec2 size, const LabelStyle& style) {
    SceneObject* o = node(parent, name, anchorAt, pos, size);
    text(o, s, style);
    return o;
}

SceneObject* UiKit::picture(SceneObject* parent, std::string_view name, std::string_view spriteName, Vec2 anchorAt,
                            Vec2 pos, Vec2 size, Color tint) {
    SceneObject* o = node(parent, name, anchorAt, pos, size);
    // The library must know its pictures before the lookup below; a name it lacks gives a null
    // sprite, and the node is still returned.
    art.paintSprites();
    image(o, tint, art.sprites.find(spriteName));
    return o;
}

SceneObject* UiKit::button(SceneObject* parent, std::string_view name, Vec2 anchorAt, Vec2 pos, Vec2 size, Color face,
                           Color lip, std::string_view caption, float captionSize) {
    SceneObject* o = node(parent, name, anchorAt, pos, size);
    PanelStyle style;
    // Proportions follow the height: a button 100 high gets a corner radius of 42, a lip of 12 and
    // a caption raised by 5, because y runs down. The top colour is 18% of the way from face to
    // white.
    style.radius = size.y * 0.42f;
    style.top = lerp(face, Color{1, 1, 1, 1}, 0.18f);
    style.bottom = face;
    style.lip = lip;
    style.lipHeight = size.y * 0.12f;
    style.border = palette::uiInk;
    style.borderWidth = 6;
    // The face has to catch touches, which panel leaves off by default, for the button to be
    // clickable.
    panel(o, style, true);
    o->addComponent<ui::Button>();
    if (!caption.empty()) {
        // The caption is 40 units narrower than the button, so a width of 40 or less leaves it no
        // room.
        SceneObject* c = node(o, "Caption", anchor::centre, {0, -size.y * 0.05f}, {size.x - 40, size.y});
        LabelStyle ls = heading(captionSize);
        ls.outline = palette::uiInk;
        ls.outlineWidth = captionSize * 0.07f;
        text(c, caption, ls);
    }
    return o;
}

SceneObject* UiKit::roundButton(SceneObject* parent, std::string_view name, std::string_view iconName, Vec2 anchorAt,
                                Vec2 pos, float diameter, Color face) {
    SceneObject* o = node(parent, name, anchorAt, pos, {diameter, diameter});
    image(o, Color{1, 1, 1, 1}, art.badge(iconName, face, Color{1, 1, 1, 1}), true);
    o->addComponent<ui::Button>();
    return o;
}

void UiKit::onClick(SceneObject* o, std::function<void()> f) {
    // A null object, or one without a Button, is skipped and f is discarded.
    if (auto* b = o ? o->getComponent<ui::Button>() : nullptr) b->onClick.addListener(std::move(f));
}

LabelStyle UiKit::heading(float size, Color color) {
    LabelStyle s;
    s.size = size;
    s.color = color;
    s.bold = true;
    return s;
}

LabelStyle UiKit::body(float size, Color color) {
    LabelStyle s;
    s.size = size;
    s.color = color;
    s.bold = false;
    return s;
}

} // namespace rr
