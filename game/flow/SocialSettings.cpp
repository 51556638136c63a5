// The settings menu, the sound and notification switches, sharing and the push-messaging handlers.

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/ShareSheet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animation.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"

namespace rr {

namespace {

// A switch with its on icon (child 0) and off icon (child 1).
void showSwitch(SceneObject* sw, bool on) {
    if (!sw) return;
    if (SceneObject* offIcon = sw->child(1)) offIcon->setActive(!on);
    if (SceneObject* onIcon = sw->child(0)) onIcon->setActive(on);
}

// The settings sub-menu's child i.
SceneObject* submenuItem(SceneObject* settings, int i) {
    SceneObject* sub = settings ? settings->child(0) : nullptr;
    return sub ? sub->child(i) : nullptr;
}

constexpr int kSoundSwitch = 0;
constexpr int kNotificationSwitch = 3;

} // namespace

void GameController::SettingsClick() {
    SceneObject* menu = canvasChild(CanvasChild::Settings);
    auto* anim = menu ? menu->getComponent<ui::Animation>() : nullptr;
    if (anim && anim->isPlaying()) return;
    SceneObject* sub = menu ? menu->child(0) : nullptr;
    auto* subAnim = sub ? sub->getComponent<ui::Animation>() : nullptr;
    if (isSettingsOpen) {
        if (anim) anim->play("Settings.Close");
        if (subAnim) subAnim->play("Settings.Submenus.Close");
        isSettingsOpen = false;
        logOnline("SettingsButtonClose");
    } else {
        if (anim) anim->play("Settings.Open");
        if (subAnim) subAnim->play("Settings.Submenus.Open");
        isSettingsOpen = true;
        logOnline("SettingsButtonOpen");
    }
}

void GameController::SetSoundOn() {
    if (KeyValueStore* s = store()) s->setInt(Values::sound, 0);
    // Both switches show what plays: the round button would otherwise stay muted after off, on.
    showSwitch(canvasChild(CanvasChild::Sound), true);
    showSwitch(submenuItem(canvasChild(CanvasChild::Settings), kSoundSwitch), true);
    if (m_music && !m_music->isPlaying()) m_music->play();
    logOnline("SoundOnButton");
}

void GameController::SetSoundOff() {
    if (KeyValueStore* s = store()) s->setInt(Values::sound, 1);
    showSwitch(canvasChild(CanvasChild::Sound), false);
    showSwitch(submenuItem(canvasChild(CanvasChild::Settings), kSoundSwitch), false);
    if (m_music && m_music->isPlaying()) m_music->pause();
    logOnline("SoundOffButton");
}

void GameController::SetNotificationOn() {
    if (KeyValueStore* s = store()) s->setInt(Values::notification, 0);
    showSwitch(submenuItem(canvasChild(CanvasChild::Settings), kNotificationSwitch), true);
}

void GameController::SetNotificationOff() {
    if (KeyValueStore* s = store()) s->setInt(Values::notification, 1);
    showSwitch(submenuItem(canvasChild(CanvasChild::Settings), kNotificationSwitch), false);
}

void GameController::ShareClick() {
    const auto* config = engine().service<ServicesConfig>();
    if (ShareSheet* share = engine().service<ShareSheet>(); share && config) share->share(config->storePageUrl);
    logOnline("ShareButton");
}

void GameController::registerPushHandlers() {
    PushMessaging* push = engine().service<PushMessaging>();
    if (!push) return;
    // The handlers look the controller up when they run: it may be gone by then.
    Engine* e = &engine();
    ObjectHandle self = object().handle();
    auto controller = [e, self]() -> GameController* {
        SceneObject* o = e->resolve(self);
        return o ? o->getComponent<GameController>() : nullptr;
    };
    push->addTokenHandler([controller](const std::string& token) {
        if (GameController* gc = controller()) gc->OnTokenReceived(token);
    });
    push->addMessageHandler([controller](const std::string& message) {
        if (GameController* gc = controller()) gc->OnMessageReceived(message);
    });
}

void GameController::OnTokenReceived(const std::string&) {}

void GameController::OnMessageReceived(const std::string&) {}

} // namespace rr
