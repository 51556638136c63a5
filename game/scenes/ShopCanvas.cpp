/*
 * Builds the shop screen as a tree of widgets and returns pointers to the ones that change later,
 * so the shop's logic need not search for them. Wiring carries what the helpers share: the kit,
 * the logic object, and the two containers for lists and bottom buttons, which must be set before
 * those helpers run. A click goes from the button through its own ShopButtonAction to one handler.
 * Widgets are created back to front, as later ones draw over earlier ones, and many start hidden
 * until other code switches them on.
 */
#include "game/scenes/ShopCanvas.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ShopIcons.h"
#include "game/scenes/UiKit.h"
#include "game/shop/ShopAdManager.h"
#include "game/shop/ShopButtonAction.h"

namespace rr {

namespace {

namespace pal = palette;
using art::withAlpha;
using Handler = void (ShopButtonAction::*)();

constexpr Vec2 kCanvas{1080, 1920};
// Distance from the canvas top to the lower panel; the tabs and lists are placed from it, and the
// panel's height is what remains, 1920 - 840 = 1080.
constexpr float kPanelTop = 840;
// Distance between the centres of neighbouring columns, used for the tabs as well as the list
// entries so that they line up.
constexpr float kColumn = 345;

// The outline grows with the text: size 50 gets a width of 4.
LabelStyle inked(float size, Color color = pal::white) {
    LabelStyle s = UiKit::heading(size, color);
    s.outline = pal::uiInk;
    s.outlineWidth = size * 0.08f;
    return s;
}

// Leaves the lip off and the size at the style's defaults; a caller that needs a lip or passes the
// style straight to SceneArt fills those in.
PanelStyle rounded(Color top, Color bottom, float radius, Color border = pal::uiInk, float borderWidth = 6) {
    PanelStyle s;
    s.radius = radius;
    s.top = top;
    s.bottom = bottom;
    s.border = border;
    s.borderWidth = borderWidth;
    return s;
}

// Passed to the helpers by const reference. The containers start null because the header widgets
// are bound before the containers exist.
struct Wiring {
    UiKit& kit;
    SceneObject* shopLogic;
    SceneObject* lists = nullptr;
    SceneObject* buttons = nullptr;

