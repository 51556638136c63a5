// Game service sign-in and the sound and notification switches. Filled in with the social features.

#include "game/flow/GameController.h"

namespace rr {

// Will configure and activate the game service.
void GameController::SocialInit() {}

// Will store 0 under "Sound", show the on icons, play the music and log "SoundOnButton".
void GameController::SetSoundOn() {}

// Will store 1 under "Sound", show the off icons, pause the music and log "SoundOffButton".
void GameController::SetSoundOff() {}

// Will store 0 under "Notification" and show the notification switch's on icon.
void GameController::SetNotificationOn() {}

// Will store 1 under "Notification" and show the notification switch's off icon.
void GameController::SetNotificationOff() {}

// Will wait 0.1 s and sign in again when "isSocialLoggedIn" is 1.
Routine GameController::AfterStart() { co_return; }

} // namespace rr
