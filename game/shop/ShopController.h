#pragma once
// The shop scene's one controller. At scene start it loads the catalogue state from the saved
// data; on every frame it redraws the list entries, the bottom buttons and the gem counter from
// the store and runs the small machine that swaps the car on the 3D preview stand. The button
// handlers (ShopButtonAction) change the data; the next frame shows the change.

#include <array>

#include "engine/base/Image.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/shop/Catalogue.h"
#include "game/shop/ShopParts.h"

namespace rr {

class AudioSource;
class Engine;
class KeyValueStore;
class SceneObject;

class ShopController : public Behaviour {
public:
    /// The preview's car swap: a selection, the old car driving off, the new one coming in.
    enum class Swap { None = 0, Select = 1, Wait = 2, CarGone = 3, NewCarCome = 4, Done = 5 };

    /// Preview cars move this far along world x per second during a swap.
    static constexpr float kSwapSpeed = 300;
    /// Seconds between the steps of a swap.
    static constexpr double kSwapStep = 0.03;
    /// World x the old car leaves at, the x the new car starts from (local) and arrives at.
    static constexpr float kGoneX = 30, kComeFromX = -20, kArriveX = -3;
    /// Degrees per second the idle preview turns about its vertical axis.
    static constexpr float kPreviewTurn = -50;

    SceneObject* musicObject = nullptr;            ///< scene: the music player
    SceneObject* soundsObject = nullptr;           ///< scene: [0] purchase, [1] equip, [2] select
    AudioSource* music = nullptr;
    AudioSource* equipSound = nullptr;
    AudioSource* purchaseSound = nullptr;
    AudioSource* selectSound = nullptr;
    SceneObject* shopAds = nullptr;                ///< scene: holds the shop's rewarded videos
    SceneObject* networkDialog = nullptr;          ///< scene
    SceneObject* currentGem = nullptr;             ///< scene: the gem counter's text
    const Image* unlockImage = nullptr;            ///< scene: status icon of an owned car
    const Image* lockImage = nullptr;              ///< scene: status icon of a locked car
    const Image* selectImage = nullptr;            ///< scene: status icon of the equipped car
    SceneObject* previewObject = nullptr;          ///< scene: parent of the twelve preview cars
    Swap swapState = Swap::None;
    int selectNumber = 0;                          ///< highlighted car whose buttons are shown
    SceneObject* targetCar = nullptr;              ///< preview car being moved
    SceneObject* normalGroup = nullptr;            ///< scene: the three category lists
    SceneObject* uniqueGroup = nullptr;
    SceneObject* specialGroup = nullptr;
    int gems = 0;
    int carNumber = 0;                             ///< car the button handlers act on
    std::array<int, kShopCarCount> unlocked{};     ///< the saved ownership of every car (10: owned)
    int equipNumber = 0;
    SceneObject* purchaseButton = nullptr;         ///< scene: carries an Animation
    SceneObject* purchaseCaption = nullptr;        ///< scene: the purchase button's label
    SceneObject* purchaseShine = nullptr;          ///< scene: its decoration while the car is affordable
    SceneObject* videoButton = nullptr;            ///< scene
    SceneObject* playButton = nullptr;             ///< scene
    SceneObject* equipButton = nullptr;            ///< scene: drives an owned car not yet equipped (a video unlock)
    std::array<const Image*, kShopCarCount> carUnlockedSprite{};  ///< scene: pictures of owned cars
    std::array<const Image*, kShopCarCount> carLockedSprite{};    ///< scene: pictures of locked cars
    std::array<const Image*, 2> buttonImage{};     ///< scene: entry background [0] owned, [1] locked
    std::array<int, 10> priceSet = kCarPrices;
    std::array<int, 4> adsCountSet{};              ///< [0] videos toward car 10, [1] toward car 11
    std::array<ShopTabParts, 3> tabs{};            ///< scene: normal, unique, special
    std::array<ShopEntryParts, kShopCarCount> entries{};  ///< scene: the list entry of every car

    void setEquipNumber(int number) { equipNumber = number; }
    void selectSoundOn();
    void equipSoundOn();
    void purchaseSoundOn();

    void itemSpriteStatusLogic();
    void buttonPriceLogic();
    void previewProductRotate();
    Routine goneCoroutine();
    Routine selectCarCome();
    Routine musicController();

    /// The list of a category (null when the scene lacks it).
    SceneObject* categoryList(CarCategory category) const;
    /// The parts of a car's list entry (all null for a number that names no car).
    const ShopEntryParts& entryParts(int car) const;
    /// A car's list entry (null when the scene lacks it).
    SceneObject* entry(int car) const { return entryParts(car).entry; }
    /// The car standing for a car number on the preview (null when the scene lacks it).
    SceneObject* previewCar(int car) const;
    /// Shows an entry's purchase effect: the ring and its sparks.
    void playPurchaseEffect(int car);

    void onStart() override;
    void onUpdate() override;

private:
    void playWhenSoundOn(AudioSource* sound);
    void logCatalogue();
    void drawBadges();
    void drawSpecialCounters();
    void drawPrices();
    void runSwap();
    int storedCar(std::string_view key) const;

    KeyValueStore* store_ = nullptr;
};

/// The live shop's controller, or null when no shop scene is up.
ShopController* liveShop(const Engine& engine);

} // namespace rr