    // Puts a ShopButtonAction on the button and sends its clicks to one handler.
    void bind(SceneObject* o, Handler handler) const {
        auto* action = o->addComponent<ShopButtonAction>();
        action->shopLogicObject = shopLogic;
        // The click holds a bare pointer to the action, which is a component of the very object
        // being clicked, so the button and its action belong together.
        UiKit::onClick(o, [action, handler] { (action->*handler)(); });
    }
};

// Two keys of time, offset, scale and opacity: it starts in place and fully opaque, and ends at
// the given offset, at the new scale and fully transparent.
ui::AnimationClip burst(Vec2 to, float fromScale, float toScale, float seconds) {
    ui::AnimationClip c;
    c.name = "Burst";
    c.keys = {{0, {0, 0}, {fromScale, fromScale}, 1}, {seconds, to, {toScale, toScale}, 0}};
    return c;
}

// The purchase effect: a gold ring that widens and fades, and four stars flying to the corners.
void purchaseEffect(UiKit& kit, ShopEntryParts& parts) {
    SceneObject* fx =
        kit.picture(parts.entry, "PurchaseEffect", icon::ring, anchor::centre, {0, -30}, {220, 220}, pal::gold);
    // The ring is 220 wide, so it grows from 66 to 374 units in half a second.
    fx->addComponent<ui::Animation>()->addClip(burst({0, 0}, 0.3f, 1.7f, 0.5f));
    // Offsets from the centre with y pointing down, so the first two stars fly upwards.
    const Vec2 corners[4] = {{-130, -110}, {130, -110}, {-130, 100}, {130, 100}};
    const Color colours[4] = {pal::uiYellow, pal::gem, pal::uiPink, pal::boost};
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject* star = kit.picture(fx, "Spark", icon::star, anchor::centre, {0, 0}, {80, 80}, colours[i]);
        star->addComponent<ui::Animation>()->addClip(burst(corners[i], 0.4f, 1.2f, 0.6f));
        parts.sparks[i] = star;
    }
    // The stars are children of the ring, so switching this one object hides or shows the whole
    // effect.
    fx->setActive(false);
    parts.purchaseEffect = fx;
}

// Fills one of two sets of parts. Cars bought with gems get priceTag and price; special cars get
// videoCount, videosNeeded and videoIcon. The set that does not apply is left as ShopEntryParts
// starts it, so code using these pointers must look at the car's category first.
void priceRow(UiKit& kit, ShopEntryParts& parts, int car) {
    SceneObject* entry = parts.entry;
    SceneObject* row = kit.node(entry, "PriceRow", anchor::bottom, {0, -18}, {280, 66});
    if (carCategory(car) != CarCategory::Special) {
        // The tag with the gem goes with the price text drawn over it.
        SceneObject* tag = kit.fill(row, "Tag");
        // The tag is made without a size of its own, so the row's 280 x 66 is repeated here and
        // must follow it. A radius of 33 is half the height, which rounds the ends fully.
        kit.panel(tag, rounded(withAlpha(pal::uiInk, 0.85f), withAlpha(pal::uiInk, 0.85f), 33, pal::white, 4),
                  Vec2{280, 66});
        kit.picture(tag, "GemIcon", icon::gem, anchor::left, {22, 0}, {60, 60});
        LabelStyle s = inked(50);
        s.hAlign = ui::HAlign::Left;
        SceneObject* price = kit.label(row, "Price", std::to_string(kCarPrices[static_cast<std::size_t>(car)]),
                                       anchor::left, {96, -2}, {170, 66}, s);
        if (car == 0) {  // owned from the start: no price to show
            tag->setActive(false);
            price->setActive(false);
        }
        // Filled in for car 0 as well, whose tag and price exist but are hidden, so both pointers
        // are set for every car priced in gems.
        parts.priceTag = tag;
        parts.price = price;
        return;
    }
    // The table holds special cars only, so the first car after kUniqueLimitNumber has index 0.
    const int needed = kVideosToUnlock[static_cast<std::size_t>(car - (kUniqueLimitNumber + 1))];
    LabelStyle count = inked(50, pal::uiYellow);
    count.hAlign = ui::HAlign::Right;
    // The count is right-aligned in a box ending at the row's centre (-40 + 40), and the label
    // below is left-aligned in a box starting there (30 - 30). The two read as one text such as
    // "0/5", and the count can gain digits without moving the slash.
    parts.videoCount = kit.label(row, "Count", "0", anchor::centre, {-40, -2}, {80, 66}, count);
    LabelStyle of = inked(50);
    of.hAlign = ui::HAlign::Left;
    // Built up in two steps: g++ 12 warns (falsely) on "/" + std::to_string(...) here.
    std::string neededText = "/";
    neededText += std::to_string(needed);
    parts.videosNeeded = kit.label(row, "Needed", neededText, anchor::centre, {30, -2}, {60, 66}, of);
    parts.videoIcon = kit.picture(row, "Video", icon::video, anchor::centre, {100, 0}, {56, 56});
}

// One list entry: background and select button, then its parts, drawn in this order.
ShopEntryParts carEntry(const Wiring& w, SceneObject* content, int car, Vec2 at, const Image* background) {
    UiKit& kit = w.kit;
    ShopEntryParts parts;
    SceneObject* o = kit.node(content, std::to_string(car), anchor::top, at, {kEntryWidth, kEntryHeight});
    parts.entry = o;
    kit.image(o, Color{1, 1, 1, 1}, background, true);
    o->addComponent<ui::Button>();
    // Every entry is bound to the same handler, which is given no car number; the entry's object
    // carries the number as its name.
    w.bind(o, &ShopButtonAction::itemSelect);

    parts.picture = kit.node(o, "Picture", anchor::top, {0, 24}, {280, 175});
    // No picture is chosen here. It ignores touches so that a tap on the car reaches the entry's
    // button.
    parts.picture->addComponent<ui::Image>()->raycastTarget = false;
    parts.statusIcon = kit.picture(o, "Status", shopIcon::lock, anchor::topLeft, {12, 12}, {70, 70});
    SceneObject* badge = kit.node(o, "NewBadge", anchor::topRight, {-12, 16}, {110, 54});
    parts.newCarBadge = badge;
    // The badge object exists for every car so that newCarBadge is always set, but only special
    // cars get a face and text on it.
    if (carCategory(car) == CarCategory::Special) {
        kit.panel(badge, rounded(pal::uiPink, pal::uiPinkDark, 27, pal::white, 4));
        kit.text(badge, "NEW", inked(36));
        badge->addComponent<Pulse>()->amount = 0.08f;
    } else {
        badge->setActive(false);
    }
    priceRow(kit, parts, car);
    purchaseEffect(kit, parts);
    // The frame is 24 larger than the entry both ways, so it stands out 12 on each side, exactly
    // its border width. Its face has alpha 0, so only the yellow border shows around the entry.
    SceneObject* frame = kit.node(o, "Highlight", anchor::centre, {0, 0}, {kEntryWidth + 24, kEntryHeight + 24});
    kit.panel(frame, rounded(Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, 46, pal::uiYellow, 12));
    frame->setActive(false);
    parts.highlight = frame;
    // Special cars get the video hint and the others the affordable marker, so one of these two
    // pointers is not filled in here. The marker can use the top right corner because the NEW
    // badge appears only on special cars.
    if (carCategory(car) == CarCategory::Special) {
        const int needed = kVideosToUnlock[static_cast<std::size_t>(car - (kUniqueLimitNumber + 1))];
        parts.videoHint = kit.label(o, "VideoHint", "WATCH " + std::to_string(needed) + " VIDEOS", anchor::top,
                                    {0, 200}, {300, 40}, inked(30, pal::uiYellow));
    } else {
        SceneObject* mark = kit.picture(o, "Affordable", icon::badge, anchor::topRight, {-14, 14}, {72, 72});
        mark->addComponent<Pulse>()->amount = 0.12f;
        mark->setActive(false);
        parts.affordableMarker = mark;
    }
    return parts;
}

// Lays out the cars from firstCar to lastCar, both included, in rows of three. Entries are stored
// under the car's own number and not its place in the list, so the three lists fill separate
// stretches of parts.entries.
SceneObject* carList(const Wiring& w, std::string_view name, int firstCar, int lastCar, const Image* background,
                     ShopCanvasParts& parts) {
    UiKit& kit = w.kit;
    SceneObject* list = kit.fill(w.lists, name);
    SceneObject* content = kit.fill(kit.fill(list, "Viewport"), "Content");
    const int count = lastCar - firstCar + 1;
    for (int i = 0; i < count; ++i) {
        const int row = i / 3, column = i % 3;
        const int inRow = std::min(3, count - row * 3);
        // Centres each row, including a short last one. A full row sits at -345, 0 and 345; with
        // five cars the second row holds two, at -172.5 and 172.5.
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kColumn;
        parts.entries[static_cast<std::size_t>(firstCar + i)] =
            carEntry(w, content, firstCar + i, {x, static_cast<float>(row) * (kEntryHeight + 22)}, background);
    }
    // All three lists start hidden, as they lie over one another in the same container; none is
    // opened while the canvas is built.
    list->setActive(false);
    return list;
}

SceneObject* gemCounter(UiKit& kit, SceneObject* canvas, ShopCanvasParts& parts) {
    SceneObject* o = kit.node(canvas, "Gem", anchor::topLeft, {40, 60}, {300, 110});
    kit.panel(o, rounded(withAlpha(pal::uiInk, 0.72f), withAlpha(pal::uiInk, 0.72f), 55, pal::white, 6));
    kit.picture(o, "GemIcon", icon::gem, anchor::left, {10, -2}, {110, 110});
    LabelStyle s = UiKit::heading(66, pal::white);
    s.hAlign = ui::HAlign::Left;
    parts.gemText = kit.label(o, "Balance", "0", anchor::left, {130, 0}, {160, 90}, s);
    return o;
}

void tabs(const Wiring& w, SceneObject* canvas, ShopCanvasParts& parts) {
    UiKit& kit = w.kit;
    SceneObject* row = kit.node(canvas, "Tabs", anchor::top, {0, kPanelTop + 24}, {1040, 110});
    // The order is the same as that of parts.list (normal, unique, special), so one index names a
    // tab and its list. Keep the two in step.
    const struct {
        const char* name;
        const char* caption;
        Color face, lip;
        Handler handler;
    } tab[3] = {{"Normal", "CLASSIC", pal::uiBlue, pal::uiBlueDark, &ShopButtonAction::openNormalCanvas},
                {"Unique", "SPORT", pal::uiPink, pal::uiPinkDark, &ShopButtonAction::openSportsCanvas},
                {"Special", "SPECIAL", pal::uiPurple, pal::uiPurpleDark, &ShopButtonAction::openSpecialCanvas}};
    for (int i = 0; i < 3; ++i) {
        // Centres at -345, 0 and 345 with a width of 320 leave gaps of 25 between the tabs.
        SceneObject* b = kit.button(row, tab[i].name, anchor::top, {(static_cast<float>(i) - 1) * kColumn, 0},
                                    {320, 106}, tab[i].face, tab[i].lip, tab[i].caption, 50);
        SceneObject* badge = kit.picture(b, "Badge", icon::badge, anchor::topRight, {16, -22}, {70, 70});
        badge->addComponent<Pulse>()->amount = 0.12f;
        badge->setActive(false);
        w.bind(b, tab[i].handler);
        parts.tabs[static_cast<std::size_t>(i)] = {b, badge};
    }
}

// A wide bottom button with an icon on its left and a caption.
SceneObject* iconButton(const Wiring& w, std::string_view name, Color face, Color lip, std::string_view iconName,
                        std::string_view caption, float captionSize, Handler handler) {
    // The kit's own caption is left empty because it would sit in the middle, under the icon. The
    // label added below is shifted 45 to the right to make room.
    SceneObject* b = w.kit.button(w.buttons, name, anchor::centre, {0, 0}, {600, 150}, face, lip, "", 0);
    w.kit.picture(b, "Icon", iconName, anchor::left, {45, -6}, {100, 100});
    w.kit.label(b, "Caption", caption, anchor::centre, {45, -8}, {440, 150}, inked(captionSize));
    w.bind(b, handler);
    return b;
}

// Makes four bottom buttons of the same size in the same spot. Only Play starts visible, so code
// that shows another one has to hide it, or they lie on top of each other.
void bottomButtons(const Wiring& w, ShopCanvasParts& parts) {
    UiKit& kit = w.kit;
    SceneObject* purchase = kit.button(w.buttons, "Purchase", anchor::centre, {0, 0}, {600, 150}, pal::uiGreen,
                                       pal::uiGreenDark, "UNLOCK", 70);
    SceneObject* shine = kit.picture(purchase, "Shine", icon::star, anchor::right, {-60, -44}, {70, 70}, pal::uiYellow);
    shine->addComponent<Pulse>()->amount = 0.2f;
    auto* pulse = purchase->addComponent<ui::Animation>();
    ui::AnimationClip clip;
    clip.name = "Pulse";
    clip.loop = true;
    // Grows to 1.05 and back in 0.9 seconds. The first and last keys are equal, so the loop
    // repeats without a jump.
    clip.keys = {{0, {0, 0}, {1, 1}, 1}, {0.45f, {0, 0}, {1.05f, 1.05f}, 1}, {0.9f, {0, 0}, {1, 1}, 1}};
    pulse->addClip(clip);
    // Has to match the clip's name above, as the clip is picked by it.
    pulse->playOnStart = "Pulse";
    w.bind(purchase, &ShopButtonAction::itemPurchased);
    purchase->setActive(false);

    SceneObject* video = iconButton(w, "WatchVideo", pal::uiPurple, pal::uiPurpleDark, icon::video, "WATCH VIDEO", 50,
                                    &ShopButtonAction::showRewardVideo);
    video->setActive(false);
    SceneObject* play = iconButton(w, "Play", pal::uiYellow, pal::uiYellowDark, icon::play, "PLAY", 76,
                                   &ShopButtonAction::playGameScene);
    play->addComponent<AudioSource>(kit.art.clip("start"), 0.8f);
    SceneObject* equip = iconButton(w, "Equip", pal::uiGreen, pal::uiGreenDark, icon::check, "EQUIP", 76,
                                    &ShopButtonAction::itemEquip);
    equip->setActive(false);

    parts.purchase = purchase;
    // The kit hands back only the button, so its caption is found by the child's name; the logic
    // can then change the text.
    parts.purchaseCaption = purchase->childNamed("Caption");
    parts.purchaseShine = shine;
    parts.watchVideo = video;
    parts.play = play;
    parts.equip = equip;
}

void debugButtons(const Wiring& w, SceneObject* canvas, SceneObject* adManager, ShopCanvasParts& parts) {
    UiKit& kit = w.kit;
    Engine& e = kit.engine;
    SceneObject* o = kit.node(canvas, "Debug", anchor::topRight, {-24, 200}, {260, 560});
    kit.panel(o, rounded(withAlpha(pal::uiInk, 0.8f), withAlpha(pal::uiInk, 0.8f), 30, Color{0, 0, 0, 0}, 0), true);
    const struct {
        const char* name;
        const char* caption;
        Handler handler;
    } actions[4] = {{"AddGems21", "+21 GEMS", &ShopButtonAction::addGem21},
                    {"AddGems350", "+350 GEMS", &ShopButtonAction::addGem350},
                    {"Reset", "RESET", &ShopButtonAction::resetButton},
                    {"UnlockAll", "UNLOCK ALL", &ShopButtonAction::debugButtonUnlock}};
    // Six buttons, 90 apart, start at 16 and end at 466 + 76 = 542 inside the 560 high panel, so
    // one more needs a taller panel.
    float y = 16;
    for (const auto& a : actions) {
        w.bind(kit.button(o, a.name, anchor::top, {0, y}, {236, 76}, pal::uiGrey, pal::uiGreyDark, a.caption, 32),
               a.handler);
        y += 90;
    }
    // The click may come long after this function has returned, so it keeps a handle and looks the
    // object up each time. If the object or its ShopAdManager is gone, the click does nothing.
    const ObjectHandle ads = adManager->handle();
    for (int video = 0; video < 2; ++video) {
        SceneObject* b = kit.button(o, video == 0 ? "Video1" : "Video2", anchor::top, {0, y}, {236, 76}, pal::uiGrey,
                                    pal::uiGreyDark, video == 0 ? "VIDEO C10" : "VIDEO C11", 32);
        // These two call the ad manager directly and so do not go through bind. The engine is held
        // by reference and must outlive the button.
        UiKit::onClick(b, [&e, ads, video] {
            SceneObject* holder = e.resolve(ads);
            auto* m = holder ? holder->getComponent<ShopAdManager>() : nullptr;
            if (!m) return;
            if (video == 0)
                m->testShot1();
            else
                m->testShot2();
        });
        y += 90;
    }
    o->setActive(false);
    parts.debug = o;
}

void networkDialog(const Wiring& w, SceneObject* canvas, ShopCanvasParts& parts) {
    UiKit& kit = w.kit;
    // Covers the whole canvas and is created after everything else, so its shade and box draw over
    // the shop. The box is its child and is hidden along with it.
    SceneObject* layer = kit.fill(canvas, "NetworkDialog");
    kit.image(layer, pal::uiShade, nullptr, true);
    SceneObject* box = kit.node(layer, "Dialog", anchor::centre, {0, 0}, {860, 640});
    PanelStyle card = rounded(pal::uiPanel, art::hex(0xffe9cc), 56, pal::uiInk, 8);
    card.lip = art::hex(0xd8b98f);
    card.lipHeight = 18;
    kit.panel(box, card, true);
    kit.picture(box, "Icon", icon::wifiOff, anchor::top, {0, 40}, {130, 130}, pal::uiInk);
    kit.label(box, "Title", "NO CONNECTION", anchor::top, {0, 180}, {780, 100}, UiKit::heading(68, pal::uiInk));
    kit.label(box, "Body", "Videos need the network.\nCheck it and try again.", anchor::top, {0, 290}, {780, 130},
              UiKit::body(44, pal::uiInk));
    SceneObject* ok = kit.button(box, "Close", anchor::bottom, {0, -50}, {360, 140}, pal::uiBlue, pal::uiBlueDark, "OK", 64);
    w.bind(ok, &ShopButtonAction::closeNetworkDialog);
    layer->setActive(false);
    parts.networkDialog = layer;
}

} // namespace

