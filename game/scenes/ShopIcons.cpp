/*
 * Paints two padlock pictures, shut and open, and stores them in the sprite library under the
 * shopIcon names.
 */
#include "game/scenes/ShopIcons.h"

#include "game/scenery/SpriteLibrary.h"
#include "game/scenes/Painter.h"
#include "game/scenes/Palette.h"

namespace rr {

namespace {

constexpr int kSize = 128;

// A padlock on a dark disc; open lifts the shackle's right leg out of the body.
Image padlock(bool open) {
    Image img(kSize, kSize);
    art::Painter p(img);
    const float s = static_cast<float>(kSize);
    p.circle({s * 0.5f, s * 0.5f}, s * 0.47f, palette::uiInk);
    p.circle({s * 0.5f, s * 0.5f}, s * 0.42f, open ? palette::uiGreenDark : art::hex(0x4a4266));
    const Color metal = open ? palette::white : palette::gold;
    // Opening raises the shackle by a tenth of the size, 12.8 pixels at 128, so the ring's centre
    // goes from y 53.8 to 41.
    const float lift = open ? s * 0.1f : 0;
    p.ring({s * 0.5f, s * 0.42f - lift}, s * 0.14f, s * 0.07f, metal);
    p.line({s * 0.36f, s * 0.42f - lift}, {s * 0.36f, s * 0.5f}, s * 0.07f, metal);
    if (!open) p.line({s * 0.64f, s * 0.42f}, {s * 0.64f, s * 0.5f}, s * 0.07f, metal);
    // Painted after the shackle so that it covers the leg ends, which reach y 64 while the body
    // starts at 61.4.
    p.roundRect(s * 0.28f, s * 0.48f, s * 0.72f, s * 0.78f, s * 0.06f, metal);
    p.circle({s * 0.5f, s * 0.6f}, s * 0.045f, palette::uiInk);
    p.line({s * 0.5f, s * 0.6f}, {s * 0.5f, s * 0.69f}, s * 0.035f, palette::uiInk);
    return img;
}

} // namespace

void addShopIcons(SpriteLibrary& library) {
    // The picture is painted before add is entered, so asking first saves painting one that add
    // would drop.
    if (!library.contains(shopIcon::lock)) library.add(shopIcon::lock, padlock(false));
    if (!library.contains(shopIcon::unlock)) library.add(shopIcon::unlock, padlock(true));
}

} // namespace rr
