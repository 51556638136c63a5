#pragma once
// The settings menu: the gear button that folds its sub-menu open and shut, the sound and
// notification switches (saved "Sound" and "Notification", 0 = on), sharing the store page, and
// the push-messaging handlers.

#include <vector>

#include "engine/core/SceneObject.h"

namespace rr {

class AudioSource;
class Engine;
namespace ui {
class Image;
} // namespace ui

/// A switch's two icons; one shows.
struct SwitchIcons {
    ObjectHandle on{}, off{};
};

/// The widgets of the settings menu.
struct SettingsParts {
    ObjectHandle menu{};                             ///< the gear button, with its open and close clips
    ObjectHandle submenu{};                          ///< its sub-menu, with clips of its own
    SwitchIcons soundButton{};                       ///< the round sound button of the main screen
    SwitchIcons soundSwitch{}, notificationSwitch{};  ///< the sub-menu's switches
    std::vector<ComponentHandle<ui::Image>> faces;   ///< every icon face of the sub-menu's items
};

class SocialSettings {
public:
    explicit SocialSettings(Engine& engine) : engine_(engine) {}

    void setParts(SettingsParts parts) { parts_ = std::move(parts); }
    /// The music the sound switch plays and pauses.
    void setMusic(ComponentHandle<AudioSource> music) { music_ = music; }

    /// The gear button: opens or closes the menu (logged), unless its clip still plays.
    void menuClick();
    /// Saves the sound on or off, shows it on both sound switches, plays or pauses the music (logged).
    void setSound(bool on);
    /// Saves the notifications on or off and shows it on their switch.
    void setNotification(bool on);
    /// Scene start: both switches as saved, as if pressed (logged like a press).
    void applySaved();
    /// Passes the store page to the share sheet (logged).
    void share();
    /// Hands the push service its token and message handlers.
    void registerPushHandlers();
    /// The menu and its sub-menu shown (the main screen) or hidden (a run).
    void setShown(bool shown);
    /// The run starts: the sub-menu's faces go transparent and the menu counts as closed.
    void foldForRun();

    bool open() const { return open_; }

private:
    Engine& engine_;
    SettingsParts parts_;
    ComponentHandle<AudioSource> music_{};
    bool open_ = false;
};

} // namespace rr