// Index 0 is the face of an owned car and index 1 that of a locked one. The locked style is a copy
// with new colours only, so swapping one for the other moves no edge or corner.
std::array<const Image*, 2> entryBackgrounds(SceneArt& art) {
    PanelStyle owned = rounded(pal::uiPanel, art::hex(0xffe2b8), 40, pal::uiInk, 6);
    // The style goes to SceneArt without a widget to take the size from, so the entry's size is
    // set here.
    owned.width = kEntryWidth;
    owned.height = kEntryHeight;
    owned.lip = art::hex(0xd8b98f);
    owned.lipHeight = 12;
    PanelStyle locked = owned;
    locked.top = art::hex(0xd9d4e6);
    locked.bottom = art::hex(0xb5aecb);
    locked.lip = art::hex(0x8a839f);
    return {art.panel(owned), art.panel(locked)};
}

// The ad manager must not be null, since its handle is taken while building. The logic object is
// stored in every button's action.
ShopCanvasParts buildShopCanvas(UiKit& kit, SceneObject* shopLogic, SceneObject* adManager) {
    // Both calls come before any widget is made, because the widgets look their icons up in the
    // library by name.
    kit.art.paintSprites();
    addShopIcons(kit.art.sprites);
    ShopCanvasParts parts;
    SceneObject* canvas = kit.engine.create("ShopCanvas");
    canvas->addComponent<ui::Canvas>()->referenceResolution = kCanvas;
    parts.canvas = canvas;

    gemCounter(kit, canvas, parts);
    kit.label(canvas, "Title", "GARAGE", anchor::top, {0, 70}, {500, 110}, inked(84, pal::uiYellow));
    Wiring w{kit, shopLogic};
    SceneObject* home = kit.roundButton(canvas, "Home", icon::close, anchor::topRight, {-40, 60}, 120, pal::uiPink);
    w.bind(home, &ShopButtonAction::gotoGameScene);

    SceneObject* panel = kit.node(canvas, "Panel", anchor::bottom, {0, 0}, {kCanvas.x, kCanvas.y - kPanelTop});
    PanelStyle ps = rounded(art::hex(0xfff3e0), art::hex(0xf6d9b5), 70, pal::uiInk, 8);
    kit.panel(panel, ps, true);

    // The tabs end at 840 + 24 + 110 = 974 and the lists begin at 990 and run to 1690. The buttons
    // below take 1720 to 1880, so the three bands do not overlap.
    parts.lists = kit.node(canvas, "Lists", anchor::top, {0, kPanelTop + 150}, {1040, 700});
    parts.buttons = kit.node(canvas, "Buttons", anchor::bottom, {0, -40}, {640, 160});
    // Has to happen before carList and bottomButtons, which create their objects under these two.
    w.lists = parts.lists;
    w.buttons = parts.buttons;
    tabs(w, canvas, parts);
    const auto backgrounds = entryBackgrounds(kit.art);
    // Every entry starts with the locked face, car 0 included; the owned face is not put on any
    // entry here.
    parts.list[0] = carList(w, "NormalList", 0, kNormalLimitNumber, backgrounds[1], parts);
    parts.list[1] = carList(w, "UniqueList", kNormalLimitNumber + 1, kUniqueLimitNumber, backgrounds[1], parts);
    parts.list[2] = carList(w, "SpecialList", kUniqueLimitNumber + 1, kSpecialLimitNumber, backgrounds[1], parts);
    bottomButtons(w, parts);
    debugButtons(w, canvas, adManager, parts);
    networkDialog(w, canvas, parts);
    return parts;
}

} // namespace rr
