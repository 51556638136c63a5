/*
 * Works out, frame by frame, how widgets and scene objects look: extra copies of a text's quads,
 * fades, folds, font sizes, scales and turns. The widget behaviours look up the components of
 * their own object again on each call and do nothing when one is missing. Other objects are
 * reached through handles resolved at the moment of use, so no pointer to them outlives a frame.
 */
#include "game/scenes/SceneWidgets.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/text/Font.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {

// True when some graphic at or below the object is visible.
bool anyVisibleGraphic(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const ui::Graphic*>(c.get()); g && g->enabled() && g->color.a > 0.01f) return true;
    // An inactive child is skipped with all that hangs below it. The object passed in is not
    // tested for being active itself.
    for (int i = 0, n = o.childCount(); i < n; ++i)
        if (const SceneObject* child = o.child(i); child && child->activeSelf() && anyVisibleGraphic(*child)) return true;
    return false;
}

} // namespace

void TextEffect::setOutline(float width) {
    // 0.7071 is one over the square root of two, so the diagonal copies lie as far out as the
    // straight ones: width 4 gives d = 2.83.
    const float d = width * 0.7071f;
    offsets = {Vec2{width, 0}, Vec2{-width, 0}, Vec2{0, width}, Vec2{0, -width},
               Vec2{d, d},     Vec2{-d, d},     Vec2{d, -d},    Vec2{-d, -d}};
    offsetCount = 8;
}

void TextEffect::setShadow(Vec2 offset) {
    // Older entries after the first may stay in the array, since drawing stops at offsetCount.
    offsets[0] = offset;
    offsetCount = 1;
}

void TextEffect::appendQuads(const ui::UiDrawContext& ctx, UiDrawList& out) {
    auto* text = object().getComponent<ui::Text>();
    if (!text || !text->isActiveAndEnabled() || offsetCount <= 0) return;
    const float sx = ctx.screen.scale * ctx.frame.scale.x, sy = ctx.screen.scale * ctx.frame.scale.y;
    const Color own = finalColor(color, ctx.frame);
    for (int i = 0; i < offsetCount; ++i) {
        // The text appends to the shared list, so only the quads from here on are this copy's:
        // with 10 quads there before and 5 added, 10 to 14 are moved and recoloured.
        const std::size_t first = out.quads.size();
        text->appendQuads(ctx, out);
        const float dx = offsets[static_cast<std::size_t>(i)].x * sx, dy = offsets[static_cast<std::size_t>(i)].y * sy;
        for (std::size_t q = first; q < out.quads.size(); ++q) {
            UiQuad& quad = out.quads[q];
            quad.x0 += dx, quad.x1 += dx, quad.y0 += dy, quad.y1 += dy;
            // Keep the text's own fade (its alpha) on the outline.
            quad.color = Color{own.r, own.g, own.b, own.a * quad.color.a};
        }
    }
}

void FadeWithObject::onLateUpdate() {
    auto* rt = object().getComponent<ui::RectTransform>();
    if (!rt) return;
    const SceneObject* other = engine().resolve(watched);
    const float goal = other && other->activeInHierarchy() ? 1.0f : 0.0f;
    // With fadeSeconds 0.2 a frame of 0.05 s moves alpha by 0.25; a fade time of zero jumps
    // straight to the goal.
    const float step = fadeSeconds > 0 ? static_cast<float>(engine().deltaTime()) / fadeSeconds : 1.0f;
    rt->alpha = moveTowards(rt->alpha, goal, step);
}

void FoldWhenHidden::onLateUpdate() {
    auto* rt = object().getComponent<ui::RectTransform>();
    if (!rt) return;
    // An opening clip may start while the graphics are still transparent; folding then would undo
    // its unfolding.
    if (const auto* anim = object().getComponent<ui::Animation>(); anim && anim->isPlaying()) return;
    if (rt->scale.y != 0 && !anyVisibleGraphic(object())) rt->scale.y = 0;
}

void FitTextWidth::onLateUpdate() {
    auto* text = object().getComponent<ui::Text>();
    const auto* rt = object().getComponent<ui::RectTransform>();
    const Font* font = text && text->font ? text->font : engine().service<Font>();
    if (!text || !rt || !font) return;
    // Kept because fontSize is overwritten below. Measuring from the shrunk size would never let
    // the text grow back.
    if (fullSize <= 0) fullSize = text->fontSize;
    const float wide = font->measure(text->text(), fullSize).x;
    const float room = rt->sizeDelta.x;
    // Width 300 in a room of 200 turns size 60 into 40. The test for wide > 0 keeps an empty text
    // out of the division.
    text->fontSize = wide > room && wide > 0 ? fullSize * room / wide : fullSize;
}

void Pulse::onUpdate() {
    auto* rt = object().getComponent<ui::RectTransform>();
    if (!rt || period <= 0) return;
    const float s = 1 + amount * std::sin(static_cast<float>(engine().time()) * 2 * kPi / period);
    rt->scale = {s, s};
}

// Counting starts again at each enable, so an object shown a second time gets its full time.
void HideAfter::onEnable() { shown_ = 0; }

void HideAfter::onUpdate() {
    shown_ += static_cast<float>(engine().deltaTime());
    if (shown_ >= seconds) object().setActive(false);
}

void EaseToParentRotation::onLateUpdate() {
    const SceneObject* parent = object().parent();
    if (!parent) return;
    const Quat target = parent->transform().rotation();
    // The first call takes the parent's rotation as it is, so nothing swings in from the default
    // one.
    if (!started_) {
        started_ = true;
        eased_ = target;
    } else {
        // The exponential makes the easing independent of frame length: at rate 2.5 a frame of
        // 1/60 s covers about 4% of the way left.
        const float t = 1 - std::exp(-rate * static_cast<float>(engine().deltaTime()));
        const float sign = dot(eased_, target) < 0 ? -1.0f : 1.0f;  // the short way round
        eased_ = normalized(Quat{eased_.x + (sign * target.x - eased_.x) * t, eased_.y + (sign * target.y - eased_.y) * t,
                                 eased_.z + (sign * target.z - eased_.z) * t, eased_.w + (sign * target.w - eased_.w) * t});
    }
    // Setting the world rotation overrides the turn the object would inherit from its parent.
    transform().setRotation(eased_);
}

void FollowPosition::onLateUpdate() {
    if (const SceneObject* t = engine().resolve(target)) transform().setPosition(t->transform().position() + offset);
}

// Following on physics steps too keeps the position current between frames.
void FollowPosition::onPhysicsStep() { onLateUpdate(); }

void Spin::onUpdate() {
    const Vec3 degrees = degreesPerSecond * static_cast<float>(engine().deltaTime());
    if (!(degrees == stepDegrees_)) {
        stepDegrees_ = degrees;
        step_ = fromEuler(degrees);
    }
    transform().rotateBy(step_);
}

} // namespace rr
