/*
 * Builds the widget tree of the game screen in code and returns pointers and handles to the parts
 * the game changes later. buildGameCanvas paints the sprites, makes the canvas and then calls the
 * builders in a fixed order, which sets the child indices. Some builders need what earlier ones
 * made: the title watches the tap layer, the flying gems aim at the gem counter, and the no-ads
 * dialog hooks itself to its button. Clicks for the controller look it up when they happen, so the
 * screen can be built before the controller exists.
 */
#include "game/scenes/GameCanvas.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/names/Values.h"
#include "game/scenery/ClipPlayer.h"
#include "game/scenery/CrossCode.h"
#include "game/scenes/ControllerLink.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Palette.h"
#include "game/scenes/ReviveButton.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/SceneryProps.h"
#include "game/scenes/UiKit.h"
#include "game/services/DebugMode.h"
#include "game/vehicle/GemCollect.h"

namespace rr {

namespace {

namespace pal = palette;
using art::withAlpha;

// The units of the positions and sizes below. Offsets grow to the right and downwards, so a
// bottom-anchored widget needs a negative y to move up from the edge, and a pivot y of 0 is a
// widget's top edge and 1 its bottom edge.
constexpr Vec2 kCanvas{1080, 1920};

// ---- shared pieces --------------------------------------------------------------------------

LabelStyle outlined(float size, Color color = pal::white, float outline = 0.08f) {
    LabelStyle s = UiKit::heading(size, color);
    s.outline = pal::uiInk;
    // The outline is a share of the text size, so it keeps its look at any size: 104 at the
    // default 0.08 gives 8.32 units.
    s.outlineWidth = size * outline;
    return s;
}

PanelStyle card(Color top = pal::uiPanel, Color bottom = art::hex(0xffe9cc)) {
    PanelStyle s;
    s.radius = 56;
    s.top = top;
    s.bottom = bottom;
    s.lip = art::hex(0xd8b98f);
    s.lipHeight = 18;
    s.border = pal::uiInk;
    s.borderWidth = 8;
    return s;
}

PanelStyle pill(Color face, float radius) {
    PanelStyle s;
    s.radius = radius;
    s.top = face;
    s.bottom = face;
    // The border starts fully transparent; callers that want a visible edge set a colour and a
    // width on the returned style, as the progress bar and the gem counter do.
    s.border = Color{0, 0, 0, 0};
    return s;
}

// A dimmed full-screen layer that swallows touches (dialogs, overlays).
// Dialogs and loading panels: a shade that takes every touch, drawn above all the screen's
// widgets whatever their child index (the chance button comes after the dialogs).
constexpr int kDialogLayer = 1;

// The top of the widgets in the screen's top left corner: clear of the banner strip.
constexpr float kBelowBanner = 170;
// The no-ads button and the ad-free countdown: left of the title, clear of the level label.
constexpr float kSideColumnTop = 530;

SceneObject* dimLayer(UiKit& kit, SceneObject* parent, std::string_view name, float alpha) {
    SceneObject* o = kit.fill(parent, name);
    kit.image(o, withAlpha(pal::uiShade, alpha), nullptr, true);
    // The layer lifts the shade over widgets that come later in the canvas, so a dialog can keep
    // its place in the child order and still cover them.
    o->getComponent<ui::RectTransform>()->layer = kDialogLayer;
    return o;
}

// A horizontal bar: a dark rounded track, a coloured fill and a round handle at the value.
ui::Slider* progressBar(UiKit& kit, SceneObject* o, Color fillColor) {
    // The node must already have its final size, since the track's radius, the insets and the
    // handle are all worked out from it.
    const Vec2 size = o->getComponent<ui::RectTransform>()->sizeDelta;
    SceneObject* track = kit.fill(o, "Background");
    PanelStyle ts = pill(withAlpha(pal::uiInk, 0.78f), size.y * 0.5f);
    ts.border = pal::white;
    ts.borderWidth = 6;
    kit.panel(track, ts, size);
    SceneObject* area = kit.fill(o, "Fill Area");
    auto* areaRt = area->getComponent<ui::RectTransform>();
    // A negative size on a stretched rectangle is an inset. For the 780 x 56 stage bar the fill
    // area becomes 780 - 56 = 724 wide and 56 - 24.64 = 31.36 high, which leaves the dark track
    // showing around the fill.
    areaRt->sizeDelta = {-size.y, -size.y * 0.44f};
    SceneObject* fill = kit.fill(area, "Fill");
    kit.image(fill, fillColor);
    SceneObject* handleArea = kit.fill(o, "Handle Slide Area");
    // The same width inset as the fill area, so the handle and the end of the fill run over the
    // same length. Change both together.
    handleArea->getComponent<ui::RectTransform>()->sizeDelta = {-size.y, 0};
    SceneObject* handle = kit.node(handleArea, "Handle", anchor::left, {0, 0}, {size.y * 0.95f, size.y * 0.95f});
    auto* hrt = handle->getComponent<ui::RectTransform>();
    // Both anchors meet in one point at mid-height, so the handle keeps its own size (53.2 units
    // on the 56 unit bar) instead of stretching with its area.
    hrt->anchorMin = {0, 0.5f};
    hrt->anchorMax = {0, 0.5f};
    kit.image(handle, Color{1, 1, 1, 1}, kit.art.badge(icon::dot, fillColor, pal::white));
    auto* slider = o->addComponent<ui::Slider>();
    // The bar is a display: the game sets its value and a touch cannot drag it.
    slider->setInteractable(false);
    slider->setFillRect(fill->getComponent<ui::RectTransform>());
    slider->setHandleRect(hrt);
    // Sets the starting value without running change listeners.
    slider->setValueWithoutNotify(0);
    return slider;
}

ui::InputField* inputField(UiKit& kit, SceneObject* parent, std::string_view name, Vec2 pos, std::string_view hint) {
    SceneObject* o = kit.node(parent, name, anchor::top, pos, {420, 90});
    kit.panel(o, pill(pal::white, 24), true);
    auto* field = o->addComponent<ui::InputField>();
    // The limit holds for the three debug fields made here (stage, group and pattern), so a number
    // above 9999 cannot be typed.
    field->characterLimit = 4;
    SceneObject* text = kit.node(o, "Text", anchor::centre, {0, 0}, {380, 80});
    ui::Text* label = kit.text(text, "", UiKit::body(48, pal::uiInk));
    SceneObject* placeholder = kit.node(o, "Placeholder", anchor::centre, {0, 0}, {380, 80});
    kit.text(placeholder, hint, UiKit::body(40, pal::uiGreyDark));
    field->setTextComponent(label);
    field->setPlaceholder(placeholder);
    return field;
}

// Bundles keys into a clip. As used below, a key reads time in seconds, offset, scale and alpha.
// The target picks what the alpha is applied to, and clips play once unless loop is set.
ui::AnimationClip clip(std::string name, std::initializer_list<ui::AnimationKey> keys,
                       ui::AlphaTarget target = ui::AlphaTarget::Group, bool loop = false) {
    ui::AnimationClip c;
    c.name = std::move(name);
    c.keys = keys;
    c.alphaTarget = target;
    c.loop = loop;
    return c;
}

bool soundIsOn(const Engine& e) {
    const KeyValueStore* s = e.service<KeyValueStore>();
    // The stored number is inverted: 0 means the sound is on and anything else means off. Without
    // a store the sound counts as on.
    return !s || s->getInt(Values::sound) == 0;
}

bool notificationsOn(const Engine& e) {
    const KeyValueStore* s = e.service<KeyValueStore>();
    // The same inverted convention as the sound: 0 is on, and a missing store counts as on.
    return !s || s->getInt(Values::notification) == 0;
}

std::function<void()> soundToggle(Engine& e) {
    // The saved state is read at the click and not when the listener is made. The round sound
    // button and the switch in the settings menu both use this listener, so either one flips
    // whatever the other left behind. The engine is captured by reference and has to outlive the
    // widgets.
    return controllerCall(e, [&e](auto& gc) { gc.settings().setSound(!soundIsOn(e)); });
}

std::function<void()> notificationToggle(Engine& e) {
    // Reads the saved state at the click as well, so repeated clicks alternate between on and off.
    return controllerCall(e, [&e](auto& gc) { gc.settings().setNotification(!notificationsOn(e)); });
}

/// The level label's look follows the effect keywords of its shared font material: on bonus
/// stages a golden number with a glow and no "LEVEL" caption.
class LevelLabelLook : public Behaviour {
public:
    // Shared with the canvas parts: the keyword set on it there is what this component reads.
    std::shared_ptr<Material> material;
    // Handles instead of pointers, so an object that has gone resolves to null and its step is
    // skipped.
    ObjectHandle glow{}, number{}, caption{};

