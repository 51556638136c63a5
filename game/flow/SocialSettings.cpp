// The settings menu, the sound and notification switches, sharing and the push-messaging handlers.

#include "game/flow/SocialSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/ShareSheet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Image.h"
#include "game/flow/OnlineEvents.h"
#include "game/names/Values.h"

namespace rr {

namespace {

// Keeps the settings menu's saved values, icons and music in step. A press and the scene start
// take the same path: applySaved() reads the store and calls setSound() and setNotification(),
// which save the value again, set the icons through showSwitch() and, for sound, start or pause
// the music. The menu's open state lives in open_, which menuClick() flips and foldForRun()
// clears. Handles are resolved at each use, and a widget that no longer resolves is skipped.
void showSwitch(const Engine& engine, SwitchIcons icons, bool on) {
    if (SceneObject* off = engine.resolve(icons.off)) off->setActive(!on);
    if (SceneObject* shown = engine.resolve(icons.on)) shown->setActive(on);
}

} // namespace

void SocialSettings::menuClick() {
    SceneObject* menu = engine_.resolve(parts_.menu);
    auto* anim = menu ? menu->getComponent<ui::Animation>() : nullptr;
    // open_ changes as soon as a clip starts, not when it ends, so a click during the clip must be
    // dropped or the opposite clip would cut in halfway. Without an animation the state still
    // flips.
    if (anim && anim->isPlaying()) return;
    SceneObject* sub = engine_.resolve(parts_.submenu);
    auto* subAnim = sub ? sub->getComponent<ui::Animation>() : nullptr;
    if (open_) {
        if (anim) anim->play("Settings.Close");
        if (subAnim) subAnim->play("Settings.Submenus.Close");
        open_ = false;
        logOnline(engine_, "SettingsButtonClose");
    } else {
        if (anim) anim->play("Settings.Open");
        if (subAnim) subAnim->play("Settings.Submenus.Open");
        open_ = true;
        logOnline(engine_, "SettingsButtonOpen");
    }
}

void SocialSettings::setSound(bool on) {
    // The stored value is inverted: 0 means on and 1 means off. applySaved() compares with 0 for
    // the same reason, so the two must change together.
    if (KeyValueStore* s = engine_.service<KeyValueStore>()) s->setInt(Values::sound, on ? 0 : 1);
    // Both switches show what plays: the round button would otherwise stay muted after off, on.
    showSwitch(engine_, parts_.soundButton, on);
    showSwitch(engine_, parts_.soundSwitch, on);
    if (AudioSource* music = engine_.resolve(music_)) {
        // The music is touched when its state differs from the switch, so applying the saved value
        // to music that already plays does not start it a second time.
        if (on && !music->isPlaying()) music->play();
        if (!on && music->isPlaying()) music->pause();
    }
    logOnline(engine_, on ? "SoundOnButton" : "SoundOffButton");
}

void SocialSettings::setNotification(bool on) {
    if (KeyValueStore* s = engine_.service<KeyValueStore>()) s->setInt(Values::notification, on ? 0 : 1);
    showSwitch(engine_, parts_.notificationSwitch, on);
}

void SocialSettings::applySaved() {
    const KeyValueStore* s = engine_.service<KeyValueStore>();
    // Without a store both switches are set to off, because the missing pointer makes the
    // condition false before any value is read.
    setSound(s && s->getInt(Values::sound) == 0);
    setNotification(s && s->getInt(Values::notification) == 0);
}

void SocialSettings::share() {
    const auto* config = engine_.service<ServicesConfig>();
    if (ShareSheet* sheet = engine_.service<ShareSheet>(); sheet && config) sheet->share(config->storePageUrl);
    logOnline(engine_, "ShareButton");
}

void SocialSettings::registerPushHandlers() {
    PushMessaging* push = engine_.service<PushMessaging>();
    if (!push) return;
    // The game keeps no token and shows no message yet: the handlers take them and do nothing.
    push->addTokenHandler([](const std::string&) {});
    push->addMessageHandler([](const std::string&) {});
}

void SocialSettings::setShown(bool shown) {
    // This changes visibility alone; open_ keeps its value, and foldForRun() is what marks the
    // menu closed.
    if (SceneObject* menu = engine_.resolve(parts_.menu)) menu->setActive(shown);
    if (SceneObject* sub = engine_.resolve(parts_.submenu)) sub->setActive(shown);
}

void SocialSettings::foldForRun() {
    // The faces are made transparent directly, without the closing clip. Clearing open_ along with
    // them makes the next menuClick() play the opening clip rather than the closing one.
    for (ComponentHandle<ui::Image> h : parts_.faces)
        if (ui::Image* face = engine_.resolve(h)) face->color = {1, 1, 1, 0};
    open_ = false;
}

} // namespace rr
