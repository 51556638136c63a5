#include "game/scenes/Scenes.h"

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/flow/ReviveOffer.h"
#include "game/scenery/GenerateTerrain.h"
#include "game/scenes/GameCanvas.h"
#include "game/scenes/GameTemplates.h"
#include "game/scenes/GameWorld.h"
#include "game/scenes/Icons.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/ShopScene.h"
#include "game/scenes/UiKit.h"
#include "game/services/AdManager.h"
#include "game/services/DebugMode.h"
#include "game/shop/SavedRanges.h"
#include "game/shop/ShopController.h"
#include "game/vehicle/CarTuning.h"
#include "game/vehicle/CharacterControl.h"
#include "game/vehicle/SmoothFollow.h"

namespace rr {

namespace {

namespace pal = palette;

// The library the game's sprites are looked up in: the host's when it provides one (the markers
// are added to it), else the scene art's own.
void provideSprites(Engine& engine, SceneArt& art) {
    art.paintSprites();
    SpriteLibrary* library = engine.service<SpriteLibrary>();
    if (!library) {
        engine.provide<SpriteLibrary>(&art.sprites);
    } else if (library != &art.sprites) {
        addDeadSprites(*library);
    }
}

// The controller's object with its seven sounds: music, pop, jump, fail, success, start, gem.
SceneObject* buildControllerObject(Engine& engine, SceneArt& art) {
    SceneObject* o = engine.create("GameController");
    struct Sound {
        const char* clip;
        float volume;
        bool loop;
    };
    const Sound sounds[] = {{"music", 0.45f, true}, {"pop", 0.7f, false},    {"jump", 0.8f, false}, {"fail", 0.9f, false},
                            {"success", 0.9f, false}, {"start", 0.8f, false}, {"gem", 0.8f, false}};
    for (const Sound& s : sounds) o->addComponent<AudioSource>(art.clip(s.clip), s.volume, s.loop);
    return o;
}

void buildGameScene(Engine& engine, SceneArt& art, SceneSettings settings) {
    // Room for the pools at their largest and every routine a busy run keeps going at once, so no
    // run grows these lists halfway through.
    engine.reserve(4096, 1024);
    provideSprites(engine, art);
    UiKit kit{engine, art};
    const GameWorldParts world = buildGameWorld(engine, art);
    const GameCanvasParts screen = buildGameCanvas(kit);

    // Game behaviours go on last, once every object they look up exists.
    auto* car = world.character->addComponent<CharacterControl>();
    car->m_torque = car::kSpinImpulsePerSecond * static_cast<float>(engine.fixedStep());
    car->gameLight_1 = world.sun;
    car->characterLight = world.carLight;
    car->explosionParent = world.explosion;
    car->CarParent = world.carParent;
    car->effects = world.carEffects;
    car->jumpTextObject = screen.jumpText;
    car->BoostEffectObject = world.boostEffect;
    car->SlowEffectObject = world.slowEffect;

    auto* follow = world.camera->addComponent<SmoothFollow>();
    follow->target = &world.character->transform();
    // Chosen for a 9:16 portrait screen with the camera's 72 degree field of view: at top speed
    // about 11.5 units of road ahead of the car are in sight on every side and through the corners
    // (0.9 s of warning needs 10), and the car keeps more than a quarter of the screen from every
    // edge, in double jumps and hanging after a slow box too (tests/game/CameraViewTest.cpp).
    follow->distance = 22;
    follow->height = 8;
    follow->heightDamping = 2;
    follow->rotationDamping = 3;
    follow->wantedRotationAngleOffset = 8;

    SceneObject* controllerObject = buildControllerObject(engine, art);
    auto* gc = controllerObject->addComponent<GameController>();
    car->runHandle = {controllerObject->handle(), gc};
    screen.reviveOffer->game = handleOf(gc);
    gc->debugPanel().parts = screen.debugPanel;
    gc->gameOver().parts = screen.gameOver;
    gc->progressBar().bar = screen.progressBar;
    gc->clearScreen().parts = screen.clearScreen;
    gc->networkDialog = handleOf(screen.networkDialog);
    gc->noVideoNotice = handleOf(screen.noVideoNotice);
    gc->loadingPanel = handleOf(screen.loadingPanel);
    gc->btnShop = handleOf(screen.shopButton);
    gc->carParent = handleOf(world.carParent);
    gc->OceanObject = handleOf(world.ocean);
    gc->waterWave = handleOf(world.wave);
    gc->m_character = handleOf(world.character);
    gc->stageClear().warp = handleOf(world.warp);
    gc->settingsParts = screen.settings;
    gc->signingInPanel = handleOf(screen.signingInPanel);
    gc->adFreeParts = {handleOf(screen.chanceButton), handleOf(screen.chanceText), handleOf(screen.noAdsTimer),
                       handleOf(screen.noAdsRing), handleOf(screen.noAdsTime)};
    gc->mainExclamationMark = handleOf(screen.newCarMark);
    gc->m_scoreFontMaterial = screen.scoreFontMaterial;
    gc->m_bonusLabelClip = "BonusStage";

    // After the controller, so its debug flag is set when the ad requests start.
    engine.create(kAdManagerObject)->addComponent<AdManager>()->rewards = {controllerObject->handle(), gc};

    if (!settings.scenery) {
        std::vector<SceneObject*> still{world.ocean};
        engine.forEachObject([&](SceneObject& o) {
            if (o.getComponent<GenerateTerrain>()) still.push_back(&o);
        });
        for (SceneObject* o : still)
            if (o) o->setActive(false);
    }
}

} // namespace

void registerScenes(Engine& engine, SceneSettings settings) {
    // The art lives as long as the engine keeps these builders, so pictures and meshes handed to
    // objects stay valid across scene loads and are made only once.
    auto art = std::make_shared<SceneArt>();
    engine.provide<SceneArt>(art.get());  // the pause screen's widgets are made when first needed
    if (KeyValueStore* store = engine.service<KeyValueStore>()) setSavedValueRanges(*store);
    registerGameTemplates(engine, art);
    engine.registerScene(kLoadingScene, "Loading", [art](Engine& e) { buildLoadingScene(e, *art); });
    engine.registerScene(kGameScene, "Game", [art, settings](Engine& e) { buildGameScene(e, *art, settings); });
    auto handles = std::make_shared<SceneHandles>();
    engine.provide<SceneHandles>(handles.get());
    engine.registerScene(kShopScene, "Shop", [art, handles](Engine& e) { handles->shopLogic = buildShopScene(e, *art); });
}

} // namespace rr