    void onLateUpdate() override {
        // The keyword is polled each frame, so whoever switches it need not know about these
        // widgets. No material counts as no effect.
        const bool fx = material && material->isKeywordEnabled("GLOW");
        // The active flag is compared first, so setActive runs on a change and not on every frame.
        if (SceneObject* g = engine().resolve(glow); g && g->activeSelf() != fx) g->setActive(fx);
        // The caption is the opposite of the glow, so being equal to fx is the wrong state: with
        // the effect on and the caption active, both are true and the caption is switched off.
        if (SceneObject* c = engine().resolve(caption); c && c->activeSelf() == fx) c->setActive(!fx);
        if (SceneObject* n = engine().resolve(number))
            if (auto* t = n->getComponent<ui::Text>()) {
                // Colour and size are written on every frame, so a value set on the number from
                // elsewhere does not last. Change the look here.
                t->color = fx ? pal::gold : pal::white;
                // 170 repeats the size levelLabel gives the number, so the two have to be changed
                // together.
                t->fontSize = fx ? 118.0f : 170.0f;
            }
    }
};

// ---- the widgets, in child order --------------------------------------------------------------

SceneObject* tapToPlay(UiKit& kit, SceneObject* canvas) {
    Engine& e = kit.engine;
    SceneObject* o = kit.fill(canvas, "TapToPlay");
    kit.image(o, Color{0, 0, 0, 0}, nullptr, true);  // the whole screen is the button
    o->addComponent<ui::Button>()->backdrop = true;   // below the other buttons' tap areas
    UiKit::onClick(o, controllerCall(e, &GameController::TapToPlayClick));

    // Prompt and hint sit between the car (in the screen's lower middle) and the bottom buttons.
    SceneObject* prompt = kit.node(o, "Prompt", anchor::top, {0, 1420}, {900, 150});
    kit.text(prompt, "TAP TO PLAY", outlined(104));
    prompt->addComponent<Pulse>()->amount = 0.05f;
    SceneObject* hand = kit.picture(o, "Hand", icon::tap, anchor::top, {0, 1640}, {130, 130});
    hand->addComponent<Pulse>()->period = 0.8f;
    LabelStyle hint = UiKit::body(40, pal::white);
    hint.shadow = withAlpha(pal::uiInk, 0.6f);
    hint.shadowOffset = {0, 4};
    kit.label(o, "Hint", "Tap to jump, tap again in the air to jump twice", anchor::top, {0, 1565}, {1000, 60}, hint);
    // Returned so that the title can watch this layer.
    return o;
}

void levelLabel(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = kit.node(canvas, "Score", anchor::top, {0, 250}, {900, 260});
    // The glow sits first so it draws under the number; the number is the label's first text.
    SceneObject* glow = kit.picture(o, "Glow", icon::star, anchor::centre, {0, 20}, {360, 360}, withAlpha(pal::gold, 0.55f));
    // Off to match a material without the keyword; LevelLabelLook switches it from then on.
    glow->setActive(false);
    SceneObject* number = kit.node(o, "Number", anchor::centre, {0, 30}, {900, 200});
    kit.text(number, "1", outlined(170, pal::white, 0.06f));
    SceneObject* caption = kit.label(o, "Caption", "LEVEL", anchor::top, {0, -6}, {600, 80}, outlined(64, pal::uiYellow));

    auto* anim = o->addComponent<ui::Animation>();
    // The label starts invisible at 0.4 of its size, overshoots to 1.15 at 0.25 s and settles at
    // full size at 0.45 s.
    anim->addClip(clip("BonusStage", {{0, {0, 0}, {0.4f, 0.4f}, 0}, {0.25f, {0, 0}, {1.15f, 1.15f}, 1}, {0.45f, {0, 0}, {1, 1}, 1}}));
    // One material with two owners: the returned parts, through which the effect keyword can be
    // set, and the look component below, which reacts to it. A separate material for either would
    // break that link.
    parts.scoreFontMaterial = std::make_shared<Material>();
    auto* look = o->addComponent<LevelLabelLook>();
    look->material = parts.scoreFontMaterial;
    look->glow = glow->handle();
    look->number = number->handle();
    look->caption = caption->handle();
}

SceneObject* failPanel(UiKit& kit, SceneObject* canvas, GameOverParts& parts) {
    Engine& e = kit.engine;
    SceneObject* o = kit.fill(canvas, "Fail");
    // The image is invisible but takes touches, so a tap beside the panel's buttons does not fall
    // through to the tap-to-play layer underneath.
    kit.image(o, Color{0, 0, 0, 0}, nullptr, true);
    parts.panel = o->handle();

    SceneObject* restart = kit.button(o, "Restart", anchor::centre, {0, 380}, {620, 170}, pal::uiGreen, pal::uiGreenDark,
                                      "RETRY", 78);
    UiKit::onClick(restart, controllerCall(e, &GameController::TapToRestartClick));
    // Hidden on its own, apart from the panel, so opening the panel does not offer a retry until
    // this button is switched on too.
    restart->setActive(false);
    parts.restartButton = restart->handle();

    SceneObject* title = kit.node(o, "Title", anchor::centre, {0, -330}, {1000, 200});
    kit.text(title, "GAME OVER", outlined(128, pal::uiPink, 0.07f));

    SceneObject* bar = kit.node(o, "Progress", anchor::centre, {0, -100}, {760, 64});
    parts.panelBar = handleOf(progressBar(kit, bar, pal::uiYellow));
    // Hidden separately like the retry button. The handle to its slider was taken above, so the
    // bar can still be reached while it is off.
    bar->setActive(false);

    SceneObject* cleared = kit.node(o, "Cleared", anchor::centre, {0, 20}, {900, 100});
    parts.clearedText = handleOf(kit.text(cleared, "0%  Cleared ", outlined(72)));
    kit.picture(o, "Face", "dead8", anchor::centre, {0, -560}, {220, 220});
    // Switching the panel on brings back the title, the cleared text and the face; the retry
    // button and the bar keep their own off state.
    o->setActive(false);
    // Returned because the revive offer is built inside this panel.
    return o;
}

void successPanel(UiKit& kit, SceneObject* canvas, ClearScreenParts& parts) {
    Engine& e = kit.engine;
    SceneObject* o = kit.fill(canvas, "Success");
    kit.image(o, withAlpha(pal::uiShade, 0.55f), nullptr, true);
    parts.panel = o->handle();
    // The counting sound sits on the panel object itself, not on one of the children that are
    // switched on and off.
    parts.tick = handleOf(o->addComponent<AudioSource>(kit.art.clip("tick"), 0.6f));

    SceneObject* title = kit.node(o, "Title", anchor::centre, {0, -420}, {1000, 200});
    parts.title = handleOf(kit.text(title, "STAGE CLEAR!", outlined(112, pal::uiYellow, 0.07f)));
    title->addComponent<FitTextWidth>();  // the last stage's title is longer

    SceneObject* claim = kit.button(o, "Claim", anchor::centre, {0, 470}, {560, 160}, pal::uiGreen, pal::uiGreenDark,
                                    "CLAIM", 76);
    UiKit::onClick(claim, controllerCall(e, &GameController::clearScreen, &ClearScreen::claim));
    // The lookup depends on the kit giving a button's text the name "Caption". Fitting the width
    // lets the claim text change without outgrowing the button.
    claim->childNamed("Caption")->addComponent<FitTextWidth>();
    // Title aside, the game's switchable children start off, so the panel can reveal them one by
    // one.
    claim->setActive(false);
    parts.claimButton = claim->handle();
    // The argument includes inactive objects in the search, which is needed because the button was
    // switched off just above.
    parts.claimText = handleOf(claim->getComponentInChildren<ui::Text>(true));

    SceneObject* extra = kit.node(o, "Bonus", anchor::centre, {0, 100}, {900, 80});
    LabelStyle hint = UiKit::body(44, pal::white);
    hint.shadow = withAlpha(pal::uiInk, 0.7f);
    kit.text(extra, "Watch a video to double your gems!", hint);
    extra->setActive(false);
    parts.doubleHint = extra->handle();

    SceneObject* count = kit.node(o, "Count", anchor::centre, {0, -150}, {560, 220});
    kit.panel(count, card());
    SceneObject* countText = kit.node(count, "Counter", anchor::centre, {60, -6}, {340, 160});
    LabelStyle cs = UiKit::heading(120, pal::uiInk);
    // Left-aligned, so a longer count grows away from the gem icon on its left.
    cs.hAlign = ui::HAlign::Left;
    parts.counter = handleOf(kit.text(countText, "0", cs));
    kit.picture(count, "GemIcon", icon::gem, anchor::centre, {-150, -6}, {150, 150});
    count->setActive(false);
    parts.countDisplay = count->handle();

    // The kit's own caption is left empty, because the text has to sit to the right of the video
    // icon; the label below takes its place.
    SceneObject* doubleBtn = kit.button(o, "Double", anchor::centre, {0, 270}, {640, 160}, pal::uiPurple,
                                        pal::uiPurpleDark, "", 0);
    SceneObject* dl = kit.node(doubleBtn, "Label", anchor::centre, {50, -8}, {480, 120});
    kit.text(dl, "0 x 2 = 0", outlined(64));
    kit.picture(doubleBtn, "Video", icon::video, anchor::left, {90, -8}, {100, 100});
    UiKit::onClick(doubleBtn, controllerCall(e, &GameController::clearScreen, &ClearScreen::askForDouble));
    doubleBtn->setActive(false);
    parts.doubleButton = doubleBtn->handle();
    // This takes the first text found under the button, so another text placed ahead of the label
    // would be picked up instead. The search again has to include inactive objects.
    parts.doubleLabel = handleOf(doubleBtn->getComponentInChildren<ui::Text>(true));
    // Stars over the title (after the five children the game switches).
    SceneObject* stars = kit.node(o, "Stars", anchor::centre, {0, -610}, {600, 200});
    for (int i = -1; i <= 1; ++i) {
        // The middle star is larger and 40 units higher than its neighbours, which makes a small
        // arch: i = -1, 0 and 1 give x = -200, 0 and 200.
        const float size = i == 0 ? 190.0f : 140.0f;
        SceneObject* star = kit.picture(stars, "Star", icon::star, anchor::centre, {200.0f * static_cast<float>(i), i == 0 ? -20.0f : 20.0f},
                                        {size, size}, pal::uiYellow);
        // The periods come out as 1.0, 1.2 and 1.4, so the stars pulse out of step.
        star->addComponent<Pulse>()->period = 1.0f + 0.2f * static_cast<float>(i + 1);
    }
    // Comes last: the children above keep their own states for when the panel is opened.
    o->setActive(false);
}

void stageSlider(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = kit.node(canvas, "Slider", anchor::top, {0, 150}, {780, 56});
    // The bar's fill and handle are made from the node's size, so the node is created at its full
    // 780 x 56 first.
    parts.progressBar = handleOf(progressBar(kit, o, pal::uiYellow));
    kit.picture(o, "Start", icon::castle, anchor::left, {-70, 0}, {110, 110});
    kit.picture(o, "Finish", icon::flag, anchor::right, {70, -6}, {100, 100}, pal::uiYellow);
    // The bar is hidden until the game shows it through the slider handle in the parts.
    o->setActive(false);
}

void debugPanel(UiKit& kit, SceneObject* canvas, DebugPanelParts& parts) {
    Engine& e = kit.engine;
    // Below the title, which draws after it, and above the shop button.
    SceneObject* o = kit.node(canvas, "Debug", anchor::left, {30, 330}, {480, 700});
    // The panel takes touches, so a tap between its controls does not reach the tap-to-play layer
    // and start a run.
    kit.panel(o, pill(withAlpha(pal::uiInk, 0.8f), 30), true);
    parts.panel = o->handle();
    // Adapts a panel method without arguments to the edit event, which passes the text; the text
    // is dropped here. The returned listener holds its own copy of the call, so it stays valid
    // after this function has ended.
    auto endEdit = [&e](void (DebugPanel::*method)()) {
        return [call = controllerCall(e, &GameController::debugPanel, method)](const std::string&) { call(); };
    };

    // The controls are stacked by hand from the panel's top. The last one starts at 600 and is 90
    // high, so it ends at 690 of the panel's 700 units; another row needs a taller panel.
    ui::InputField* level = inputField(kit, o, "LevelInput", {0, 30}, "stage");
    level->onEndEdit.addListener(endEdit(&DebugPanel::levelEntered));
    parts.levelField = handleOf(level);

    SceneObject* group = kit.node(o, "TestGroup", anchor::top, {0, 140}, {420, 120});
    SceneObject* box = kit.node(group, "Box", anchor::left, {10, 0}, {80, 80});
    kit.panel(box, pill(pal::white, 16), true);
    SceneObject* check = kit.picture(box, "Check", icon::check, anchor::centre, {0, 0}, {64, 64}, pal::uiGreen);
    kit.label(group, "Caption", "revive test", anchor::left, {120, -22}, {300, 50},
              [] { LabelStyle s = UiKit::body(34, pal::white); s.hAlign = ui::HAlign::Left; return s; }());
    SceneObject* floorFrame = kit.node(group, "Floor", anchor::left, {120, 26}, {300, 50});
    LabelStyle fs = UiKit::body(34, pal::uiYellow);
    fs.hAlign = ui::HAlign::Left;
    SceneObject* floorLabel = kit.label(floorFrame, "FloorLabel", "0 - 0", anchor::left, {0, 0}, {300, 50}, fs);
    parts.floorLabel = handleOf(floorLabel->getComponent<ui::Text>());
    // The toggle sits on the group, the parent of the box and the captions, and is given the tick
    // as the object that shows its state.
    auto* toggle = group->addComponent<ui::Toggle>();
    toggle->setCheckmark(check);
    // The test starts off, and no change listener runs while the screen is being built.
    toggle->setIsOnWithoutNotify(false);
    parts.reviveTest = handleOf(toggle);

    ui::InputField* diff = inputField(kit, o, "DifficultyInput", {0, 280}, "group");
    diff->onEndEdit.addListener(endEdit(&DebugPanel::groupEntered));
    parts.groupField = handleOf(diff);
    ui::InputField* index = inputField(kit, o, "IndexInput", {0, 390}, "pattern");
    index->onEndEdit.addListener(endEdit(&DebugPanel::patternEntered));
    parts.patternField = handleOf(index);

    SceneObject* money = kit.button(o, "GetMoney", anchor::top, {0, 500}, {420, 90}, pal::uiYellow, pal::uiYellowDark,
                                    "+100 GEMS", 44);
    UiKit::onClick(money, controllerCall(e, &GameController::debugPanel, &DebugPanel::addGems));
    SceneObject* reset = kit.button(o, "Reset", anchor::top, {0, 600}, {420, 90}, pal::uiPink, pal::uiPinkDark,
                                    "RESET SAVE", 44);
    UiKit::onClick(reset, controllerCall(e, &GameController::debugPanel, &DebugPanel::resetSave));
    // Shown from the start with --debug: the controller reads it at its scene start.
    const auto* debug = e.service<DebugMode>();
    // Without the service, or with its flag off, the panel is still built and its handles are
    // valid, but it stays hidden.
    o->setActive(debug && debug->on);
}

void soundButton(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = kit.roundButton(canvas, "Sound", icon::dot, anchor::topRight, {-230, 60}, 130, pal::uiBlue);
    // Pins the button by the middle of its top edge, so the 60 in its position is the gap to the
    // top of the screen.
    o->getComponent<ui::RectTransform>()->pivot = {0.5f, 0};
    // The dot given to the kit is replaced by a blank badge, because the on and off pictures laid
    // over it carry the symbol.
    o->getComponent<ui::Image>()->sprite = kit.art.badge("", pal::uiBlue, pal::white);
    SceneObject* on = kit.picture(o, "On", icon::soundOn, anchor::centre, {0, -4}, {76, 76});
    SceneObject* off = kit.picture(o, "Off", icon::soundOff, anchor::centre, {0, -4}, {76, 76});
    // The picture for off starts hidden, so the two do not draw over each other before the saved
    // setting is applied.
    off->setActive(false);
    // The order matters: first the icon for on, then the one for off, as in the settings menu's
    // switches.
    parts.settings.soundButton = {handleOf(on), handleOf(off)};
    UiKit::onClick(o, soundToggle(kit.engine));
}

void noAdsButton(UiKit& kit, SceneObject* canvas, SceneObject*& infoDialogSlot) {
    SceneObject* o = kit.roundButton(canvas, "NoAds", icon::noAds, anchor::topLeft, {40, kSideColumnTop}, 120, pal::uiPink);
    o->getComponent<ui::RectTransform>()->pivot = {0, 0};
    kit.label(o, "Caption", "NO ADS", anchor::bottom, {0, 34}, {200, 50}, outlined(34));
    // The button has no click yet. Its dialog comes much later in the child order, so the button
    // is handed back through this slot and noAdsInfo attaches the click.
    infoDialogSlot = o;
}

void titleLogo(UiKit& kit, SceneObject* canvas, SceneObject* tapToPlay) {
    SceneObject* o = kit.node(canvas, "Title", anchor::top, {0, 560}, {900, 360});
    kit.picture(o, "Castle", icon::castle, anchor::top, {0, 0}, {150, 150});
    kit.label(o, "Name", "RAMPART", anchor::top, {0, 130}, {900, 130}, outlined(122, pal::white, 0.075f));
    kit.label(o, "Run", "RUN!", anchor::top, {0, 240}, {900, 130}, outlined(118, pal::uiYellow, 0.075f));
    auto* fade = o->addComponent<FadeWithObject>();
    // The title is a child of the canvas and not of the tap layer, so it has to be told which
    // object to follow when that layer goes.
    fade->watched = tapToPlay->handle();
}

void settingsMenu(UiKit& kit, SceneObject* canvas, SettingsParts& parts) {
    Engine& e = kit.engine;
    SceneObject* o = kit.roundButton(canvas, "Settings", icon::gear, anchor::topRight, {-75, 60}, 130, pal::uiPurple);
    // The gear hangs from the middle of its top edge, 60 units below the top of the screen, level
    // with the sound button.
    o->getComponent<ui::RectTransform>()->pivot = {0.5f, 0};
    UiKit::onClick(o, controllerCall(e, &GameController::settings, &SocialSettings::menuClick));
    parts.menu = o->handle();
    auto* anim = o->addComponent<ui::Animation>();
    // The gear dips to 0.85 of its size at 0.1 s and is back at 0.3 s. Open and close play the
    // same dip under two names, so either can be changed alone.
    anim->addClip(clip("Settings.Open", {{0, {0, 0}, {1, 1}, 1}, {0.1f, {0, 0}, {0.85f, 0.85f}, 1}, {0.3f, {0, 0}, {1, 1}, 1}}));
    anim->addClip(clip("Settings.Close", {{0, {0, 0}, {1, 1}, 1}, {0.1f, {0, 0}, {0.85f, 0.85f}, 1}, {0.3f, {0, 0}, {1, 1}, 1}}));

    // The sub-menu drops down below the gear; it starts folded and transparent (closed).
    SceneObject* sub = kit.node(o, "Submenu", anchor::bottom, {0, 20}, {130, 6 * 140});
    // The pivot on the top edge makes the vertical scale work downwards from the gear, so the menu
    // unrolls instead of growing from its middle.
    sub->getComponent<ui::RectTransform>()->pivot = {0.5f, 0};
    parts.submenu = sub->handle();
    // One row of the menu. A row with an off icon is a switch with two faces; a row without one is
    // a plain button with a single face.
    struct Item {
        const char* name;
        std::string_view on;
        std::string_view off;  // empty: a plain button
        Color face;
        std::function<void()> click;
        // Points into the caller's parts and is used while the loop below runs; null for plain
        // buttons.
        SwitchIcons* icons = nullptr;  // a switch: where its two icons go
    };
    // The order here is the order down the menu. A new row also needs the submenu's height raised
    // by 140.
    const Item items[] = {
        {"SoundSwitch", icon::soundOn, icon::soundOff, pal::uiBlue, soundToggle(e), &parts.soundSwitch},
        {"Leaderboard", icon::leaderboard, {}, pal::uiGreen, controllerCall(e, &GameController::social, &SocialFeatures::leaderboardClick)},
        {"Achievements", icon::trophy, {}, pal::uiYellowDark, controllerCall(e, &GameController::social, &SocialFeatures::achievementsClick)},
        {"NotificationSwitch", icon::bellOn, icon::bellOff, pal::uiPink, notificationToggle(e), &parts.notificationSwitch},
        {"Share", icon::share, {}, pal::uiBlueDark, controllerCall(e, &GameController::settings, &SocialSettings::share)},
        {"Close", icon::close, {}, pal::uiGreyDark, controllerCall(e, &GameController::settings, &SocialSettings::menuClick)},
    };
    // Rows are 120 high at a step of 140. The sixth starts at 20 + 5 x 140 = 720 and ends at 840,
    // which is exactly the submenu's height of 6 x 140.
    float y = 20;
    for (const Item& item : items) {
        SceneObject* slot = kit.node(sub, item.name, anchor::top, {0, y}, {120, 120});
        slot->getComponent<ui::RectTransform>()->pivot = {0.5f, 0};
        // The slot has no picture of its own; the faces below it are the images that take the
        // touches.
        slot->addComponent<ui::Button>();
        SceneObject* on = kit.node(slot, "On", anchor::centre, {0, 0}, {120, 120});
        // Faces start with alpha 0 to match the closed menu. Each is also listed in parts.faces,
        // which ends up with eight: six for on and two for off.
        parts.faces.push_back(handleOf(kit.image(on, Color{1, 1, 1, 0}, kit.art.badge(item.on, item.face, pal::white), true)));
        SceneObject* off = nullptr;
        // Two of the six rows, sound and notifications, get this second face.
        if (!item.off.empty()) {
            off = kit.node(slot, "Off", anchor::centre, {0, 0}, {120, 120});
            parts.faces.push_back(handleOf(kit.image(off, Color{1, 1, 1, 0}, kit.art.badge(item.off, pal::uiGreyDark, pal::white), true)));
            // One face of a switch is visible at a time, and until the saved setting is applied
            // that is the one for on.
            off->setActive(false);
        }
        // Writes the pair straight into the settings parts. The off handle comes from a real
        // object here, since the rows with an icons pointer are the ones with an off icon.
        if (item.icons) *item.icons = {handleOf(on), handleOf(off)};
        UiKit::onClick(slot, item.click);
        y += 140;
    }
    auto* subAnim = sub->addComponent<ui::Animation>();
    // Opening unrolls from a fifth of the height and 40 units higher up to full size in 0.25 s.
    // The alpha goes to the graphics, in keeping with faces that were made transparent one by one.
    subAnim->addClip(clip("Settings.Submenus.Open", {{0, {0, -40}, {1, 0.2f}, 0}, {0.25f, {0, 0}, {1, 1}, 1}},
                          ui::AlphaTarget::Graphics));
    // The reverse of opening, a little faster at 0.2 s. It ends at a height of 0.2 and not 0, with
    // the faces fully transparent.
    subAnim->addClip(clip("Settings.Submenus.Close", {{0, {0, 0}, {1, 1}, 1}, {0.2f, {0, -40}, {1, 0.2f}, 0}},
                          ui::AlphaTarget::Graphics));
    // Zero height matches the closed state before either clip has played.
    sub->getComponent<ui::RectTransform>()->scale = {1, 0};
    sub->addComponent<FoldWhenHidden>();
}

SceneObject* shopButton(UiKit& kit, SceneObject* canvas) {
    SceneObject* o = kit.roundButton(canvas, "Shop", icon::cart, anchor::bottomLeft, {60, -90}, 170, pal::uiYellowDark);
    // Pinned by its lower left corner: the button covers x 60 to 230 and ends 90 units above the
    // bottom of the screen, with its top edge at 260. The new-car mark is placed from these
    // numbers.
    o->getComponent<ui::RectTransform>()->pivot = {0, 1};
    kit.label(o, "Caption", "SHOP", anchor::bottom, {0, 36}, {240, 60}, outlined(48));
    UiKit::onClick(o, controllerCall(kit.engine, &GameController::gotoShop));
    // Goes into the parts and is also what the new-car mark follows.
    return o;
}

void crossPromo(UiKit& kit, SceneObject* canvas) {
    SceneObject* o = kit.node(canvas, "Cross", anchor::centre, {0, 0}, {860, 560});
    kit.panel(o, card(), true);
    kit.label(o, "Title", "MORE GAMES", anchor::top, {0, 40}, {800, 90}, UiKit::heading(64, pal::uiInk));
    SceneObject* screen = kit.node(o, "Video", anchor::centre, {0, 40}, {760, 340});
    // A raw image shows a picture that is replaced while the game runs, here the clip's frames.
    auto* raw = screen->addComponent<ui::RawImage>();
    raw->color = pal::white;
    // The panel's buttons start and stop the clip; it shows on the screen once prepared.
    auto* player = o->addComponent<ClipPlayer>();
    player->clip = makePromoClip();
    auto* promo = o->addComponent<CrossCode>();
    // Connects the controls to the screen and the player. Both have to be set before a button can
    // be pressed.
    promo->raw = raw;
    promo->video = player;
    kit.roundButton(o, "Play", icon::play, anchor::bottom, {-80, -30}, 110, pal::uiGreenDark);
    // The raw pointer is fine in this listener because the button is a child of the object that
    // carries the component, so they go together.
    UiKit::onClick(o->childNamed("Play"), [promo] { promo->startVideo(); });
    kit.roundButton(o, "Stop", icon::close, anchor::bottom, {80, -30}, 110, pal::uiPinkDark);
    UiKit::onClick(o->childNamed("Stop"), [promo] { promo->stopVideo(); });
    o->setActive(false);
}

// The two objects the flying gems need: the icon they aim for and the text with the balance.
struct GemCounter {
    SceneObject* icon = nullptr;
    SceneObject* balance = nullptr;
};

GemCounter gemCounter(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    // Below the top banner's strip (150 units), which is up while the clear screen's gems fly in.
    SceneObject* o = kit.node(canvas, "Gem", anchor::topLeft, {40, kBelowBanner}, {300, 110});
    o->getComponent<ui::RectTransform>()->pivot = {0, 0};
    // A radius of 55 is half the height of 110, which gives the strip fully round ends.
    PanelStyle s = pill(withAlpha(pal::uiInk, 0.72f), 55);
    s.border = pal::white;
    s.borderWidth = 6;
    kit.panel(o, s);
    SceneObject* gem = kit.picture(o, "GemIcon", icon::gem, anchor::left, {10, -2}, {110, 110});
    SceneObject* balance = kit.node(o, "Balance", anchor::left, {130, 0}, {160, 90});
    LabelStyle bs = UiKit::heading(66, pal::white);
    // Left-aligned so that the number starts beside the gem whatever its length.
    bs.hAlign = ui::HAlign::Left;
    kit.text(balance, "0", bs);
    // The clear screen gets the whole counter, while the returned pair goes to the gem pool built
    // later.
    parts.clearScreen.gemCounter = o->handle();
    return {gem, balance};
}

// The card of a dialog, with its title and text; the caller adds its buttons to it.
SceneObject* dialog(UiKit& kit, SceneObject* layer, std::string_view title, std::string_view body, Vec2 size,
                    float top = 0) {
    SceneObject* box = kit.node(layer, "Dialog", anchor::centre, {0, 0}, size);
    // The card takes touches itself, so a tap on it is not passed to what lies behind.
    kit.panel(box, card(), true);
    // The value of top moves the title and the body down together to leave room above them, for an
    // icon say; at 0 the title starts 50 units below the card's edge. The 80 taken off the width
    // leaves 40 on either side.
    kit.label(box, "Title", title, anchor::top, {0, 50 + top}, {size.x - 80, 100}, UiKit::heading(70, pal::uiInk));
    kit.label(box, "Body", body, anchor::top, {0, 160 + top}, {size.x - 80, 130}, UiKit::body(44, pal::uiInk));
    return box;
}

void quitDialog(UiKit& kit, SceneObject* canvas) {
    Engine& e = kit.engine;
    SceneObject* o = dimLayer(kit, canvas, "Quit", 1);
    SceneObject* box = dialog(kit, o, "QUIT GAME?", "Your tower will wait for you.", {860, 560});
    SceneObject* yes = kit.button(box, "Yes", anchor::bottom, {-200, -60}, {330, 140}, pal::uiPink, pal::uiPinkDark, "YES", 64);
    // Pinned by its bottom edge, so the button stays 60 units above the card's lower edge whatever
    // its height.
    yes->getComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    UiKit::onClick(yes, controllerCall(e, &GameController::QuitYesButtonClick));
    SceneObject* no = kit.button(box, "No", anchor::bottom, {200, -60}, {330, 140}, pal::uiGreen, pal::uiGreenDark, "NO", 64);
    no->getComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    // The answers sit 400 units apart and are 330 wide, so there is a gap of 70 between them.
    UiKit::onClick(no, controllerCall(e, &GameController::QuitNoButtonClick));
    o->setActive(false);
}

void overlay(UiKit& kit, SceneObject* canvas, std::string_view name, std::string_view caption, SceneObject** out = nullptr) {
    SceneObject* o = dimLayer(kit, canvas, name, 0.9f);
    SceneObject* ring = kit.picture(o, "Spinner", icon::ring, anchor::centre, {0, -80}, {160, 160}, pal::uiYellow);
    ring->addComponent<Pulse>()->amount = 0.12f;
    kit.label(o, "Caption", caption, anchor::centre, {0, 80}, {900, 100}, outlined(60));
    o->setActive(false);
    // The out pointer is optional: the shop's overlay passes none, while the sign-in and loading
    // overlays store theirs in the parts.
    if (out) *out = o;
}

void jumpPraise(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    // The car moves the praise 500 units left or right of the holder's centre: the holder's scale
    // turns that into 200 canvas units, so even "Awesome" at its largest stays on the screen.
    SceneObject* holder = kit.node(canvas, "JumpPraise", anchor::centre, {0, -300}, {420, 100});
    // Scaling the holder scales the movement as well as the text, which is why the text needs the
    // larger scale below to make up for it.
    holder->getComponent<ui::RectTransform>()->scale = {0.4f, 0.4f};
    // The car sizes the praise from 40 to 72 as it pops; the text's own scale makes that read big.
    SceneObject* o = kit.node(holder, "Praise", anchor::centre, {0, 0}, {420, 100});
    // The two scales multiply to 0.4 x 5 = 2, so a font size of 40 shows as 80 units and 72 as
    // 144.
    o->getComponent<ui::RectTransform>()->scale = {5.0f, 5.0f};
    parts.jumpText = kit.text(o, "Cool", outlined(50, pal::uiYellow, 0.09f));
    // Hides the text and not its holder: switching the returned text's object on is enough to show
    // it.
    o->setActive(false);
}

void noAdsTimer(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = kit.node(canvas, "NoAdsTimer", anchor::topLeft, {190, kSideColumnTop}, {130, 130});
    // Pinned by its top left corner. The no-ads button covers x 40 to 160 at the same height, so
    // the countdown at 190 leaves a gap of 30.
    o->getComponent<ui::RectTransform>()->pivot = {0, 0};
    SceneObject* holder = kit.fill(o, "Holder");
    SceneObject* ringObj = kit.fill(holder, "Ring");
    // The picture is looked up by name in the sprite library, so the sprites must have been
    // painted or named before this builder runs.
    ui::Image* ring = kit.image(ringObj, Color{0, 0, 1, 1}, kit.art.sprites.find(icon::ring));
    parts.noAdsRing = ring;
    // The ring is drawn as an arc that starts at the top, so the time left can be shown by
    // changing fillAmount alone; 1 is the full circle.
    ring->fillMethod = ui::FillMethod::Radial360;
    ring->fillOrigin = ui::FillOrigin::RadialTop;
    ring->fillAmount = 1;
    SceneObject* label = kit.fill(holder, "Time");
    parts.noAdsTime = kit.text(label, "MAX", outlined(36));
    o->setActive(false);
    parts.noAdsTimer = o;
}

void networkDialog(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = dimLayer(kit, canvas, "NetworkDialog", 1);
    // The 150 makes room for the icon, which covers 40 to 180 from the card's top; the title then
    // starts at 50 + 150 = 200.
    SceneObject* box = dialog(kit, o, "NO CONNECTION", "Check your network and try again.", {860, 700}, 150);
    kit.picture(box, "Icon", icon::wifiOff, anchor::top, {0, 40}, {140, 140}, pal::uiInk);
    SceneObject* ok = kit.button(box, "Close", anchor::bottom, {0, -60}, {360, 140}, pal::uiBlue, pal::uiBlueDark, "OK", 64);
    ok->getComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    UiKit::onClick(ok, controllerCall(kit.engine, &GameController::CloseNetworkDialog));
    o->setActive(false);
    // The whole layer is handed out and not the card, so switching it shows or hides the shade and
    // the dialog together.
    parts.networkDialog = o;
}

void newCarMark(UiKit& kit, SceneObject* canvas, SceneObject* shop, GameCanvasParts& parts) {
    // Over the shop button's top right; fades out with it.
    SceneObject* o = kit.picture(canvas, "NewCarMark", icon::badge, anchor::bottomLeft, {190, -250}, {80, 80});
    // The mark is a child of the canvas, so it does not vanish with the shop button by itself and
    // has to watch it.
    o->addComponent<FadeWithObject>()->watched = shop->handle();
    o->addComponent<Pulse>()->amount = 0.1f;
    o->setActive(false);
    parts.newCarMark = o;
}

void gemStorage(UiKit& kit, SceneObject* canvas, const GemCounter& counter, GameCanvasParts& parts) {
    SceneObject* o = kit.node(canvas, "GemStorage", anchor::centre, {0, 0}, {0, 0});
    // The picture and the sound are fetched once and shared by the whole pool.
    const Image* gem = kit.art.sprites.find(icon::gem);
    AudioClipPtr pick = kit.art.clip("gem");
    // They fly into the gem counter's icon.
    for (int i = 0; i < kGemImageCount; ++i) {
        // The gems are made up front and left switched off, so the clear screen can fly them
        // without creating objects during play.
        SceneObject* g = kit.node(o, "GemImage", anchor::centre, {0, 0}, {90, 90});
        kit.image(g, Color{1, 1, 1, 1}, gem);
        g->addComponent<AudioSource>(pick, 0.5f);
        // Switched off before the collecting component is added, so its targets are filled in
        // while the gem is still inactive.
        g->setActive(false);
        auto* collect = g->addComponent<GemCollect>();
        // The icon and the balance belong to the counter made earlier; gemCounter therefore has to
        // run before this builder.
        collect->targetImage = counter.icon;
        collect->counterText = counter.balance;
    }
    // The holder is what the game receives, and the gems are its children.
    parts.clearScreen.gemImages = o->handle();
}

void noAdsInfo(UiKit& kit, SceneObject* canvas, SceneObject* noAds) {
    SceneObject* o = dimLayer(kit, canvas, "NoAdsInfo", 1);
    SceneObject* box = dialog(kit, o, "NO ADS", "Watch a short video on the main\nscreen for minutes without ads.", {860, 600});
    SceneObject* ok = kit.button(box, "Close", anchor::bottom, {0, -60}, {360, 140}, pal::uiGreen, pal::uiGreenDark, "OK", 64);
    ok->getComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    // The listeners keep a handle and not a pointer: if the dialog has gone by the time of the
    // click, it resolves to null and nothing happens.
    UiKit::onClick(ok, [&e = kit.engine, h = o->handle()] {
        if (SceneObject* d = e.resolve(h)) d->setActive(false);
    });
    // The button built much earlier gets its click here, once there is a dialog to open, so noAds
    // must already have been filled in by noAdsButton.
    UiKit::onClick(noAds, [&e = kit.engine, h = o->handle()] {
        if (SceneObject* d = e.resolve(h)) d->setActive(true);
    });
    o->setActive(false);
}

void screenFlash(UiKit& kit, SceneObject* canvas) {
    // A white flash over everything for the warp into the finish portal (off until used).
    SceneObject* o = kit.fill(canvas, "ScreenFlash");
    // Transparent and without the flag for touches, so it blocks no button even while it is
    // switched on.
    kit.image(o, withAlpha(pal::white, 0));
    o->setActive(false);
}

// A notice over the bottom of the screen that takes no touches: the rewarded video asked for has
// not loaded yet (the request is being made again).
void noVideoNotice(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = kit.node(canvas, "NoVideoNotice", anchor::bottom, {0, -330}, {900, 150});
    // Shares the dialogs' layer, so the notice is not covered by the ordinary widgets beneath it.
    o->getComponent<ui::RectTransform>()->layer = kDialogLayer;
    kit.panel(o, pill(withAlpha(pal::uiInk, 0.85f), 60));
    kit.label(o, "Text", "NO VIDEO READY YET - TRY AGAIN SOON", anchor::centre, {0, 0}, {840, 110}, outlined(42));
    // Switching the notice on is enough to show it: it goes away by itself after 2.5 seconds.
    o->addComponent<HideAfter>()->seconds = 2.5f;
    o->setActive(false);
    parts.noVideoNotice = o;
}

SceneObject* chanceButton(UiKit& kit, SceneObject* canvas, GameCanvasParts& parts) {
    SceneObject* o = kit.button(canvas, "ChanceButton", anchor::bottomRight, {-50, -95}, {330, 170}, pal::uiGreen,
                                pal::uiGreenDark, "", 0);
    // Pinned by its lower right corner, 50 units from the side and 95 from the bottom, so it sits
    // across from the shop button.
    o->getComponent<ui::RectTransform>()->pivot = {1, 1};
    SceneObject* t = kit.node(o, "Text", anchor::centre, {50, -10}, {210, 150});
    LabelStyle s = outlined(34);
    s.hAlign = ui::HAlign::Centre;
    // The line break is part of the text: the label is 210 wide beside the video icon, and the
    // game can replace the words through the parts.
    parts.chanceText = kit.text(t, "Remove \nAds 1 Min", s);
    kit.picture(o, "Video", icon::video, anchor::left, {20, -10}, {80, 80});
    UiKit::onClick(o, controllerCall(kit.engine, &GameController::mainChanceAdsShow));
    return o;
}

} // namespace

GameCanvasParts buildGameCanvas(UiKit& kit) {
    // Has to come first: the builders below look pictures up by name, and a name not yet known
    // gives null.
    kit.art.paintSprites();
    GameCanvasParts parts;
    SceneObject* canvas = kit.engine.create(Values::canvas);
    auto* c = canvas->addComponent<ui::Canvas>();
    c->referenceResolution = kCanvas;
    parts.canvas = canvas;

    // The numbers on the right are the child indices. A widget inserted in the middle shifts the
    // later ones, so new widgets go at the end, and the layer decides what has to be drawn above
    // the rest.
    SceneObject* tap = tapToPlay(kit, canvas);    // 0
    levelLabel(kit, canvas, parts);               // 1
    SceneObject* fail = failPanel(kit, canvas, parts.gameOver);  // 2
    // Built inside the fail panel, so it takes no index on the canvas and is hidden along with
    // that panel.
    parts.reviveOffer = buildReviveOffer(kit, fail);
    successPanel(kit, canvas, parts.clearScreen); // 3
    stageSlider(kit, canvas, parts);              // 4
    debugPanel(kit, canvas, parts.debugPanel);    // 5
    soundButton(kit, canvas, parts);              // 6
    // Filled in by noAdsButton and used again by noAdsInfo, once the dialog is built at index 22.
    SceneObject* noAds = nullptr;
    noAdsButton(kit, canvas, noAds);              // 7
    titleLogo(kit, canvas, tap);                  // 8
    settingsMenu(kit, canvas, parts.settings);    // 9
    parts.shopButton = shopButton(kit, canvas);   // 10
    crossPromo(kit, canvas);                      // 11
    // Kept for gemStorage at index 20, which aims its gems at this icon.
    const GemCounter gems = gemCounter(kit, canvas, parts);  // 12
    quitDialog(kit, canvas);                      // 13
    overlay(kit, canvas, "ShopPanel", "LOADING SHOP...");                  // 14
    overlay(kit, canvas, "SocialLoadingPanel", "SIGNING IN...", &parts.signingInPanel);  // 15
    jumpPraise(kit, canvas, parts);               // 16
    noAdsTimer(kit, canvas, parts);               // 17
    networkDialog(kit, canvas, parts);            // 18
    newCarMark(kit, canvas, parts.shopButton, parts);  // 19
    gemStorage(kit, canvas, gems, parts);         // 20
    overlay(kit, canvas, "LoadingPanel", "LOADING...", &parts.loadingPanel);  // 21
    noAdsInfo(kit, canvas, noAds);                // 22
    screenFlash(kit, canvas);                     // 23
    parts.chanceButton = chanceButton(kit, canvas, parts);  // 24
    noVideoNotice(kit, canvas, parts);            // 25
    // The parts mix handles with plain pointers. The plain pointers hold as long as the canvas and
    // its widgets exist, so they must not be used after the scene's objects are gone.
    return parts;
}

} // namespace rr
