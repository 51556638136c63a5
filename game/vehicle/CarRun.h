#pragma once
// What the car, its model and the camera ask of the run they drive in, and what they tell it. The
// game controller is the run; the game scene hands it to the car when it builds the scene, so the
// vehicle code never reaches up to the controller.

#include "game/names/GameState.h"

namespace rr {

class AudioSource;

class CarRun {
public:
    virtual GameState runState() const = 0;
    /// The run goes on from where the car failed (the camera and the car keep their places).
    virtual bool IsRevived() const = 0;
    virtual int GetCurrentFloor() const = 0;
    virtual int GetCurrentBonusFloor() const = 0;
    virtual bool IsLastFloor() const = 0;
    virtual bool isLastBonusFloor() const = 0;
    /// An endless tower: the run never ends at a stage's last floor.
    virtual bool infiniteMode() const = 0;
    /// Debug: the run ends after the first tower piece (or the second with testingSecondAlso).
    virtual bool testingLevel() const = 0;
    virtual bool testingSecondAlso() const = 0;
    /// Frames ended while playing since the last level setup.
    virtual int playingFrames() const = 0;
    virtual AudioSource* GetSoundJump() const = 0;

    /// The car turned a corner onto the next floor.
    virtual void IncreaseFloor() = 0;
    /// The endless tower needs its next piece.
    virtual void CreateTowerPiece() = 0;
    virtual void GameEndSuccess() = 0;
    virtual void GameEndFail() = 0;
    virtual void PlayGemSound() = 0;

protected:
    ~CarRun() = default;
};

} // namespace rr
